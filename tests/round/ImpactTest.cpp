// The weight of a hit: a hold, a shake of the drawn camera and a flash, by grade.
#include "tests/round/RoundFixture.h"

#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/camera/CameraShake.h"
#include "game/round/HitImpact.h"

namespace {

// Plays three shots in one world and compares the hold, shake and flash they leave. PlayHit waits
// for the meter, taps once the marker is within the wanted angles, then samples 30 frames after
// the hit. Between shots the test must reach the result popup and collect, so that the meter can
// come back for the next call.
struct Hit {
    double held = 0;  // real seconds at time scale 0 after the hit
    float trauma = 0;
    float flash = 0;
    bool drawnAway = false;  // the drawn camera left its pose while the pose stayed the game's
};

Hit PlayHit(engine::World& world, GameManager* gm, float lo, float hi) {
    const float frame = 1.0f / 60.0f;
    Hit h;
    while (gm->_CurrentGamePlayState != GameManager::GamePlayState::METERTAP) world.Tick(frame);
    for (int i = 0; i < 70; ++i) world.Tick(frame);
    while (!(gm->MarkerAngle() >= lo && gm->MarkerAngle() <= hi)) world.Tick(frame);
    const engine::Vector2 mid(world.input().screenWidth() * 0.5f, world.input().screenHeight() * 0.5f);
    // Press and release are queued on either side of a tick, so they arrive in separate frames.
    world.input().QueuePointerDown(mid, true);
    world.Tick(frame);
    world.input().QueuePointerUp(mid);
    while (gm->_CurrentGamePlayState != GameManager::GamePlayState::BALLHIT) world.Tick(frame);
    auto* impact = world.FindObjectOfType<HitImpact>();
    auto* shake = world.FindObjectOfType<CameraShake>();
    // Trauma and flash are read as soon as BALLHIT is seen, before the sampling frames advance the
    // world.
    h.trauma = shake->trauma();
    h.flash = impact->_Flash->color().a;
    for (int i = 0; i < 30; ++i) {
        // Adds the unscaled frame length, as scaled time stands still here. Four held frames give
        // 4/60, about 0.067 s.
        if (engine::Time::timeScale() == 0.0f) h.held += frame;
        world.Tick(frame);
        const engine::Transform* cam = shake->transform();
        if ((cam->drawPosition() - cam->position()).magnitude() > 1e-3f) h.drawnAway = true;
    }
    return h;
}

TEST_F(RoundFixture, APerfectHitHoldsShakesAndFlashesAGoodOneLessAndAWeakOneNot) {
    const Hit perfect = PlayHit(world, gm, -3, 3);
    ASSERT_TRUE(RunUntil(State::RESULTUI));
    Collect();
    const Hit good = PlayHit(world, gm, 12, 22);
    ASSERT_TRUE(RunUntil(State::RESULTUI));
    Collect();
    const Hit weak = PlayHit(world, gm, 55, 70);

    // Three frames sum to about 0.05, right on the bound, so the leeway absorbs rounding.
    EXPECT_GE(perfect.held, 0.05 - 1e-6);
    EXPECT_LE(perfect.held, 0.08 + 1e-6);
    EXPECT_GT(perfect.trauma, good.trauma);
    EXPECT_GT(perfect.flash, good.flash);
    EXPECT_TRUE(perfect.drawnAway);
    EXPECT_GT(good.held, 0.0);
    EXPECT_LT(good.held, perfect.held);
    EXPECT_GT(good.trauma, 0.0f);
    EXPECT_EQ(weak.held, 0.0);
    EXPECT_EQ(weak.trauma, 0.0f);
    EXPECT_EQ(weak.flash, 0.0f);
    EXPECT_TRUE(log.Contains("Hit-stop "));
}

}  // namespace
