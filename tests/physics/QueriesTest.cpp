// Ray casts, the allocation-free ray cast into a buffer, and line tests.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/physics/PhysicsScene.h"
#include "tests/support/AllocationCounter.h"

namespace physics_test {
namespace {

// Places colliders at known spots and compares the static Physics queries with distances worked
// out by hand. A test that casts builds its own PhysicsScene, whose world becomes the current one;
// the queries take no world argument and search whichever is current. The early tests fix what a
// hit means: nearest surface, layers, triggers, length limits and buffer order. The later ones
// change colliders, with and without physics steps in between, and ask again, because an answer
// kept from an earlier query or step must not outlive the change. Names identify the colliders, so
// they differ wherever a test has to tell two apart.
TEST(Queries, RayCastReturnsTheFirstHitWithPointNormalDistanceAndCollider) {
    PhysicsScene s;
    GameObject* near = s.Box("Near", {0, 0, 5}, {2, 2, 2});
    s.Box("Far", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), near->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform(), near->transform());
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    // The near face is at z = 5 - 1 = 4, so a limit of 3.9 ends the ray just short of it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.9f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
}

// Four rays with known distances share one scene, so each ray must also pass by the shapes it is
// not meant for. The normal is checked only for facing against the ray, because the ray at the
// turned box meets a vertical edge where either adjoining face could answer.
TEST(Queries, EachShapeIsHitOnItsSurface) {
    PhysicsScene s;
    GameObject* sphere = s.world.CreateGameObject("Sphere");
    sphere->transform()->SetPosition({0, 0, 10});
    sphere->AddComponent<SphereCollider>()->radius = 1.5f;
    GameObject* capsule = s.world.CreateGameObject("Capsule");
    capsule->transform()->SetPosition({5, 0, 10});
    auto* cap = capsule->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    // Height counts the round caps: 4 m centred on y = 0 puts the top at y = 2, so the ray from y
    // = 5 travels 3 m. The straight side runs from y = -1.5 to 1.5, which is where the ray at y =
    // 1 meets it.
    cap->height = 4.0f;
    GameObject* turned = s.Box("Turned", {10, 0, 10}, {2, 2, 2});
    // Turned by 45 degrees, the box points an edge at the ray. The edge is half a diagonal from
    // the centre, sqrt(2) for a 2 m side, hence 10 - 1.414.
    turned->transform()->SetEulerAngles({0, 45, 0});
    struct Case {
        Vector3 origin, direction;
        const char* name;
        float distance;
    };
    // The side ray for the capsule starts at (0, 1, 10), which is 1 m from the centre of the 1.5 m
    // sphere and so inside it. It reaches the capsule at x = 5 - 0.5 only because a ray does not
    // hit a collider it starts in.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, "Sphere", 8.5f},
        {{5, 5, 10}, {0, -1, 0}, "Capsule", 3.0f},  // down onto the upper cap
        {{0, 1, 10}, {1, 0, 0}, "Capsule", 4.5f},   // into the side
        {{10, 0, 0}, {0, 0, 1}, "Turned", 10.0f - 1.41421356f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit)) << c.name;
        EXPECT_EQ(hit.collider->name(), c.name);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        EXPECT_LT(Vector3::Dot(hit.normal, c.direction), 0.0f) << c.name;
    }
}

// The ball rests on the ground, so its underside and the ground's top are both at y = 0, 0.1 m
// below the ray's start. Distance alone could not tell them apart; the name check shows that the
// ball's far side was not reported.
TEST(Queries, RayStartingInsideAColliderDoesNotHitIt) {
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", {0, 0.1f, 0}, 0.1f);
    s.Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ball->transform()->position(), Vector3::down(), hit, 0.6f));
    EXPECT_EQ(hit.collider->name(), "Ground");
    EXPECT_NEAR(hit.distance, 0.1f, 1e-5f);
}

