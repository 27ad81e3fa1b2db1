/*
 * Assembles the batsman from simple shapes: body, wearable props, one bat per row of a table, a
 * podium, a glow, and the clips that move him. Two tables drive most of it: the bat rows give
 * models, idle clips and icons, and the avatar rows give colours, props and icons, each list in
 * table order so that one index means the same item throughout. Object names are the glue, because
 * clips find the parts they move by path and avatars find their props by name. The body has to be
 * built before the bats, which hang from its hand, and before the avatars, which refer to its
 * renderers. The player component is filled last, from what the other steps return.
 */
#include "content/round/BatsmanContent.h"

#include <memory>
#include <string>

#include "content/hud/HudArt.h"
#include "content/level/LevelScene.h"
#include "content/round/Curves.h"
#include "content/round/Shapes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "game/round/PlayerCutomization.h"
#include "game/round/PlayerScript.h"

using content::Lines;
using content::Node;
using content::Shape;
using content::Smooth;
using engine::Color;
using engine::Mesh;
using engine::Vector3;

namespace {

// The batsman stands a little to the off side of the line the ball is bowled along (x = 0).
constexpr Vector3 kCrease(-0.6f, kGroundHeight, 0.0f);

// The default skin, used by the body as built and by several avatars. It has to stay above the
// avatar table, which copies it during initialisation.
const Color kSkin = Color::FromBytes(224, 172, 130);

// One bat's look, read in three places: the model, the icon and the selection idle. `name` becomes
// part of the object's name and the idle clip's name. `headMesh` is a function, so no mesh is made
// until the bats are built, and `headScale` stretches that mesh to its final size.
struct BatLook {
    hudart::BatArt art;
    const char* name;
    Color handle;
    Color head;
    std::shared_ptr<Mesh> (*headMesh)();
    Vector3 headScale;
    float idleLift;  // how high the bat rests in the selection pose, degrees
};

// The four head makers each return a shape one unit across, so a row's `headScale` reads directly
// as the head's size: the pan's {0.45, 0.06, 0.45} is a disc 0.45 wide and 0.06 thick.
std::shared_ptr<Mesh> BoxHead() {
    return Mesh::Box({1, 1, 1});
}
std::shared_ptr<Mesh> RoundHead() {
    return Mesh::Sphere(0.5f, 16, 10);
}
// The disc's axis is Y, so the middle number of `headScale` is its thickness.
std::shared_ptr<Mesh> DiscHead() {
    return Mesh::Cylinder(0.5f, 1.0f, 20);
}
std::shared_ptr<Mesh> ConeHead() {
    return Mesh::Cone(0.5f, 1.0f, 16);
}

// Pan, Drumstick, Banana, Oar, Fish, Hockey stick, Umbrella, Cricket bat, Crowbar, Battle axe.
const BatLook kBats[] = {
    {hudart::BatArt::Pan,
     "Pan",
     Color::FromBytes(60, 40, 30),
     Color::FromBytes(70, 70, 80),
     DiscHead,
     {0.45f, 0.06f, 0.45f},
     70},
    {hudart::BatArt::Drumstick,
     "Drumstick",
     Color::FromBytes(200, 160, 110),
     Color::FromBytes(230, 200, 150),
     RoundHead,
     {0.14f, 0.14f, 0.14f},
     75},
    {hudart::BatArt::Banana,
     "Banana",
     Color::FromBytes(120, 90, 40),
     Color::FromBytes(250, 220, 60),
     RoundHead,
     {0.7f, 0.16f, 0.16f},
     72},
    {hudart::BatArt::Oar,
     "Oar",
     Color::FromBytes(150, 100, 60),
     Color::FromBytes(190, 130, 70),
     BoxHead,
     {0.6f, 0.04f, 0.22f},
     65},
    {hudart::BatArt::Fish,
     "Fish",
     Color::FromBytes(90, 120, 140),
     Color::FromBytes(120, 170, 200),
     RoundHead,
     {0.75f, 0.22f, 0.12f},
     68},
    {hudart::BatArt::HockeyStick,
     "Hockey_Stick",
     Color::FromBytes(30, 30, 30),
     Color::FromBytes(200, 40, 40),
     BoxHead,
     {0.25f, 0.08f, 0.3f},
     74},
    {hudart::BatArt::Umbrella,
     "Umbrella",
     Color::FromBytes(40, 40, 40),
     Color::FromBytes(180, 40, 160),
     ConeHead,
     {0.5f, 0.6f, 0.5f},
     70},
    {hudart::BatArt::CricketBat,
     "Cricket_Bat",
     Color::FromBytes(120, 70, 40),
     Color::FromBytes(235, 205, 150),
     BoxHead,
     {0.62f, 0.05f, 0.12f},
     72},
    {hudart::BatArt::Crowbar,
     "Crowbar",
     Color::FromBytes(160, 20, 20),
     Color::FromBytes(150, 150, 160),
     BoxHead,
     {0.7f, 0.05f, 0.05f},
     66},
    {hudart::BatArt::BattleAxe,
     "Battle_Axe",
     Color::FromBytes(90, 60, 30),
     Color::FromBytes(190, 190, 200),
     BoxHead,
     {0.25f, 0.4f, 0.05f},
     60},
};

// One avatar's colours and up to three props, with nullptr in an unused slot. A prop is named
// after its object on the body; a name that matches no object is skipped without any error, so a
// renamed prop just stops being worn.
struct AvatarLook {
    const char* name;
    Color shirt;
    Color trousers;
    Color skin;
    const char* props[3];
};

// A row's position is the avatar's id and also its place in the icon list, so reordering the rows
// changes which id means which avatar.
const AvatarLook kAvatars[] = {
    {"Classic",
     Color::FromBytes(245, 245, 240),
     Color::FromBytes(240, 240, 235),
     kSkin,
     {"Cap", "Pads", nullptr}},
    {"Blue Blazer",
     Color::FromBytes(40, 80, 200),
     Color::FromBytes(30, 50, 140),
     kSkin,
     {"Helmet", "Pads", "Gloves"}},
    {"Sunset",
     Color::FromBytes(250, 140, 40),
     Color::FromBytes(60, 60, 70),
     Color::FromBytes(190, 130, 90),
     {"Headband", "Glasses", nullptr}},
    {"Emerald",
     Color::FromBytes(30, 160, 90),
     Color::FromBytes(240, 240, 235),
     Color::FromBytes(150, 100, 70),
     {"Cap", "Gloves", nullptr}},
    {"Crimson",
     Color::FromBytes(200, 30, 50),
     Color::FromBytes(40, 40, 40),
     kSkin,
     {"Helmet", "Glasses", "Pads"}},
    {"Royal",
     Color::FromBytes(110, 40, 170),
     Color::FromBytes(230, 200, 60),
     Color::FromBytes(120, 80, 60),
     {"Headband", "Pads", "Gloves"}},
    {"Desert",
     Color::FromBytes(220, 190, 130),
     Color::FromBytes(140, 100, 60),
     Color::FromBytes(200, 150, 110),
     {"Cap", "Glasses", nullptr}},
    {"Night",
     Color::FromBytes(30, 30, 40),
     Color::FromBytes(20, 20, 30),
     kSkin,
     {"Helmet", "Gloves", nullptr}},
    {"Sky",
     Color::FromBytes(120, 200, 250),
     Color::FromBytes(250, 250, 250),
     Color::FromBytes(170, 120, 90),
     {"Cap", "Pads", "Gloves"}},
    {"Gold",
     Color::FromBytes(240, 200, 40),
     Color::FromBytes(250, 240, 200),
     kSkin,
     {"Helmet", "Glasses", "Gloves"}},
};

using engine::AnimationClip;

// The length is set outright rather than left to the curves; the callers end their keys at the
// same time.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length) {
    auto clip = std::make_shared<AnimationClip>(name, 30.0f);
    clip->SetLength(length);
    return clip;
}

