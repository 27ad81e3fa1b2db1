// The batsman starts his swing so that the clip's contact frame meets the arriving ball.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/scene/World.h"
#include "game/round/GameManager.h"
#include "game/round/PlayerScript.h"
#include "tests/support/game/RoundControllerFixture.h"

namespace {

// Sets up a batsman with an idle state and two swings of different length, 1.2 s and 1.0 s, so a
// start time worked out from the wrong clip misses its expected value.
class SwingTimingTest : public RoundControllerFixture {
  protected:
    void SetUp() override {
        RoundControllerFixture::SetUp();
        auto normal = std::make_shared<engine::AnimationClip>("Normal");
        normal->SetLength(1.2f);
        auto perfect = std::make_shared<engine::AnimationClip>("Perfect");
        perfect->SetLength(1.0f);
        auto controller = std::make_shared<engine::AnimatorController>("Batsman");
        controller->AddState("Idle", nullptr, true);
        controller->AddState("NormalShot", normal);
        controller->AddState("PerfectShot", perfect);

        engine::GameObject* go = world.CreateGameObject("Batsman");
        // The object stays inactive until the controller, clips and state names are set, so
        // whatever runs on activation finds them in place.
        go->SetActive(false);
        animator = go->AddComponent<engine::Animator>();
        animator->SetController(engine::AnimatorControllerPtr(controller));
        player = go->AddComponent<PlayerScript>();
        player->_NormalClip = normal;
        player->_PerfectClip = perfect;
        player->ANIM_NORMAL_STATE = "NormalShot";
        player->ANIM_PERFECT_STATE = "PerfectShot";
        go->SetActive(true);
    }

    // Seconds until the swing's cross-fade begins.
    float SwingStart(float travel) {
        player->OnBallVelocityLaunch(travel);
        const double start = world.time().time;
        for (int i = 0; i < 500; ++i) {
            world.Tick(0.01f);
            const auto next = animator->GetNextAnimatorStateInfo();
            // The swing has begun once a next state is named. The second check catches a fade that
            // has already finished within the tick, when there is no next state but the current
            // one is no longer Idle.
            if (!next.name.empty() || !animator->GetCurrentAnimatorStateInfo().IsName("Idle"))
                return static_cast<float>(world.time().time - start);
        }
        // No swing within 500 ticks, or 5 s. The value is negative so that it can't match an
        // expected start.
        return -1.0f;
    }

    engine::Animator* animator = nullptr;
    PlayerScript* player = nullptr;
};

TEST_F(SwingTimingTest, TheNormalSwingStartsItsContactTimeBeforeTheBallArrives) {
    gm->_IsPerfectShot = false;
    EXPECT_NEAR(GameManager::GetAnimationTime(*player->_NormalClip, 0.251f), 0.251f * 1.2f, 1e-5f);
    // Contact comes 0.251 of the way through 1.2 s, which is about 0.30 s, so the swing for a 2 s
    // delivery starts near 1.70 s. The tolerance allows for two ticks of 0.01 s.
    EXPECT_NEAR(SwingStart(2.0f), 2.0f - 0.251f * 1.2f, 0.021f);
    EXPECT_EQ(animator->GetNextAnimatorStateInfo().name, "NormalShot");
}

TEST_F(SwingTimingTest, APerfectTapUsesThePerfectSwing) {
    gm->_IsPerfectShot = true;
    // Contact at 0.439 of a 1 s clip puts the start near 1.56 s.
    EXPECT_NEAR(SwingStart(2.0f), 2.0f - 0.439f * 1.0f, 0.021f);
    EXPECT_EQ(animator->GetNextAnimatorStateInfo().name, "PerfectShot");
    EXPECT_EQ(player->GetHitPoint(), player->_PerfectBallHitPoint.get());
}

TEST_F(SwingTimingTest, ABallFasterThanTheSwingStartsItNextFrame) {
    gm->_IsPerfectShot = false;
    // The swing needs about 0.30 s before contact but the ball arrives in 0.1 s, so the wait would
    // be negative. The swing then starts on the first tick.
    EXPECT_NEAR(SwingStart(0.1f), 0.01f, 1e-4f);
    EXPECT_FLOAT_EQ(GameManager::GetAnimationTime(*player->_NormalClip, 1.7f), 1.2f);  // clamped
}

}  // namespace