TEST(Queries, LayerMaskLeavesOtherLayersOutAndIgnoreRaycastIsSkippedByDefault) {
    PhysicsScene s;
    // The name has to be set before NameToLayer and GetMask look it up, since an unknown name
    // gives -1 or adds nothing to a mask.
    LayerMask::SetLayerName(8, "Ground");
    GameObject* wall = s.Box("Wall", {0, 0, 3}, {2, 2, 1});
    GameObject* ignored = s.Box("Ignored", {0, 0, 5}, {2, 2, 1});
    ignored->layer = LayerMask::NameToLayer("Ignore Raycast");
    GameObject* ground = s.Box("Ground", {0, 0, 8}, {2, 2, 1});
    ground->layer = LayerMask::NameToLayer("Ground");
    RaycastHit hit;
    // The mask lets the ray through two nearer boxes, at z = 3 and z = 5, to the one at z = 8.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, LayerMask::GetMask({"Ground"})));
    EXPECT_EQ(hit.collider->name(), "Ground");
    // Default layers skip "Ignore Raycast" only.
    wall->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Ground");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.collider->name(), "Ignored");
    // A mask of 0 selects no layer, so nothing can be hit; it does not mean "use the default".
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, 0));
}

TEST(Queries, LayerNames) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(LayerMask::NameToLayer("No Such Layer"), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // Layer numbers become bits here: 0 and 5 give 1 + 32 = 33, and the unknown name adds no bit
    // instead of shifting by -1.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "No Such Layer"}), (1 << 0) | (1 << 5));
    EXPECT_EQ(Physics::DefaultRaycastLayers & Physics::IgnoreRaycastLayer, 0);
}

// Adding the boxes far to near keeps insertion order from passing for distance order. With six
// boxes on the ray and room for four, the query must keep the four nearest, not the first four it
// comes across.
TEST(Queries, BufferedRayCastKeepsTheNearestHitsInOrderWithoutAllocating) {
    PhysicsScene s;
    // Six boxes on the ray, added far to near.
    for (int i = 5; i >= 0; --i) s.Box("Box" + std::to_string(i), {0, 0, 2.0f + 2.0f * i}, {1, 1, 0.5f});
    std::array<RaycastHit, 4> hits;
    const Ray ray({0, 0, 0}, {0, 0, 1});
    Physics::RaycastNonAlloc(ray, hits);  // first use may size internal state
    int count = 0;
    {
        // The counter lives in its own block around the cast alone, so that the strings built by
        // the later checks are not counted.
        test_support::AllocationCounter allocations;
        count = Physics::RaycastNonAlloc(ray, hits.data(), static_cast<int>(hits.size()), 100.0f);
        EXPECT_EQ(allocations.count(), 0);
    }
    ASSERT_EQ(count, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hits[static_cast<size_t>(i)].collider->name(), "Box" + std::to_string(i));
        // Box i is centred at 2 + 2i and is 0.5 deep, so its front face is at 1.75 + 2i: 1.75,
        // 3.75, 5.75 and 7.75 for the four kept.
        EXPECT_NEAR(hits[static_cast<size_t>(i)].distance, 1.75f + 2.0f * i, 1e-5f);
    }
    // Only the faces at 1.75 and 3.75 lie within 4 m, so the count is 2 although the buffer has
    // room for more.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits.data(), 4, 4.0f), 2);
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits.data(), 0), 0);
    // A ray of no length or a negative one, as a target level with the caster gives.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 1.75f}, {0, 0, 1}), hits.data(), 4, 0.0f), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits.data(), 4, -3.0f), 0);
}

TEST(Queries, LineTestFindsTheFirstColliderBetweenTwoPointsOnly) {
    PhysicsScene s;
    s.Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 5, 0}, {4, -5, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "Ground");
    // The line drops 10 m while moving 4 m along x; it reaches y = 0 halfway, at x = 2.
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    // This line stops 0.5 m above the ground. It would hit if the end point were taken only as a
    // direction.
    EXPECT_FALSE(Physics::Linecast({0, 5, 0}, {4, 0.5f, 0}, hit));
    // Equal end points give no direction to normalise, and the answer must be a plain miss.
    EXPECT_FALSE(Physics::Linecast({0, 5, 0}, {0, 5, 0}));
}