// Sets the three curves each pose here is made of: the shoulder's turn about Y, its lift about Z,
// and the torso's twist. The paths start at the object that holds the animator, so the names Body,
// Shoulder and Torso in the body's hierarchy must not change without these.
void Swing(AnimationClip& c, engine::AnimationCurve yaw, engine::AnimationCurve lift,
           engine::AnimationCurve twist) {
    c.SetCurve("Body/Shoulder", "Transform", "localEulerAngles.y", std::move(yaw));
    c.SetCurve("Body/Shoulder", "Transform", "localEulerAngles.z", std::move(lift));
    c.SetCurve("Body/Torso", "Transform", "localEulerAngles.y", std::move(twist));
}

// The level-up podium under him, with gold rays across the sky behind, facing the level-up camera.
engine::GameObject* BuildPodium(engine::World& world, engine::Transform* root) {
    // 0.3 high and centred at 0.15, so it stands on the batsman's own ground level.
    engine::GameObject* podium = Shape(world, "LevelPodium", root, Mesh::Cylinder(1.1f, 0.3f, 32),
                                       Color::FromBytes(240, 190, 50), {0.3f, 0.15f, 0.0f});
    // A five-sided plate, 0.02 taller than the podium around the same centre, so it shows 0.01
    // above the top instead of flickering against it.
    Shape(world, "Star", podium->transform(), Mesh::Cylinder(0.7f, 0.32f, 5),
          Color::FromBytes(255, 240, 150));
    engine::GameObject* rays = Node(world, "Rays", podium->transform(), {-0.1f, 1.9f, -4.5f});
    for (int i = 0; i < 12; ++i) {
        // Each bar runs through the centre and shows on both sides of it, so twelve bars 15
        // degrees apart (0 to 165) fill the full circle with 24 arms. Neighbours alternate between
        // 0.35 and 0.2 alpha.
        engine::GameObject* ray = Shape(world, "Ray", rays->transform(), Mesh::Box({0.5f, 7.0f, 0.01f}),
                                        Color(1.0f, 0.85f, 0.3f, i % 2 == 0 ? 0.35f : 0.2f), {},
                                        {0, 0, 15.0f * static_cast<float>(i)}, true);
        ray->GetComponent<engine::MeshRenderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    }
    // Tipped a quarter turn so its round face looks along Z. It spans 0.01 to 0.03 in front of the
    // rays' centre, clear of the bars, which reach 0.005.
    Shape(world, "Glow", rays->transform(), Mesh::Cylinder(1.3f, 0.02f, 32), Color(1.0f, 0.95f, 0.6f, 0.5f),
          {0, 0, 0.02f}, {90, 0, 0}, true)
        ->GetComponent<engine::MeshRenderer>()
        ->shadowCastingMode = engine::ShadowCastingMode::Off;
    // The rays and glow are children, so this one switch hides the whole display until the podium
    // is activated.
    podium->SetActive(false);
    return podium;
}

