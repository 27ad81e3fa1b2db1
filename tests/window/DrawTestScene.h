/*
 * Renders a World into an offscreen target and reads the pixels back for tests to check. SetUp
 * opens the window first because the renderer and the target need its GL context. A test then
 * calls BuildScene, changes the world as it likes, calls Draw and samples with At. Each Draw
 * refills the shared pixel buffer, so At sees the latest frame and has nothing to read before the
 * first one.
 */
#pragma once
// A hidden window with a GL context, and the small scene the drawing tests look at: a green ground
// box, a white sphere, a camera and the sun. Tests skip when no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/PngFile.h"
#include "engine/window/RenderTarget.h"
#include "engine/window/Window.h"
#include "engine/window/WorldRenderer.h"

namespace drawtest {

inline constexpr int kWidth = 540, kHeight = 960;
inline const engine::Color kGround = engine::Color::FromBytes(60, 170, 60);

// A UI element of `size` at `pos` in its parent.
inline engine::RectTransform* Element(engine::World& world, const char* name, engine::Transform* parent,
                                      engine::Vector2 pos, engine::Vector2 size) {
    engine::GameObject* go = world.CreateGameObject<engine::RectTransform>(name, parent);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// Channels are ints so that failure messages print them as numbers; a uint8_t would be streamed as
// a character.
struct Pixel {
    int r, g, b, a;
};

class DrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        engine::WindowSettings s;
        s.hidden = true;
        s.vsync = false;
        s.width = kWidth;
        s.height = kHeight;
        // The skip returns from SetUp at once, and the test body does not run, so nothing below is
        // reached without a context.
        if (!window.Open(s, error)) GTEST_SKIP() << "no GL context: " << error;
        renderer = std::make_unique<engine::gl::WorldRenderer>();
        ASSERT_TRUE(renderer->Init(error)) << error;
        ASSERT_TRUE(target.Resize(kWidth, kHeight));
        world.MakeCurrent();
        // The world's screen matches the target in size, so points from WorldToScreenPoint can be
        // passed to At unchanged.
        world.input().SetScreenSize(kWidth, kHeight);
    }
    // This also runs after a skipped SetUp, when the renderer is still null and reset does
    // nothing. Otherwise the renderer goes while the window is still open.
    void TearDown() override { renderer.reset(); }

    void BuildScene() {
        using namespace engine;
        GameObject* camObject = world.CreateGameObject("Main Camera");
        camObject->tag = "MainCamera";
        camera = camObject->AddComponent<Camera>();
        camera->farClipPlane = 300.0f;
        camObject->transform()->SetPosition({0, 3, -8});
        camObject->transform()->SetRotation(Quaternion::Euler(12, 0, 0));

        GameObject* sun = world.CreateGameObject("Sun");
        sun->AddComponent<Light>();
        sun->transform()->SetRotation(Quaternion::Euler(50, 30, 0));

        ground = world.CreateGameObject("Ground");
        ground->AddComponent<MeshFilter>(Mesh::Box({60, 1, 200}));
        ground->AddComponent<MeshRenderer>(Material(kGround));
        // Lowering the box by half its height of 1 puts its top face at y = 0.
        ground->transform()->SetPosition({0, -0.5f, 60});

        sphere = world.CreateGameObject("Ball");
        sphere->AddComponent<MeshFilter>(Mesh::Sphere(1.0f));
        sphere->AddComponent<MeshRenderer>(Material(Color::white()));
        sphere->transform()->SetPosition({1.5f, 1.0f, 2.0f});
    }

    void Draw() {
        target.Bind();
        renderer->Draw(world, kWidth, kHeight);
        target.ReadPixels(pixels);
        // SIXER_DRAW_TEST_OUT=dir keeps every drawn frame as a PNG, to look at.
        if (const char* dir = std::getenv("SIXER_DRAW_TEST_OUT")) {
            // The counter starts at 0 in each test, as every test gets a new fixture object, so
            // two draws end in -1.png and -2.png.
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string error;
            engine::WritePng(std::string(dir) + "/" + info->name() + "-" + std::to_string(++drawn) + ".png",
                             kWidth, kHeight, pixels, error);
        }
    }
    // Screen pixels, origin bottom-left.
    Pixel At(int x, int y) const {
        // Rows are stored from the top down, so y is flipped: At(0, 0) reads row 959, at byte 959
        // * 540 * 4. x must lie in 0 to 539 and y in 0 to 959.
        const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    // Declared before the renderer and the target, so it is destroyed after both.
    engine::Window window;
    std::unique_ptr<engine::gl::WorldRenderer> renderer;
    engine::gl::RenderTarget target;
    engine::World world;
    // This pointer and the two below stay null until BuildScene sets them.
    engine::Camera* camera = nullptr;
    engine::GameObject* ground = nullptr;
    engine::GameObject* sphere = nullptr;
    std::vector<uint8_t> pixels;
    int drawn = 0;
};

}  // namespace drawtest
