/*
 * Supplies the coin, diamond and trampoline templates and the object that spawns them. Each
 * template is a function-local static, built on first request, holding a function that fills an
 * empty root object with models, a trigger, and the component for its behaviour. Coins and
 * diamonds share one builder, which adds a looping spin and a particle burst that starts switched
 * off; the three trampolines share another and differ in strength, radius and colour. Callers
 * reach a template through its own accessor or by name, and the spawner is handed three of them
 * with the mask of layers it counts as ground.
 */
#include "content/pickups/PickupContent.h"

#include <memory>

#include "content/audio/SoundLevels.h"
#include "content/level/LevelScene.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/AnimationCurve.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/AudioHandler.h"
#include "game/ball/BoosterTrampoline.h"
#include "game/pickups/Collectables.h"
#include "game/pickups/DiamondSpwaner.h"

using namespace engine;

namespace {

// A turn about Y every `seconds`, with a gentle bob, looping.
AnimatorControllerPtr SpinController(const std::string& state, float seconds) {
    // The curves find their target by the child name "Model", so the builder that plays this clip
    // has to give the spinning part that name.
    auto clip = std::make_shared<AnimationClip>(state, 30.0f);
    // 0 to 360 degrees in a straight line: constant speed, and the end meets the start when the
    // clip loops.
    clip->SetCurve("Model", "Transform", "localEulerAngles.y", AnimationCurve::Linear(0, 0, seconds, 360));
    // With `seconds` at 1.6 the model is 0.35 up at 0.8 s and back at 0 at 1.6 s, in step with the
    // turn.
    clip->SetCurve("Model", "Transform", "localPosition.y",
                   AnimationCurve{{0, 0, 0, 0}, {seconds * 0.5f, 0.35f, 0, 0}, {seconds, 0, 0, 0}});
    auto controller = std::make_shared<AnimatorController>(state);
    controller->AddState(state, clip, true);
    return controller;
}

// A one-off spray of 24 particles in the pickup's colour. The steady rate is zero, so the burst at
// time 0 is the sole source, and world space leaves the particles where they flew even if the
// pickup moves. The object is returned inactive and shows nothing until it is activated.
GameObject* Burst(GameObject& root, const Color& color) {
    GameObject* fx = root.world().CreateGameObject("Burst", root.transform());
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.6f;
    ps->rateOverTime = 0.0f;
    ps->bursts.push_back({0.0f, 24, 1, 0.01f});
    ps->startLifetime = {0.3f, 0.7f};
    ps->startSpeed = {2.0f, 6.0f};
    ps->startSize = {0.15f, 0.35f};
    ps->startColor = color;
    ps->shape = ParticleSystemShape::Sphere;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->gravityModifier = 0.5f;
    ps->Reserve();
    fx->SetActive(false);
    return fx;
}

// Fills `root` as a collectable. The mesh goes on a child and the trigger on the root, so the spin
// and bob move the picture while the catching volume stays still. `state` names the animator's
// state, clip and controller alike.
void Pickup(GameObject& root, CollectablesType type, std::shared_ptr<Mesh> mesh, const Color& color,
            const char* state) {
    GameObject* model = root.world().CreateGameObject("Model", root.transform());
    model->AddComponent<MeshFilter>(std::move(mesh));
    model->AddComponent<MeshRenderer>(Material(color));
    auto* trigger = root.AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    // Far wider than the meshes (0.55 and 0.6), so a near miss still collects.
    trigger->radius = 1.6f;
    root.AddComponent<Animator>()->SetController(SpinController(state, 1.6f));
    auto* c = root.AddComponent<Collectables>();
    c->_MyType = type;
    c->_ParticleSystem = Burst(root, color)->GetComponent<ParticleSystem>();
}

// Synthesised on the first call and then shared by each trampoline's sound source.
std::shared_ptr<AudioClip> BoingClip() {
    static const std::shared_ptr<AudioClip> clip = [] {
        auto c = Synth::Sweep("TRAMPOLINE", 220.0f, 660.0f, 0.35f, Synth::Wave::Triangle, 0.6f);
        Synth::Envelope(*c, 0.005f, 0.08f, 0.6f, 0.15f);
        // Comes after the envelope, which changes the peak. The level is looked up by the clip's
        // name, so renaming the clip can change its loudness.
        Synth::Normalize(*c, sounds::PeakFor(c->name()));
        return c;
    }();
    return clip;
}

// Strength is momentum: against the 0.16 kg ball, 1.6 adds 10 m/s, nearly straight up (84 degrees),
// on top of the bounce the ball makes on the pad: a reward that adds to a shot rather than decides it.
// Every booster of a kind shares its meshes (nothing changes a mesh once made), so a booster laid
// in flight builds none.
Template Trampoline(const char* name, float strength, float radius, const Color& color) {
    const std::shared_ptr<Mesh> padMesh = Mesh::Cylinder(radius, 0.4f, 28);
    const std::shared_ptr<Mesh> rimMesh = Mesh::Cylinder(radius * 1.1f, 0.2f, 28);
    // Captures by value, since `color` and the mesh pointers are gone by the time the template is
    // used. The audio handler is looked up on each build; with none present the source keeps its
    // default group.
    return Template(name, [=](GameObject& root) {
        GameObject* pad = root.world().CreateGameObject("Pad", root.transform());
        pad->AddComponent<MeshFilter>(padMesh);
        pad->AddComponent<MeshRenderer>(Material(color));
        GameObject* rim = root.world().CreateGameObject("Rim", root.transform());
        rim->transform()->SetLocalPosition({0, -0.25f, 0});
        rim->AddComponent<MeshFilter>(rimMesh);
        rim->AddComponent<MeshRenderer>(Material(Color::FromBytes(40, 40, 48)));
        auto* volume = root.AddComponent<BoxCollider>();
        volume->isTrigger = true;
        // The volume reaches from the root's height to 3 m above it. It is square, so its corners
        // stick out past the round pad.
        volume->center = {0, 1.5f, 0};
        volume->size = {radius * 2.0f, 3.0f, radius * 2.0f};
        auto* sound = root.AddComponent<AudioSource>();
        sound->playOnAwake = false;
        sound->clip = BoingClip();
        // Through the effects group, so the master volume (the sound toggle) silences it too.
        if (AudioHandler* audio = AudioHandler::SharedInstance())
            sound->outputAudioMixerGroup = audio->_SFXAudioMixerGroup;
        auto* t = root.AddComponent<BoosterTrampoline>();
        t->strength = strength;
        t->forceangle = -84.0f;
        t->placementoffset = {0, 0.2f, 0};
    });
}

}  // namespace