TEST(Queries, TriggersAreSkippedUnlessAskedFor) {
    PhysicsScene s;
    // The last argument makes the box a trigger. It stands in front of the wall, so skipping it or
    // not decides which name comes back.
    s.Box("Coin", {0, 0, 3}, {1, 1, 1}, true);
    s.Box("Wall", {0, 0, 6}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->name(), "Coin");
}

// No physics step runs in this test, so each query has to pick up the new pose or the disabled
// state by itself.
TEST(Queries, MovedAndDisabledCollidersAreSeenAtOnce) {
    PhysicsScene s;
    GameObject* chunk = s.world.CreateGameObject("Chunk");
    GameObject* piece = s.Box("Piece", {0, 0, 0}, {2, 1, 2});
    piece->transform()->SetParent(chunk->transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    // Re-placed through its parent, as pooled ground chunks are.
    chunk->transform()->SetPosition({50, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    ASSERT_TRUE(Physics::Raycast({50, 5, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    // Only the collider is disabled; its object stays active, and that alone must take it out of
    // the queries.
    piece->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({50, 5, 0}, Vector3::down(), hit));
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Queries keep what they know between steps and look again only at what changed: each change
// below must be seen by the next query, after steps have run.
TEST(Queries, ChangesBetweenStepsAreSeenByTheNextQuery) {
    PhysicsScene s;
    GameObject* a = s.world.CreateGameObject("A");
    GameObject* b = s.world.CreateGameObject("B");
    b->transform()->SetPosition({0, 0, 100});
    GameObject* piece = s.Box("Piece", {0, 0, 0}, {2, 1, 2});
    piece->transform()->SetParent(a->transform());
    // The step lets the scene settle, so that the changes after it are ones the next query must
    // notice. The later steps in this test serve the same end.
    s.physics.Step(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));

    // Moved to another parent, then that parent moves.
    piece->transform()->SetParent(b->transform(), false);
    s.physics.Step(0.02f);
    // Reparenting with false kept the local position of zero, which put the piece at z = 100 under
    // b. Moving b carries it on to 200, and the old place must then be empty.
    b->transform()->SetPosition({0, 0, 200});
    ASSERT_TRUE(Physics::Raycast({0, 5, 200}, Vector3::down(), hit));
    EXPECT_FALSE(Physics::Raycast({0, 5, 100}, Vector3::down(), hit));

    // The old parent no longer moves it.
    s.physics.Step(0.02f);
    // The piece left this parent earlier, so moving it must neither drag the piece along nor upset
    // what is known of its place.
    a->transform()->SetPosition({0, 0, 50});
    ASSERT_TRUE(Physics::Raycast({0, 5, 200}, Vector3::down(), hit));

    // Its settings: grown, made a trigger, moved to another layer.
    auto* box = piece->GetComponent<BoxCollider>();
    box->size = {2, 4, 2};
    ASSERT_TRUE(Physics::Raycast({0, 5, 200}, Vector3::down(), hit));
    // With a height of 4 the top rises from y = 0.5 to y = 2, leaving 5 - 2 = 3 m for the ray.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
    box->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast({0, 5, 200}, Vector3::down(), hit));
    box->isTrigger = false;
    piece->layer = LayerMask::NameToLayer("Ignore Raycast");
    EXPECT_FALSE(Physics::Raycast({0, 5, 200}, Vector3::down(), hit));
    piece->layer = 0;

    // Disabled, moved while disabled, enabled again.
    box->SetEnabled(false);
    s.physics.Step(0.02f);
    // The parent moves while the collider is out of the queries, so enabling it must read the pose
    // anew; the one last known, at z = 200, would be wrong.
    b->transform()->SetPosition({0, 0, 300});
    EXPECT_FALSE(Physics::Raycast({0, 5, 300}, Vector3::down(), hit));
    box->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 5, 300}, Vector3::down(), hit));
    s.physics.Step(0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 5, 300}, Vector3::down(), hit));

    // Destroyed.
    s.world.Destroy(piece);
    // The checks come after the flush, so they say nothing about a query made between Destroy and
    // FlushDestroyed.
    s.world.FlushDestroyed();
    EXPECT_FALSE(Physics::Raycast({0, 5, 300}, Vector3::down(), hit));
    s.physics.Step(0.02f);
    EXPECT_FALSE(Physics::Raycast({0, 5, 300}, Vector3::down(), hit));
}