// The parts an avatar colours, the props it may wear, and the hand that holds the bats.
struct Body {
    // Plain pointers to objects that live in the world; this struct is only a way to pass them
    // between build steps and owns nothing.
    engine::GameObject *torso, *legL, *legR, *head, *arm, *hand;
    std::vector<engine::GameObject*> props;
};

// Builds him facing +X, as the visor and glasses show, with the legs apart along Z. Everything
// hangs from a "Body" node rather than the root, so the jump can lift him without moving the root
// off the crease or taking the podium along. The white torso and legs are placeholders for the
// avatar's colours.
Body BuildBody(engine::World& world, engine::Transform* root) {
    Body b;
    engine::GameObject* body = Node(world, "Body", root);
    b.torso =
        Shape(world, "Torso", body->transform(), Mesh::Capsule(0.24f, 0.8f), Color::white(), {0, 1.15f, 0});
    b.legL = Shape(world, "LegL", body->transform(), Mesh::Capsule(0.1f, 0.85f), Color::white(),
                   {0, 0.43f, 0.12f});
    b.legR = Shape(world, "LegR", body->transform(), Mesh::Capsule(0.1f, 0.85f), Color::white(),
                   {0, 0.43f, -0.12f});
    b.head = Shape(world, "Head", body->transform(), Mesh::Sphere(0.17f), kSkin, {0, 1.72f, 0});

    engine::Transform* h = b.head->transform();
    // Headgear hangs from the head, and the visor and grille from their own cap and helmet, so
    // only the parent has to be listed as a prop to show or hide the whole piece.
    auto* cap =
        Shape(world, "Cap", h, Mesh::Sphere(0.18f, 16, 8), Color::FromBytes(30, 60, 160), {0, 0.05f, 0});
    Shape(world, "Visor", cap->transform(), Mesh::Box({0.22f, 0.02f, 0.12f}), Color::FromBytes(30, 60, 160),
          {0.16f, -0.02f, 0});
    auto* helmet =
        Shape(world, "Helmet", h, Mesh::Sphere(0.2f, 16, 10), Color::FromBytes(20, 40, 110), {0, 0.03f, 0});
    Shape(world, "Grille", helmet->transform(), Mesh::Box({0.04f, 0.16f, 0.24f}), Color::gray(),
          {0.19f, -0.08f, 0});
    auto* band = Shape(world, "Headband", h, Mesh::Cylinder(0.175f, 0.05f, 20), Color::FromBytes(220, 30, 30),
                       {0, 0.06f, 0});
    auto* glasses = Shape(world, "Glasses", h, Mesh::Box({0.04f, 0.06f, 0.26f}), Color::FromBytes(15, 15, 20),
                          {0.16f, 0.02f, 0});
    auto* pads = Node(world, "Pads", body->transform());
    Shape(world, "PadL", pads->transform(), Mesh::Box({0.16f, 0.55f, 0.14f}), Color::white(),
          {0.06f, 0.35f, 0.12f});
    Shape(world, "PadR", pads->transform(), Mesh::Box({0.16f, 0.55f, 0.14f}), Color::white(),
          {0.06f, 0.35f, -0.12f});
    b.props = {cap, helmet, band, glasses, pads};

    // The starting turn of 95 and lift of 10 are the first keys of the batting idle and of both
    // swings, so he stands in his stance even before a clip plays.
    engine::GameObject* shoulder = Node(world, "Shoulder", body->transform(), {0, 1.45f, 0}, {0, 95, 10});
    // A capsule stands upright; the turn about Z lays it along X, reaching from the shoulder to
    // about 0.58, where the hand at 0.55 sits.
    b.arm = Shape(world, "Arm", shoulder->transform(), Mesh::Capsule(0.07f, 0.6f), kSkin, {0.28f, 0, 0},
                  {0, 0, 90});
    b.hand = Node(world, "Hand", shoulder->transform(), {0.55f, 0, 0}, {0, 0, -35});
    // Appended here rather than in the list above because the gloves need the hand, which is
    // created after it.
    b.props.push_back(Shape(world, "Gloves", b.hand->transform(), Mesh::Sphere(0.09f), Color::white()));
    return b;
}