const Template& CoinTemplate() {
    static const std::shared_ptr<Mesh> mesh = Mesh::Cylinder(0.55f, 0.12f, 24);
    static const Template t("Coin", [](GameObject& root) {
        Pickup(root, CollectablesType::COIN, mesh, Color::FromBytes(255, 200, 40), "Colleatables_Coin");
        // The cylinder is made lying flat; a quarter turn about X stands it on edge. The child
        // exists only once Pickup has run.
        root.transform()->Find("Model")->SetLocalEulerAngles({90, 0, 0});
    });
    return t;
}

const Template& DiamondTemplate() {
    // Four segments and two rings make an octahedron.
    static const std::shared_ptr<Mesh> mesh = Mesh::Sphere(0.6f, 4, 2);
    static const Template t("Diamond", [](GameObject& root) {
        Pickup(root, CollectablesType::DIAMOND, mesh, Color::FromBytes(90, 220, 255), "Colleatables_Diamond");
    });
    return t;
}

const Template& TrampolineTemplate() {
    static const Template t = Trampoline("Trampoline", 1.6f, 2.0f, Color::FromBytes(60, 200, 90));
    return t;
}

// By the same sum as above, 1.9 / 0.16 adds about 11.9 m/s.
const Template& BigTrampolineTemplate() {
    static const Template t = Trampoline("BigTrampoline", 1.9f, 2.6f, Color::FromBytes(70, 120, 240));
    return t;
}

// 2.3 / 0.16 adds about 14.4 m/s, on the widest pad.
const Template& SuperTrampolineTemplate() {
    static const Template t = Trampoline("SuperTrampoline", 2.3f, 3.2f, Color::FromBytes(220, 70, 200));
    return t;
}

// The match is exact, case included. It returns by value, unlike the accessors, so that an unknown
// name can yield an empty template.
Template FindPickupTemplate(std::string_view name) {
    if (name == "Trampoline") return TrampolineTemplate();
    if (name == "BigTrampoline") return BigTrampolineTemplate();
    if (name == "SuperTrampoline") return SuperTrampolineTemplate();
    if (name == "Coin") return CoinTemplate();
    if (name == "Diamond") return DiamondTemplate();
    return {};
}

// The build scope lasts until the return, so the spawner's fields are all set inside it.
DiamondSpwaner* BuildDiamondSpwaner(World& world, Transform* parent) {
    World::BuildScope scope(world);
    GameObject* go = world.CreateGameObject("DiamondSpwaner", parent);
    auto* spawner = go->AddComponent<DiamondSpwaner>();
    spawner->diamondPrefab = DiamondTemplate();
    spawner->coinPrefab = CoinTemplate();
    spawner->tempTrampoline = TrampolineTemplate();
    // Bits 8 and 9, 768 in all: the floor counts as ground too, so the spawner can find a height
    // where no chunk lies yet.
    spawner->_groundLayer = kGroundAndFloorMask;
    return spawner;
}
