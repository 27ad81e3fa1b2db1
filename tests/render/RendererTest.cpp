// Renderers and lights in the world: the drawing list, shadow modes and bounds.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/World.h"

using namespace engine;

// Builds small worlds and checks what the render side reports about them: which renderers
// RenderScene lists, what each shadow mode draws, how bounds follow the transform and the mesh,
// and which light counts as the sun. Each test makes its world current before adding objects. The
// first test takes its scene reference once and reads it again after each change, so the list has
// to stay current without being fetched anew.
TEST(Renderer, EnabledRenderersAreListedAndShadowModesSayWhatIsDrawn) {
    World world;
    world.MakeCurrent();
    GameObject* go = world.CreateGameObject("Wall");
    go->AddComponent<MeshFilter>(Mesh::Box({2, 4, 1}));
    auto* r = go->AddComponent<MeshRenderer>(Material(Color::red()));
    const RenderScene& scene = world.GetService<RenderScene>();
    ASSERT_EQ(scene.renderers().size(), 1u);

    EXPECT_TRUE(r->drawsSurface());
    EXPECT_TRUE(r->castsShadows());
    r->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
    EXPECT_FALSE(r->drawsSurface());
    EXPECT_TRUE(r->castsShadows());
    r->shadowCastingMode = ShadowCastingMode::Off;
    EXPECT_TRUE(r->drawsSurface());
    EXPECT_FALSE(r->castsShadows());

    // Disabling the component and deactivating its object are separate switches, and either one
    // alone takes the renderer off the list.
    r->SetEnabled(false);
    EXPECT_TRUE(scene.renderers().empty());
    r->SetEnabled(true);
    go->SetActive(false);
    EXPECT_TRUE(scene.renderers().empty());
    go->SetActive(true);
    EXPECT_EQ(scene.renderers().size(), 1u);
    world.Destroy(go);
    world.FlushDestroyed();
    EXPECT_TRUE(scene.renderers().empty());
}

TEST(Renderer, BoundsFollowTheTransformAndTheMesh) {
    World world;
    world.MakeCurrent();
    GameObject* go = world.CreateGameObject("Post");
    auto* filter = go->AddComponent<MeshFilter>(Mesh::Box({1, 2, 1}));
    auto* r = go->AddComponent<MeshRenderer>();
    go->transform()->SetPosition({5, 1, 0});
    go->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    const Bounds b = r->bounds();
    EXPECT_EQ(b.center, Vector3(5, 1, 0));
    // The 1 x 2 x 1 box turned 90 degrees about z swaps its x and y sizes.
    EXPECT_EQ(b.size(), Vector3(2, 1, 1));
    // The renderer reads its mesh through the filter, so clearing the filter's pointer shows at
    // once, and the bounds shrink to zero size.
    filter->mesh.reset();
    EXPECT_EQ(r->mesh(), nullptr);
    EXPECT_EQ(r->bounds().size(), Vector3::zero());
    // A renderer without materials still has one to recolour.
    r->SetColor(Color::blue());
    ASSERT_EQ(r->materials.size(), 1u);
    EXPECT_EQ(r->materials[0].color, Color::blue());
}

TEST(Light, TheSunShinesAlongItsForwardAxis) {
    World world;
    world.MakeCurrent();
    EXPECT_EQ(Light::sun(), nullptr);
    auto* sun = world.CreateGameObject("Sun")->AddComponent<Light>();
    sun->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    EXPECT_EQ(Light::sun(), sun);
    EXPECT_EQ(sun->direction(), Vector3::down());
}