// One bat a level in the hand, all hidden; the one for the player's level is shown by the game.
void BuildBats(engine::World& world, engine::Transform* hand, BatsmanBuild& out) {
    // Table order becomes the order of `out.bats`, the same as the idle clips and icons.
    for (const BatLook& b : kBats) {
        engine::GameObject* bat = Node(world, std::string("Bat_") + b.name, hand);
        Shape(world, "Handle", bat->transform(), Mesh::Cylinder(0.035f, 0.34f, 10), b.handle, {0.17f, 0, 0},
              {0, 0, 90});
        // The handle covers 0 to 0.34 along X. Adding half the head's length puts its near end
        // where the handle stops: the pan's centre is 0.34 + 0.225 = 0.565, so it covers 0.34 to
        // 0.79.
        engine::GameObject* h = Shape(world, "Head", bat->transform(), b.headMesh(), b.head,
                                      {0.34f + b.headScale.x * 0.5f, 0, 0});
        h->transform()->SetLocalScale(b.headScale);
        bat->SetActive(false);
        out.bats.push_back(bat);
    }
}

// The swings, idles and celebrations. Contact happens where the shoulder's yaw crosses 0 (bat across
// the crease).
struct Clips {
    // The controller serves both the animator and the player's override controller; the two swings
    // are also returned by themselves because the player component keeps direct references to
    // them.
    std::shared_ptr<engine::AnimatorController> controller;
    std::shared_ptr<AnimationClip> normal, perfect;
};