// Equally near surfaces: the collider added first answers, however the colliders are stored.
TEST(Queries, EquallyNearHitsGoToTheColliderAddedFirst) {
    PhysicsScene s;
    // The fillers stand from x = 10 to x = 127, clear of the ray along z. They only enlarge the
    // set of colliders, so that the two identical boxes are not the only ones stored.
    for (int i = 0; i < 40; ++i) s.Box("Filler" + std::to_string(i), {i * 3.0f + 10, 0, 0}, {1, 1, 1});
    s.Box("First", {0, 0, 5}, {2, 2, 2});
    s.Box("Second", {0, 0, 5}, {2, 2, 2});
    s.physics.Step(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "First");
}

// A field large enough for a deep tree of bounds: rays along each axis (their other components
// zero) and across find the collider a look at every collider would find, in order.
TEST(Queries, RaysOverALargeFieldFindTheNearestCollidersInOrder) {
    PhysicsScene s;
    constexpr int kSide = 8;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j)
            boxes.push_back(s.Box("Box" + std::to_string(i) + "_" + std::to_string(j),
                                  {i * 3.0f, 0, j * 3.0f}, {1, 1, 1}));
    // Boxes were added with j running fastest, so box (i, j), at x = 3i and z = 3j, has index 8i +
    // j.
    const auto at = [&](int i, int j) { return boxes[static_cast<size_t>(i * kSide + j)]->name; };
    s.physics.Step(0.02f);
    RaycastHit hit;
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            ASSERT_TRUE(Physics::Raycast({i * 3.0f, 10, j * 3.0f}, Vector3::down(), hit)) << i << " " << j;
            EXPECT_EQ(hit.collider->name(), at(i, j));
            EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);
        }
    struct Case {
        Vector3 origin, direction;
        int i, j;
        float distance;
    };
    // The two diagonal directions are not of unit length. From (-3, -3) the corner at (-0.5, -0.5)
    // is 2.5 m off on both axes, so the distance must come out as 2.5 * sqrt(2) metres and not as
    // 2.5 multiples of the direction.
    const Case cases[] = {
        {{-5, 0, 6}, {1, 0, 0}, 0, 2, 4.5f},
        {{30, 0, 6}, {-1, 0, 0}, 7, 2, 8.5f},
        {{9, 0, -4}, {0, 0, 1}, 3, 0, 3.5f},
        {{9, 0, 40}, {0, 0, -1}, 3, 7, 18.5f},
        {{9, -7, 12}, {0, 1, 0}, 3, 4, 6.5f},
        {{-3, 0, -3}, {1, 0, 1}, 0, 0, 2.5f * std::sqrt(2.0f)},
        {{24, 0, -3}, {-1, 0, 1}, 7, 0, 2.5f * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit)) << c.i << " " << c.j;
        EXPECT_EQ(hit.collider->name(), at(c.i, c.j));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
    std::array<RaycastHit, kSide> row;
    // The ray runs along z = 21, the row j = 7, and meets exactly as many boxes as the buffer
    // holds.
    ASSERT_EQ(Physics::RaycastNonAlloc(Ray({-5, 0, 21}, {1, 0, 0}), row), kSide);
    for (int i = 0; i < kSide; ++i) EXPECT_EQ(row[static_cast<size_t>(i)].collider->name(), at(i, 7));
    EXPECT_FALSE(Physics::Raycast({-5, 0, 22.6f}, {1, 0, 0}, hit));  // between two rows
}

