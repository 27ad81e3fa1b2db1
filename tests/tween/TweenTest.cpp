/*
 * Drives tweens through World::Tick and checks the values they write, the callbacks they make and
 * the ways they end: by running out, by Kill, by Complete or along with their target. A tween is
 * created for a target or a getter and setter pair, configured by chained calls, and then advanced
 * by ticks, while its handle reports whether it is still active. Time passes only through the
 * steps given to the world, so expected values can be computed exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Mathf.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class TweenFixture : public ::testing::Test {
  protected:
    // Callers pass at most 1/3 s per frame and split longer spans into several, because a single
    // step is capped.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    Transform& Make(const char* name = "thing") { return *world.CreateGameObject(name)->transform(); }
    World world;
};

}  // namespace

TEST_F(TweenFixture, OutBounceScaleEndsExactlyOnTargetAndCallsBackOnce) {
    Transform& t = Make();
    t.SetLocalScale(Vector3::zero());
    int calls = 0;
    TweenHandle h = Tween::Scale(t, Vector3(1.0f, 1.0f, 1.0f), 0.5f).SetEase(Ease::OutBounce).OnComplete([&] {
        ++calls;
    });
    Frames(10);  // a third of the way, bouncing: some scale, not yet the end
    EXPECT_GT(t.localScale().x, 0.0f);
    EXPECT_LT(t.localScale().x, 1.0f);
    EXPECT_TRUE(h.isActive());
    // 35 frames in all are about 0.58 s, past the duration of 0.5 s. The 30 frames further down
    // show that the callback does not come again.
    Frames(25);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(t.localScale().x, 1.0f);  // exactly, not nearly
    EXPECT_EQ(t.localScale().y, 1.0f);
    EXPECT_EQ(t.localScale().z, 1.0f);
    Frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenFixture, YoyoAlternatesDirectionAndKillFreezesWhereItIs) {
    Transform& t = Make();
    std::vector<int> steps;
    // The callback captures h by reference and reads it during later ticks, when h has been
    // assigned; h therefore has to stay alive as long as the tween can step. A loop count of -1
    // repeats without end.
    TweenHandle h = Tween::LocalMove(t, Vector3(10, 0, 0), 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, LoopType::Yoyo)
                        .OnStepComplete([&] { steps.push_back(h.completedLoops()); });
    Frames(1, 0.25f);
    EXPECT_NEAR(t.localPosition().x, 2.5f, 1e-4f);
    Frames(1, 1.0f / 3.0f);  // capped frames: 0.25 + 1/3 + 1/3 + 1/3 = 1.25 s
    Frames(2, 1.0f / 3.0f);
    EXPECT_EQ(steps, std::vector<int>{1});
    // At 1.25 s the second loop is a quarter done and runs from 10 back to 0, hence 7.5.
    EXPECT_NEAR(t.localPosition().x, 7.5f, 1e-3f);  // on the way back
    Frames(3, 0.25f);                               // 2.0 s: back at the start
    Frames(1, 0.25f);                               // forwards again
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    EXPECT_NEAR(t.localPosition().x, 2.5f, 1e-3f);

    h.Kill();
    const Vector3 frozen = t.localPosition();
    Frames(20);
    EXPECT_EQ(t.localPosition(), frozen);
    EXPECT_FALSE(h.isActive());
}

TEST_F(TweenFixture, LocalRotationTurnsTheShortWayReadBackAsEulerAngles) {
    Transform& t = Make();
    t.SetLocalEulerAngles(Vector3(0, -75, 0));
    Tween::LocalRotate(t, Vector3(0, 75, 0), 1.0f).SetEase(Ease::Linear);
    struct Case {
        float seconds;  // time since the last check
        float yaw;      // read back in [0, 360)
    };
    // The short way from -75 to 75 is 150 degrees through 0. After a quarter the yaw is -75 + 37.5
    // = -37.5, read back as 322.5. The steps add up to 1.05 s, so the last check sees the finished
    // turn.
    const Case cases[] = {{0.25f, 322.5f}, {0.25f, 0.0f}, {0.25f, 37.5f}, {0.3f, 75.0f}};
    for (const Case& c : cases) {
        Frames(1, c.seconds);
        const float y = t.localEulerAngles().y;
        // Comparing by angular difference lets a reading just below 360 match an expected 0.
        EXPECT_NEAR(Mathf::DeltaAngle(y, c.yaw), 0.0f, 0.01f) << "expected " << c.yaw << " got " << y;
        EXPECT_NEAR(Mathf::DeltaAngle(t.localEulerAngles().x, 0.0f), 0.0f, 0.01f);
    }
}

TEST_F(TweenFixture, Beyond360SpinsLiterally) {
    Transform& t = Make();
    Tween::LocalRotate(t, Vector3(0, 720, 0), 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    Frames(1, 0.25f);  // 180 degrees: a shortest turn to 720 (= 0) would not have moved
    EXPECT_NEAR(t.localEulerAngles().y, 180.0f, 0.01f);
}

TEST_F(TweenFixture, KillByTargetWithAndWithoutCompleting) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    int doneA = 0, doneB = 0;
    Tween::LocalMove(a, Vector3(4, 0, 0), 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++doneA; });
    Tween::ScaleY(b, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++doneB; });
    Frames(1, 0.25f);
    EXPECT_TRUE(Tween::IsTweening(a));
    // A plain Kill leaves the value where it is, 4 * 0.25 = 1, and skips the completion callback.
    // Passing true, as for b below, first moves the tween to its end and calls back. Both return
    // the number of tweens ended.
    EXPECT_EQ(Tween::Kill(a), 1);
    EXPECT_EQ(doneA, 0);
    EXPECT_NEAR(a.localPosition().x, 1.0f, 1e-4f);
    // Killing by object reaches the tweens of its transform.
    EXPECT_EQ(Tween::Kill(*b.gameObject(), true), 1);
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(b.localScale(), Vector3(1, 0, 1));
    EXPECT_FALSE(Tween::IsTweening(*b.gameObject()));
    Frames(5);
    EXPECT_NEAR(a.localPosition().x, 1.0f, 1e-4f);
}

TEST_F(TweenFixture, CompletingAYoyoEndsWhereItsLastLoopEnds) {
    Transform& t = Make();
    // A yoyo with two loops finishes back at its start and one with three at the far end, so
    // Complete cannot simply write the target value.
    TweenHandle even = Tween::LocalMove(t, Vector3(3, 0, 0), 1.0f).SetLoops(2, LoopType::Yoyo);
    even.Complete();
    EXPECT_EQ(t.localPosition(), Vector3(0, 0, 0));
    Tween::LocalMove(t, Vector3(3, 0, 0), 1.0f).SetLoops(3, LoopType::Yoyo).Complete();
    EXPECT_EQ(t.localPosition(), Vector3(3, 0, 0));
}

TEST_F(TweenFixture, DestroyedTargetTakesItsTweensAlong) {
    GameObject* go = world.CreateGameObject("doomed");
    int done = 0;
    TweenHandle h = Tween::Move(*go->transform(), Vector3(0, 5, 0), 0.5f).OnComplete([&] { ++done; });
    // This tween writes to a local float and has no tie to the object until SetTarget makes one;
    // only that link lets the object's destruction stop it.
    float value = 0.0f;
    TweenHandle linked =
        Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f).SetTarget(*go);
    Frames(3);
    world.Destroy(go);
    // 60 frames are a full second, twice the duration, so a tween that survived its target would
    // have finished and shown up in done or value.
    Frames(60);
    EXPECT_FALSE(h.isActive());
    EXPECT_FALSE(linked.isActive());
    EXPECT_EQ(done, 0);
    EXPECT_LT(value, 1.0f);
}

TEST_F(TweenFixture, DelayRealTimeAndCurveEase) {
    Transform& t = Make();
    float slow = 0.0f, real = 0.0f;
    world.time().timeScale = 0.5f;
    Tween::To([&] { return slow; }, [&](float v) { slow = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.25f);
    // SetUpdate(true) puts this tween on real time, so the halved time scale does not slow it.
    Tween::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // A designer curve that rises at once and holds: the tween sits at its end value early.
    Tween::LocalMove(t, Vector3(2, 0, 0), 1.0f)
        .SetEase(AnimationCurve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
    Frames(3, 1.0f / 3.0f);  // 1 s of real time, 0.5 s of game time
    EXPECT_NEAR(real, 1.0f, 1e-4f);
    EXPECT_NEAR(slow, 0.25f, 1e-4f);  // 0.5 s of game time less the 0.25 s delay
    // 0.5 s of game time is where the curve's middle key reaches 1, so the object is already at 2
    // halfway through the duration.
    EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-4f);
}

TEST_F(TweenFixture, TweensMadeByACallbackStartNextFrame) {
    Transform& t = Make();
    Tween::LocalMove(t, Vector3(1, 0, 0), 0.1f).OnComplete([&] {
        Tween::LocalMove(t, Vector3(1, 2, 0), 0.1f).SetEase(Ease::Linear);
    });
    // The first move ends in this frame and its callback creates the second. Were that one
    // advanced by the same 0.1 s, y would already be 2.
    Frames(1, 0.1f);
    EXPECT_EQ(t.localPosition(), Vector3(1, 0, 0));
    Frames(1, 0.05f);
    EXPECT_NEAR(t.localPosition().y, 1.0f, 1e-4f);
}

TEST(EaseTest, EveryKindStartsAtZeroEndsAtOneAndParsesByName) {
    // The loop runs from value 0 to InOutBounce, so it reaches every kind only while InOutBounce
    // has the highest value.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
        // Sampling just before the end catches a curve that is far off and only jumps to 1 at t =
        // 1.
        EXPECT_NEAR(Evaluate(e, 0.999f), 1.0f, 0.05f) << EaseName(e);
        Ease parsed = Ease::Linear;
        EXPECT_TRUE(ParseEase(EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    // A failed parse must leave the output alone, so it starts with a value that can be recognised
    // afterwards.
    Ease untouched = Ease::InBack;
    EXPECT_FALSE(ParseEase("Bouncy", untouched));
    EXPECT_EQ(untouched, Ease::InBack);
    EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.5f), 0.5f, 1e-6f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);   // pulls back first
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
}

TEST_F(TweenFixture, AnchoredPositionAndFadeOfUiElements) {
    GameObject* panel = world.CreateGameObject<RectTransform>("panel");
    auto& rt = static_cast<RectTransform&>(*panel->transform());
    rt.SetAnchoredPosition({10, -300});
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    Tween::AnchorPosY(rt, 100.0f, 1.0f).SetEase(Ease::Linear);
    Tween::AnchorPosX(rt, 30.0f, 0.5f).SetEase(Ease::Linear);
    Tween::Fade(*group, 0.0f, 1.0f).SetEase(Ease::Linear);
    Frames(1, 0.25f);
    // After 0.25 s, y is -300 + 0.25 * 400 = -200, while x is halfway through its shorter 0.5 s:
    // 10 + 0.5 * 20 = 20.
    EXPECT_NEAR(rt.anchoredPosition().y, -200.0f, 1e-3f);  // the axes move apart
    EXPECT_NEAR(rt.anchoredPosition().x, 20.0f, 1e-3f);
    EXPECT_NEAR(group->alpha(), 0.75f, 1e-4f);
    Frames(3, 0.25f);
    EXPECT_EQ(rt.anchoredPosition(), Vector2(30, 100));
    EXPECT_EQ(group->alpha(), 0.0f);
    Tween::AnchorPos(rt, {0, 0}, 0.5f);
    // The three earlier tweens have finished and no longer count; the move on both axes is one
    // tween.
    EXPECT_EQ(Tween::Kill(*panel), 1);
}