Clips BuildClips(BatsmanBuild& out) {
    // Contact is a fraction of the swing's length, while the keys around it are fixed times. For
    // the keys to stay in order the normal swing has to last between about 0.6 and 1.99 s (0.15 /
    // 0.251 and 0.5 / 0.251), and the perfect one between 0.65 and about 1.48 s.
    const float normalContact = 0.251f * kNormalSwingLength;
    const float perfectContact = 0.439f * kPerfectSwingLength;
    // The stance while waiting for the ball: it sways 5 degrees in turn and 8 in lift, and ends on
    // its first values so the loop has no jump.
    auto tapIdle = Clip("POC_Cricket_Idle", 1.6f);
    Swing(*tapIdle, Smooth({{0, 95}, {0.8f, 100}, {1.6f, 95}}), Smooth({{0, 10}, {0.8f, 18}, {1.6f, 10}}),
          Smooth({{0, 0}, {1.6f, 0}}));
    auto normal = Clip("NormalShot", kNormalSwingLength);
    // Draws back from 95 to 112, comes through 0 at contact and follows through to -115. Lift
    // reaches 0 at the same key, so the arm is level when the ball is met. A change to one contact
    // key needs the same change in the others.
    Swing(*normal,
          Smooth({{0, 95}, {0.15f, 112}, {normalContact, 0}, {0.5f, -110}, {kNormalSwingLength, -115}}),
          Smooth({{0, 10}, {0.15f, 28}, {normalContact, 0}, {0.5f, 30}, {kNormalSwingLength, 32}}),
          Smooth({{0, 0}, {normalContact, -20}, {0.5f, -35}, {kNormalSwingLength, -30}}));
    auto perfect = Clip("PerfectShot", kPerfectSwingLength);
    // The same pattern on a bigger scale: from 135 back to -150 is 285 degrees of travel against
    // 227 for the normal shot.
    Swing(*perfect,
          Smooth({{0, 95}, {0.25f, 135}, {perfectContact, 0}, {0.65f, -145}, {kPerfectSwingLength, -150}}),
          Smooth({{0, 10}, {0.25f, 42}, {perfectContact, 0}, {0.65f, 48}, {kPerfectSwingLength, 50}}),
          Smooth({{0, 0}, {0.25f, 15}, {perfectContact, -25}, {0.65f, -50}, {kPerfectSwingLength, -45}}));
    // The selection pose, with the bat held high. The per-bat idles below follow the same shape
    // with their own lift.
    auto playerIdle = Clip("PlayerIdle", 2.0f);
    Swing(*playerIdle, Smooth({{0, -20}, {1, -15}, {2, -20}}), Smooth({{0, 70}, {1, 74}, {2, 70}}),
          Smooth({{0, 0}, {2, 0}}));
    auto jump = Clip("Celebrate_Jump", 1.2f);
    Swing(*jump, Smooth({{0, 0}, {1.2f, 0}}), Smooth({{0, 100}, {0.3f, 150}, {0.9f, 150}, {1.2f, 120}}),
          Smooth({{0, 0}, {1.2f, 0}}));
    // Two hops in one loop, 0.45 high at 0.3 s and 0.35 at 0.9 s, landing at 0.6 and 1.2 s so the
    // repeat starts from the ground.
    jump->SetCurve("Body", "Transform", "localPosition.y",
                   Smooth({{0, 0}, {0.3f, 0.45f}, {0.6f, 0}, {0.9f, 0.35f}, {1.2f, 0}}));
    auto wave = Clip("Celebrate_Wave", 1.6f);
    // Straight lines between the turn's keys keep the wave at an even speed, from -30 to 30 and
    // back every 0.8 s.
    Swing(*wave, Lines({{0, -30}, {0.4f, 30}, {0.8f, -30}, {1.2f, 30}, {1.6f, -30}}),
          Smooth({{0, 130}, {0.4f, 160}, {0.8f, 130}, {1.2f, 160}, {1.6f, 130}}),
          Smooth({{0, 0}, {1.6f, 0}}));

    auto controller = std::make_shared<engine::AnimatorController>("Batsman");
    // These names are the ones the player component is given as strings in BuildBatsman, so the
    // two places must change together. Idles and celebrations are added as looping, the two swings
    // are not.
    controller->AddState("POC_Cricket_Idle", tapIdle, true);
    controller->AddState("PlayerIdle", playerIdle, true);
    controller->AddState("NormalShot", normal);
    controller->AddState("PerfectShot", perfect);
    controller->AddState("Celebrate_Jump", jump, true);
    controller->AddState("Celebrate_Wave", wave, true);

    for (const BatLook& b : kBats) {
        // One idle per bat, raised by the row's own lift: for the pan 70, 75 and 70 degrees at 0,
        // 1 and 2 s. These clips get no state in the controller and are handed over in
        // `out.batIdleClips` instead.
        auto idle = Clip(std::string("PlayerIdle_") + b.name, 2.0f);
        Swing(*idle, Smooth({{0, -20}, {1, -14}, {2, -20}}),
              Smooth({{0, b.idleLift}, {1, b.idleLift + 5}, {2, b.idleLift}}), Smooth({{0, 0}, {2, 0}}));
        out.batIdleClips.push_back(idle);
    }
    return {controller, normal, perfect};
}

