#include "content/ball/BallContent.h"

#include "content/ball/BallUi.h"
#include "content/level/LevelScene.h"
#include "engine/curves/BezierCurve.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Interpolator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ball/BallHitVFX.h"
#include "game/ball/BallRotater.h"
#include "game/ball/BallScript.h"
#include "game/ball/BlobShadow.h"
#include "game/ui/DestroyMe.h"
#include "game/ui/DistanceMarker.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// A puff of dust and grass where the ball lands.
engine::Template ImpactTemplate() {
    return engine::Template("BallHitVFX", [](GameObject& root) {
        auto* puff = root.AddComponent<engine::ParticleSystem>();
        puff->looping = false;
        puff->duration = 0.6f;
        puff->rateOverTime = 0.0f;
        puff->bursts.push_back({0.0f, 14});
        puff->startLifetime = {0.35f, 0.6f};
        puff->startSpeed = {1.5f, 4.0f};
        puff->startSize = {0.25f, 0.5f};
        puff->startColor = Color::FromBytes(150, 128, 92);
        puff->gravityModifier = 0.6f;
        puff->shape = engine::ParticleSystemShape::Cone;
        puff->shapeAngle = 55.0f;
        puff->simulationSpace = engine::ParticleSystemSimulationSpace::World;
        puff->colorOverLifetime = engine::Gradient::Between(Color::white(), Color(1, 1, 1, 0));
        puff->Reserve();
        root.transform()->SetRotation(engine::Quaternion::LookRotation(Vector3::up(), Vector3::forward()));
        root.AddComponent<DestroyMe>()->_Time = 1.0f;
    });
}

// Sparks trailing the ball after a perfect shot.
GameObject* PerfectEffect(engine::World& world, engine::Transform* ball) {
    GameObject* go = world.CreateGameObject("PerfectParticle", ball);
    auto* sparks = go->AddComponent<engine::ParticleSystem>();
    sparks->looping = true;
    sparks->rateOverTime = 60.0f;
    sparks->startLifetime = {0.3f, 0.5f};
    sparks->startSpeed = {0.5f, 1.5f};
    sparks->startSize = {0.15f, 0.3f};
    sparks->startColor = Color::FromBytes(255, 214, 90);
    sparks->shape = engine::ParticleSystemShape::Sphere;
    sparks->shapeRadius = 0.25f;
    sparks->simulationSpace = engine::ParticleSystemSimulationSpace::World;
    sparks->colorOverLifetime = engine::Gradient::Between(Color::white(), Color(1, 0.5f, 0.1f, 0));
    sparks->Reserve();
    go->SetActive(false);
    return go;
}

// The bowler's delivery: from the release point down to a bounce on the pitch and up to the bat.
// The first and last anchors are moved to the start and hit points for every ball.
engine::BezierCurve* ComeCurve(engine::World& world) {
    GameObject* go = world.CreateGameObject("BallComeCurve");
    auto* curve = go->AddComponent<engine::BezierCurve>();
    engine::BezierPoint* release = curve->AddPoint(kBatsmanPosition + Vector3(0.0f, 1.0f, 20.0f));
    release->handleOut = Vector3(0.0f, 1.4f, -5.0f);
    engine::BezierPoint* bounce = curve->AddPoint(kBatsmanPosition + Vector3(0.0f, 0.3f, 5.0f));
    bounce->handleIn = Vector3(0.0f, 1.2f, 3.0f);
    bounce->handleOut = Vector3(0.0f, 0.6f, -1.5f);
    engine::BezierPoint* bat = curve->AddPoint(kBatsmanPosition + Vector3(0.0f, 1.0f, 0.0f));
    bat->handleIn = Vector3(0.0f, -0.2f, 1.2f);
    return curve;
}

// The ball's shadow: a projector hovering over the ball that lays a soft dark disc on the grass.
GameObject* ShadowProjector(engine::World& world) {
    GameObject* projector = world.CreateGameObject("BallShadowProjector");
    GameObject* disc = world.CreateGameObject("BallShadow", projector->transform());
    disc->AddComponent<engine::MeshFilter>(engine::Mesh::Disc(kBallRadius * 1.1f, 24));
    engine::Material m(Color(0.0f, 0.0f, 0.0f, 0.45f));
    m.unlit = true;
    auto* r = disc->AddComponent<engine::MeshRenderer>(m);
    r->shadowCastingMode = engine::ShadowCastingMode::Off;
    r->receiveShadows = false;
    auto* shadow = projector->AddComponent<BlobShadow>();
    shadow->disc = disc;
    shadow->groundMask = kGroundAndFloorMask;
    return projector;
}

}  // namespace

BallScript* BuildBall(engine::World& world, const BallSceneParts& parts) {
    engine::World::BuildScope scope(world);
    GameObject* ball = world.CreateGameObject("Ball");
    ball->tag = "BALL";
    ball->transform()->SetPosition(Vector3(0.0f, 1000.0f, 0.0f));

    auto* rb = ball->AddComponent<engine::Rigidbody>();
    rb->SetMass(kBallMass);
    // The visual spin is BallRotater's; contacts do not turn the ball.
    rb->SetConstraints(engine::FreezeRotation);
    auto* collider = ball->AddComponent<engine::SphereCollider>();
    collider->radius = kBallRadius;
    collider->material.bounciness = 0.45f;
    // The surface tables decide how the ball rolls; the engine adds only a little grip.
    collider->material.friction = 0.05f;
    collider->material.frictionCombine = engine::PhysicMaterialCombine::Minimum;
    // Drawn between physics steps, so it glides at any frame rate.
    ball->AddComponent<engine::Interpolator>();
    ball->AddComponent<engine::MeshFilter>(engine::Mesh::Sphere(kBallRadius, 20, 14));
    // The blob shadow under it is its one shadow.
    ball->AddComponent<engine::MeshRenderer>(engine::Material(Color::FromBytes(178, 28, 36)))
        ->shadowCastingMode = engine::ShadowCastingMode::Off;

    auto* script = ball->AddComponent<BallScript>();
    script->_BallComeBezierCurve = ComeCurve(world);
    script->_PerfectPartiacle = PerfectEffect(world, ball->transform());
    // A ball more than half a metre off the grass counts as airborne for the record line.
    script->_BallGrpondPos = kGroundHeight + kBallRadius + 0.5f;
    // The slabs name the surface; the floor under them is only there to catch the ball.
    script->surfaceLayers = 1 << kGroundLayer;
    script->_ShdoeProjector = ShadowProjector(world);
    ball->AddComponent<BallRotater>();
    auto* vfx = ball->AddComponent<BallHitVFX>();
    vfx->_vfxPrefab = ImpactTemplate();
    vfx->_collisionLayer = kGroundAndFloorMask;
    if (parts.canvas) {
        const BallUi ui = BuildBallUi(world, *parts.canvas);
        script->canvasRectT = parts.canvas;
        script->distanceMtrText = ui.milestoneText;
        script->_SixImageParent = ui.sixImageParent;
        script->distanceMarker = ui.distanceMarker;
        // The marker's near edge stands clear of the ball at rest (about 50 px across at 1080 x 1920).
        script->_XOffset = 260.0f;
        script->_LineObject = ui.line;
    }
    return script;
}