// Queries ask the current world; a world gone and another made (maybe in the same memory) is
// asked afresh.
TEST(Queries, QueriesFollowTheCurrentWorld) {
    // Held by pointer so that the world can be destroyed and made again in mid-test.
    auto scene = std::make_unique<PhysicsScene>();
    for (int round = 0; round < 3; ++round) {
        scene->Box("Here", {0, 0, 5}, {2, 2, 2});
        EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
        scene.reset();
        // With no world left, a query must answer with a miss.
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
        scene = std::make_unique<PhysicsScene>();
        // The new world is empty; a hit here would be the box of the destroyed one.
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << round;
        {
            PhysicsScene other;
            other.Box("There", {0, 0, 5}, {2, 2, 2});
            EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
            // Both worlds are alive at this point, and only the choice of current world changes
            // the answer from hit to miss.
            scene->world.MakeCurrent();
            EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
        }
        // Without this call the next round would add its box to one world while the query asked
        // elsewhere.
        scene->world.MakeCurrent();  // a world going away makes itself current on the way
    }
}

// The very same ray asked again and again sees every collider that comes, moves, turns or goes in
// between, with or without steps.
TEST(Queries, TheSameRayAskedAgainSeesWhatCameMovedAndWent) {
    PhysicsScene s;
    s.Box("Far", {40, 0, 40}, {1, 1, 1});
    // Casts the same ray each time and compares the collider's name; a null name stands for an
    // expected miss.
    const auto ask = [&](const char* expected) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 5, 0}, Vector3::down(), hit);
        return found ? hit.collider->name() == expected : expected == nullptr;
    };
    EXPECT_TRUE(ask(nullptr));
    GameObject* box = s.Box("Box", {5, 0, 0}, {1, 1, 1});
    // The ray missed before the box came and must still miss, as the box at x = 5 reaches only to
    // x = 4.5.
    EXPECT_TRUE(ask(nullptr));
    box->transform()->SetPosition({0, 0, 0});
    EXPECT_TRUE(ask("Box"));
    box->transform()->SetPosition({5, 0, 0});
    EXPECT_TRUE(ask(nullptr));
    s.physics.Step(0.02f);
    EXPECT_TRUE(ask(nullptr));
    box->transform()->SetPosition({0, 0, 0});
    EXPECT_TRUE(ask("Box"));
    // A long box turned off the ray and back.
    box->GetComponent<BoxCollider>()->size = Vector3(8, 1, 1);
    s.physics.Step(0.02f);
    // Eight metres long and centred at x = 3, the box covers x = -1 to 7, so it lies under the ray
    // although its centre does not.
    box->transform()->SetPosition({3, 0, 0});
    EXPECT_TRUE(ask("Box"));
    // A quarter turn lays the length along z and leaves x = 2.5 to 3.5, off the ray, with no
    // change of position.
    box->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(ask(nullptr));
    box->transform()->SetRotation(engine::Quaternion::identity());
    s.physics.Step(0.02f);
    EXPECT_TRUE(ask("Box"));
    GameObject* ball = s.world.CreateGameObject("Ball");
    ball->transform()->SetPosition({0, 2, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    // The ball's top is at y = 2.5, above the box's top at 0.5, so it hides the box until it is
    // destroyed.
    EXPECT_TRUE(ask("Ball"));
    s.world.Destroy(ball);
    s.world.FlushDestroyed();
    EXPECT_TRUE(ask("Box"));
    s.world.Destroy(box);
    s.world.FlushDestroyed();
    EXPECT_TRUE(ask(nullptr));
    s.physics.Step(0.02f);
    EXPECT_TRUE(ask(nullptr));
}

}  // namespace
}  // namespace physics_test