// Each avatar's colours on the body's parts and the props it wears.
void DressAvatars(engine::GameObject* root, const Body& body) {
    // Turns the avatar table into the records the customization component works from, swapping
    // names for pointers to this body's renderers and props. It has to run after the body is
    // complete, since the gloves are the last prop added.
    auto* looks = root->AddComponent<PlayerCutomization>();
    looks->_allPropList.assign(body.props.begin(), body.props.end());
    auto* torsoR = body.torso->GetComponent<engine::MeshRenderer>();
    auto* legLR = body.legL->GetComponent<engine::MeshRenderer>();
    auto* legRR = body.legR->GetComponent<engine::MeshRenderer>();
    auto* headR = body.head->GetComponent<engine::MeshRenderer>();
    auto* armR = body.arm->GetComponent<engine::MeshRenderer>();
    // These five renderers are also the ones each avatar sets a colour for, so no part keeps the
    // colour of the avatar worn before.
    looks->_allMateraiList = {torsoR, legLR, legRR, headR, armR};
    for (int id = 0; id < static_cast<int>(std::size(kAvatars)); ++id) {
        const AvatarLook& a = kAvatars[id];
        CharacterInfoContainer info;
        info.myname = a.name;
        info.myId = id;
        for (const char* prop : a.props) {
            if (!prop) continue;
            // The name is compared by content. "Classic" ends up with the cap and the pads; its
            // third slot is null and was skipped above.
            for (engine::GameObject* p : body.props)
                if (p->name == prop) info.requireObjectList.push_back(p);
        }
        info.charactermaterialColorHolderList = {{torsoR, 0, a.shirt},
                                                 {legLR, 0, a.trousers},
                                                 {legRR, 0, a.trousers},
                                                 {headR, 0, a.skin},
                                                 {armR, 0, a.skin}};
        looks->characterInfoContainerList.push_back(std::move(info));
    }
}

