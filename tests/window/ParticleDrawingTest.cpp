// Particles drawn as camera-facing quads: where the emitter is, in their colour, hidden behind
// nearer surfaces.
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/window/ParticleRenderer.h"
#include "tests/window/DrawTestScene.h"

using namespace engine;
using drawtest::DrawingTest;

// Draws five motionless yellow particles over the test scene and reads single pixels to see where
// they show. The particle renderer runs as an overlay, so one Draw() paints the world and the
// particles. The second half puts the emitter behind the sphere and expects the sphere's colour
// there instead.
TEST_F(DrawingTest, ParticlesFaceTheCameraInTheirColourBehindNearerSurfaces) {
    BuildScene();
    GameObject* emitter = world.CreateGameObject("Sparks");
    auto* ps = emitter->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    // Without speed the five stay on the emitter, so one pixel at its projected position is enough
    // to find them.
    ps->startSpeed = 0.0f;
    ps->startSize = 1.5f;
    ps->startLifetime = 10.0f;
    ps->startColor = Color(1, 1, 0);
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    emitter->transform()->SetPosition({-2.0f, 2.0f, 0.0f});
    ps->Emit(5);

    gl::ParticleRenderer particles;
    std::string error;
    ASSERT_TRUE(particles.Init(error)) << error;
    renderer->AddOverlay([&](const gl::OverlayContext& ctx) {
        particles.Draw(ctx, world.GetService<ParticleSystemManager>().systems());
    });
    Draw();
    EXPECT_EQ(particles.particlesDrawn(), 5);
    const Vector3 at = camera->WorldToScreenPoint(emitter->transform()->position());
    const drawtest::Pixel p = At(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(p.r, 200);
    EXPECT_GT(p.g, 200);
    EXPECT_LT(p.b, 100) << p.r << "," << p.g << "," << p.b;

    // Behind the sphere they are hidden.
    emitter->transform()->SetPosition(sphere->transform()->position() + Vector3(0, 0, 3));
    // Particles in world space do not follow the emitter: the old five have to go, and the new
    // ones be emitted after the move.
    ps->Clear();
    ps->Emit(5);
    Draw();
    const Vector3 behind = camera->WorldToScreenPoint(sphere->transform()->position());
    const drawtest::Pixel q = At(static_cast<int>(behind.x), static_cast<int>(behind.y));
    // Blue decides here, as yellow has none and the white sphere has plenty.
    EXPECT_GT(q.b, 140) << "the sphere stays in front: " << q.r << "," << q.g << "," << q.b;
}
