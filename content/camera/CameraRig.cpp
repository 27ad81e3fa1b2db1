/*
 * Builds the camera with everything its CameraScript needs and hands that script back. Three empty
 * objects hold fixed poses around the batsman, and the camera starts on a copy of the first. The
 * cloud layer is a child of the camera, so it moves and turns with the view, and its animator is
 * driven by a trigger. The script receives the view points, target, ground mask, tuning and clouds
 * as plain fields, so the objects behind them must exist before they are assigned.
 */
#include "content/camera/CameraContent.h"

#include "content/level/LevelScene.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Interpolator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/CameraScript.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Both vectors are relative to the batsman, not to each other. An offset of (0.6, 2.6, -6.5) with
// lookAt (0, 1.2, 6) stands at (0.6, -10.9, -6.5) and faces along (-0.6, -1.4, 12.5). The two must
// differ, or there is no direction to look in.
GameObject* ViewPoint(engine::World& world, const char* name, const Vector3& offset, const Vector3& lookAt) {
    GameObject* point = world.CreateGameObject(name);
    const Vector3 position = kBatsmanPosition + offset;
    point->transform()->SetPositionAndRotation(
        position, Quaternion::LookRotation(kBatsmanPosition + lookAt - position));
    return point;
}

// A ring of soft white puffs in front of the camera, passed through while the ball climbs high.
GameObject* BuildClouds(engine::World& world, engine::Transform* camera) {
    GameObject* clouds = world.CreateGameObject("Clouds", camera);
    const auto puff = engine::Mesh::Quad(14.0f, 6.0f);
    const Vector3 places[] = {{-9, 5, 30}, {8, 7, 34}, {0, -6, 26}, {-12, -3, 38}, {12, -2, 28}, {2, 11, 40}};
    int i = 0;
    for (const Vector3& p : places) {
        GameObject* go = world.CreateGameObject("Cloud" + std::to_string(i++), clouds->transform());
        // Local to the camera: z is the distance ahead, 26 to 40 here, well inside the clip planes
        // set in BuildCameraRig.
        go->transform()->SetLocalPosition(p);
        go->AddComponent<engine::MeshFilter>(puff);
        engine::Material m(Color(1.0f, 1.0f, 1.0f, 0.55f));
        m.unlit = true;
        auto* r = go->AddComponent<engine::MeshRenderer>(m);
        r->shadowCastingMode = engine::ShadowCastingMode::Off;
        r->receiveShadows = false;
    }
    clouds->SetActive(false);
    return clouds;
}

// The clouds swell in when they are switched on and shrink away on "reverse" (1.3 s, the time the
// rig waits before switching them off).
engine::AnimatorControllerPtr CloudController() {
    auto appear = std::make_shared<engine::AnimationClip>("CloudsAppear");
    auto reverse = std::make_shared<engine::AnimationClip>("CloudsReverse");
    for (const char* axis : {"localScale.x", "localScale.y", "localScale.z"}) {
        appear->SetCurve("", "Transform", axis, engine::AnimationCurve::EaseInOut(0.0f, 0.3f, 1.0f, 1.0f));
        // Ends at 0.3 of full size, not at zero, so the puffs are gone only once the object is
        // switched off.
        reverse->SetCurve("", "Transform", axis, engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.3f, 0.3f));
    }
    auto c = std::make_shared<engine::AnimatorController>("Clouds");
    c->AddParameter("reverse", engine::AnimatorControllerParameterType::Trigger);
    c->AddState("Appear", appear);
    c->AddState("Reverse", reverse);
    c->AddTransition("Appear", "Reverse").AddCondition(engine::AnimatorConditionMode::If, "reverse");
    return c;
}

}  // namespace

// Min and Max name the slow and fast ends, not the smaller and larger number: the damping falls
// from 0.45 to 0.2 while the offset grows from 9 behind and 3 up to 24 behind and 9 up. Behind is
// -Z because shots go towards +Z.
QVNCamContainer FollowTuning() {
    QVNCamContainer c;
    c.name = "Default";
    c._MinMag = 5.0f;
    c._MaxMag = 60.0f;
    c._MinMoveSPeed = 3.0f;
    c._MaxMoveSPeed = 8.0f;
    c._MinOffSetVector = Vector3(0.0f, 3.0f, -9.0f);
    c._MaxOffSetVector = Vector3(0.0f, 9.0f, -24.0f);
    c._MinMoveDamp = 0.45f;
    c._MaxMoveDamp = 0.2f;
    c._UseDamp = true;
    c.cameraMaxY = 45.0f;
    return c;
}

CameraScript* BuildCameraRig(engine::World& world, GameObject* target) {
    engine::World::BuildScope scope(world);
    GameObject* meterTap =
        ViewPoint(world, "CameraPoint_MeterTap", Vector3(0.6f, 2.6f, -6.5f), Vector3(0.0f, 1.2f, 6.0f));
    // A positive z offset puts this view in front of the batsman, looking back at him; the
    // meter-tap view is behind him.
    GameObject* levelUp =
        ViewPoint(world, "CameraPoint_LevelUpgrade", Vector3(0.0f, 1.6f, 5.0f), Vector3(0.0f, 1.3f, 0.0f));
    GameObject* batSelection =
        ViewPoint(world, "CameraPoint_BatSelection", Vector3(1.8f, 1.5f, 3.2f), Vector3(0.0f, 1.0f, 0.0f));

    GameObject* go = world.CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPositionAndRotation(meterTap->transform()->position(),
                                            meterTap->transform()->rotation());
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = 60.0f;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 500.0f;

    // It follows the ball on physics steps; drawn between them like the ball.
    go->AddComponent<engine::Interpolator>();
    auto* rig = go->AddComponent<CameraScript>();
    rig->_Pont_MeterTap = meterTap;
    rig->_Pont_Levelupgreade = levelUp;
    rig->_Pont_BatSelction = batSelection;
    rig->_Target = target;
    // The layer is an index, so it is shifted into a bit mask.
    rig->_GroundMask = 1 << kGroundLayer;
    rig->_QVNCamContainer = FollowTuning();
    rig->clouds = BuildClouds(world, go->transform());
    // The animator must sit on the clouds object itself, because the clips' empty path addresses
    // the animator's own transform.
    auto* animator = rig->clouds->AddComponent<engine::Animator>();
    animator->SetController(CloudController());
    rig->cloudAnimator = animator;
    return rig;
}