// The icons, from the same looks the models wear.
void DrawIcons(BatsmanBuild& out) {
    // The second icon of each bat has the same drawing in white and this grey, without the bat's
    // own colours.
    const engine::Color shade(0.75f, 0.75f, 0.75f, 1.0f);
    for (const BatLook& b : kBats)
        out.batIcons.push_back({hudart::BatIcon(b.art, b.head, b.handle),
                                hudart::BatIcon(b.art, engine::Color::white(), shade)});
    for (const AvatarLook& a : kAvatars) {
        // Only the shirt and skin colours reach the icon; the trousers have no part in it.
        hudart::AvatarArt art{a.shirt, a.skin};
        for (const char* prop : a.props) {
            // Making a string_view from a null pointer is undefined behaviour, so an unused slot
            // is replaced before the comparisons. Pads and gloves match none of them and leave the
            // icon unchanged.
            const std::string_view p = prop ? prop : "";
            if (p == "Cap") art.headwear = hudart::Headwear::Cap;
            if (p == "Helmet") art.headwear = hudart::Headwear::Helmet;
            if (p == "Headband") art.headwear = hudart::Headwear::Headband;
            if (p == "Glasses") art.glasses = true;
        }
        out.avatarIcons.push_back({hudart::AvatarIcon(art, false), hudart::AvatarIcon(art, true)});
    }
}

}  // namespace

// Creates the whole batsman in `world` and returns pointers to the pieces the caller needs, along
// with the idle clips and icons.
BatsmanBuild BuildBatsman(engine::World& world) {
    BatsmanBuild out;
    engine::GameObject* root = world.CreateGameObject("Batsman");
    root->transform()->SetPosition(kCrease);
    out.podium = BuildPodium(world, root->transform());
    const Body body = BuildBody(world, root->transform());
    BuildBats(world, body.hand->transform(), out);
    // Centred 0.6 along the hand's X with a radius of 0.35, it covers 0.25 to 0.95, which is where
    // the bat heads are. It hangs from the hand and so follows the swing.
    engine::GameObject* glow =
        Shape(world, "ParticleBat", body.hand->transform(), Mesh::Sphere(0.35f, 16, 10),
              Color(1.0f, 0.85f, 0.2f, 0.45f), {0.6f, 0, 0}, {}, true);
    // A light effect: it casts no shadow on the pitch.
    glow->GetComponent<engine::MeshRenderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    glow->SetActive(false);
    // Where the ball meets the bat at the contact frame of each swing.
    engine::GameObject* normalHit =
        Node(world, "NormalBallHitPoint", nullptr, {0.35f, kGroundHeight + 1.1f, 0.0f});
    // Neither hit point has a parent, so both stay fixed in world space while he moves, and their
    // heights include the ground's: -13.5 + 1.2 = -12.3 here, -12.4 for the normal shot.
    engine::GameObject* perfectHit =
        Node(world, "PerfectBallHitPoint", nullptr, {0.35f, kGroundHeight + 1.2f, 0.1f});

    // Besides the clips it returns, this fills the list of per-bat idles in `out`.
    const Clips clips = BuildClips(out);
    // The animator goes on the root because the clips' paths begin with "Body", its child.
    root->AddComponent<engine::Animator>()->SetController(engine::AnimatorControllerPtr(clips.controller));
    DressAvatars(root, body);
    DrawIcons(out);

    auto* player = root->AddComponent<PlayerScript>();
    player->_NormalBallHitPoint = normalHit;
    player->_PerfectBallHitPoint = perfectHit;
    player->_ParticleBat = glow;
    player->_NormalClip = clips.normal;
    player->_PerfectClip = clips.perfect;
    // Each of these strings has to equal a state name added in BuildClips.
    player->ANIM_IDLE_STATE = "POC_Cricket_Idle";
    player->ANIM_PERFECT_STATE = "PerfectShot";
    player->ANIM_NORMAL_STATE = "NormalShot";
    player->_CelebrationAnimList = {"Celebrate_Jump", "Celebrate_Wave"};
    // Wraps the same controller object the animator was given, so overrides start from the same
    // set of states.
    player->_animatorOverrideController =
        std::make_shared<engine::AnimatorOverrideController>(clips.controller);
    out.player = player;
    return out;
}
