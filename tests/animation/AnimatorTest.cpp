/*
 * Checks how animators, controllers, clips and the animated property registry behave when a world
 * is stepped by hand. The fixture puts a Receiver and an Animator on one object; a test gives the
 * animator a controller, advances time with Frames and reads the state info, the received events
 * or x(). Many clips hold x at a value of their own, so x() tells which clip is writing the pose
 * or how far two are blended. Frame lengths are picked so that events and transitions fall inside
 * known frames, and changing one means working out the times again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Notes the game time of every "OnContact" and "OnLoop" event it receives.
class Receiver : public Component {
  public:
    // Animation events find their handler by the registered name. A test can register "OnLoop"
    // again to put its own handler in place of the counter.
    void Awake() override {
        RegisterMethod("OnContact", [this] { contacts.push_back(static_cast<float>(world().time().time)); });
        RegisterMethod("OnLoop", [this] { ++loops; });
    }
    std::vector<float> contacts;
    int loops = 0;
};

// A clip that holds localPosition.x at `x` for `length` seconds.
std::shared_ptr<AnimationClip> HoldX(const std::string& name, float x, float length) {
    auto clip = std::make_shared<AnimationClip>(name);
    // The curve spans 0 to length, which gives the clip its duration although the value never
    // changes. The empty path addresses the object the animator sits on.
    clip->SetCurve("", "Transform", "localPosition.x", AnimationCurve::Constant(0.0f, length, x));
    return clip;
}

class AnimatorFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        go = world.CreateGameObject("batsman");
        receiver = go->AddComponent<Receiver>();
        animator = go->AddComponent<Animator>();
    }
    // The default step is one frame at 60 per second; tests pass a longer dt to cross whole clips
    // in a few frames.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    float x() const { return go->transform()->localPosition().x; }

    World world;
    GameObject* go = nullptr;
    Receiver* receiver = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorFixture, CrossFadeBlendsThePoseAndFiresTheEventAtContactTime) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", HoldX("Idle", 0.0f, 1.0f), true);
    auto swing = HoldX("Swing", 10.0f, 1.2f);
    // 0.251 * 1.2 s = 0.3012 s, which lies between frame 18 (0.3 s) and frame 19 (0.3167 s) of the
    // swing, so the event cannot fall exactly on a frame.
    const float contact = 0.251f * swing->averageDuration();
    swing->AddEvent(contact, "OnContact");
    controller->AddState("Swing", swing);
    animator->SetController(controller);
    Frames(3);

    const double start = world.time().time;
    animator->CrossFade("Swing", 0.1f);  // a tenth of the idle's second
    EXPECT_TRUE(animator->IsInTransition());
    // The fade lasts 0.1 s, six frames. After three the weight is 0.5, and x is half of 0 plus
    // half of 10; three more end the transition.
    Frames(3);
    EXPECT_NEAR(x(), 5.0f, 0.01f);  // halfway through the blend
    Frames(3);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Swing"));
    EXPECT_EQ(x(), 10.0f);
    // Together with the fade the swing has now run 66 frames, 1.1 s of its 1.2 s, so the contact
    // has passed and should have been reported exactly once.
    Frames(60);
    ASSERT_EQ(receiver->contacts.size(), 1u);
    // The first frame at or past the contact time of the swing, which began with the cross-fade.
    const float elapsed = receiver->contacts[0] - static_cast<float>(start);
    EXPECT_GE(elapsed, contact - 1e-4f);
    EXPECT_LT(elapsed, contact + 1.0f / 60.0f);
}

TEST_F(AnimatorFixture, EventsFireOnceWhenJumpedOverEachLoopAndNeverAtSpeedZero) {
    auto controller = std::make_shared<AnimatorController>();
    auto once = HoldX("Once", 0.0f, 1.0f);
    once->AddEvent(0.3f, "OnContact");
    controller->AddState("Once", once);
    auto looping = HoldX("Loop", 0.0f, 0.5f);
    looping->AddEvent(0.0f, "OnLoop");
    controller->AddState("Loop", looping, true);
    animator->SetController(controller);

    Frames(1, 1.0f / 3.0f);  // one long frame straight over 0.3
    EXPECT_EQ(receiver->contacts.size(), 1u);
    // These frames bring the time to about 1.33 s, past the clip's end at 1 s. The state does not
    // loop, so the event at 0.3 must not come a second time.
    Frames(10, 0.1f);
    EXPECT_EQ(receiver->contacts.size(), 1u);

    animator->Play("Loop");
    // Set before any frame has run in "Loop", so the event at time 0 is still due and has to wait
    // until time moves again.
    animator->SetSpeed(0.0f);
    Frames(10, 0.1f);
    EXPECT_EQ(receiver->loops, 0);  // not even the one at the start
    animator->SetSpeed(1.0f);
    Frames(1, 0.25f);  // the start
    Frames(3, 0.25f);  // 1.0 s: two more loop starts passed
    EXPECT_EQ(receiver->loops, 3);
    // The time goes from 1.0 to 1.33 s, between the loop starts at 1.0 and 1.5, so the count must
    // stand still.
    Frames(1, 1.0f / 3.0f);
    EXPECT_EQ(receiver->loops, 3);
    Frames(1, 1.0f / 3.0f);  // 1.67 s: past 1.5
    EXPECT_EQ(receiver->loops, 4);
}

TEST_F(AnimatorFixture, SpeedZeroHoldsThePose) {
    auto controller = std::make_shared<AnimatorController>();
    auto ramp = std::make_shared<AnimationClip>("Ramp");
    ramp->SetCurve("", "Transform", "localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f));
    controller->AddState("Ramp", ramp);
    animator->SetController(controller);
    Frames(1, 0.25f);
    EXPECT_NEAR(x(), 2.5f, 1e-4f);
    animator->SetSpeed(0.0f);
    // At normal speed these 1.25 s would carry the ramp past its end and x to 10. The normalized
    // time is checked as well, since the state's clock has to stop along with the pose.
    Frames(5, 0.25f);
    EXPECT_NEAR(x(), 2.5f, 1e-4f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-4f);
}

TEST_F(AnimatorFixture, OverrideReplacesTheIdleClipByName) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("PlayerIdle", HoldX("PlayerIdle", 1.0f, 1.0f), true);
    auto overrides = std::make_shared<AnimatorOverrideController>(controller);
    animator->SetController(overrides);
    Frames(1);
    EXPECT_EQ(x(), 1.0f);

    auto heavy = HoldX("HeavyBatIdle", 2.0f, 4.0f);
    // The swap reaches the animator without another SetController, and the time already played is
    // kept in seconds.
    overrides->Set("PlayerIdle", heavy);  // while it plays
    Frames(1);
    EXPECT_EQ(x(), 2.0f);
    // The state's length is the replacement's.
    const float played = 2.0f / 60.0f;
    // Two frames are 0.0333 s; over the replacement's 4 s that is 0.0083, where the replaced
    // clip's 1 s would give 0.0333.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, played / 4.0f, 1e-5f);
    EXPECT_EQ(animator->ClipOfState("PlayerIdle"), heavy);
    EXPECT_EQ(overrides->overridesCount(), 1);

    // A null clip takes the override away, so the controller's own clip, with x at 1, plays again.
    overrides->Set("PlayerIdle", nullptr);
    Frames(1);
    EXPECT_EQ(x(), 1.0f);
}

TEST_F(AnimatorFixture, ParameterConditionsMoveTheState) {
    using Mode = AnimatorConditionMode;
    using Kind = AnimatorControllerParameterType;
    // One row for each parameter kind. The setter is a plain function pointer, so the lambdas in
    // the table must not capture anything.
    struct Case {
        const char* what;
        Kind kind;
        Mode mode;
        float threshold;
        void (*set)(Animator&);
    };
    const Case cases[] = {
        {"trigger", Kind::Trigger, Mode::If, 0, [](Animator& a) { a.SetTrigger("p"); }},
        {"bool", Kind::Bool, Mode::If, 0, [](Animator& a) { a.SetBool("p", true); }},
        {"float", Kind::Float, Mode::Greater, 0.5f, [](Animator& a) { a.SetFloat("p", 0.7f); }},
        {"int", Kind::Int, Mode::Equals, 3, [](Animator& a) { a.SetInteger("p", 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto controller = std::make_shared<AnimatorController>();
        controller->AddParameter("p", c.kind);
        controller->AddState("Hidden", HoldX("Hidden", 0.0f, 1.0f), true);
        controller->AddState("Shown", HoldX("Shown", 4.0f, 1.0f), true);
        controller->AddTransition("Hidden", "Shown").AddCondition(c.mode, "p", c.threshold);
        // The same animator goes through the whole table. Each new controller starts it in
        // "Hidden", the state added first, so no row depends on the one before.
        animator->SetController(controller);
        // Two frames with p left alone show that no parameter's starting value meets its condition
        // by itself, for instance that the int does not begin at 3.
        Frames(2);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Hidden"));
        c.set(*animator);
        Frames(1);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Shown"));
        Frames(1);
        EXPECT_EQ(x(), 4.0f);
    }
}

TEST_F(AnimatorFixture, TriggerIsConsumedAndExitTimeWaits) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("distanceMarker", AnimatorControllerParameterType::Trigger);
    controller->AddParameter("speed", AnimatorControllerParameterType::Float);
    controller->AddState("Idle", HoldX("Idle", 0.0f, 1.0f), true);
    controller->AddState("Show", HoldX("Show", 1.0f, 0.5f));
    controller->AddTransition("Idle", "Show")
        .AddCondition(AnimatorConditionMode::If, "distanceMarker")
        .SetDuration(0.1f, true);
    // Back to idle once Show has played through, without any parameter.
    controller->AddTransition("Show", "Idle").SetExitTime(1.0f);
    animator->SetController(controller);

    const auto& params = animator->parameters();
    // Parameters are listed in the order they were added, which the index checks below rely on.
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].name, "distanceMarker");
    EXPECT_EQ(params[0].type, AnimatorControllerParameterType::Trigger);
    EXPECT_EQ(params[1].type, AnimatorControllerParameterType::Float);

    animator->SetTrigger("distanceMarker");
    Frames(1, 0.05f);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo().IsName("Show"));
    // The blend lasts 0.1 s, so one step of 0.05 s was still inside it and two more are sure to
    // end it.
    Frames(2, 0.05f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Show"));
    // Show's time counts from the start of its blend, so it has 0.1 s or more behind it already
    // and these 0.4 s take it to its end.
    Frames(4, 0.1f);  // Show plays through its 0.5 s and leaves for Idle
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    // A trigger that was still set would send Idle to Show again during these frames.
    Frames(5, 0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));  // the trigger was used up
}

// Animators keep pointers to the states they play: a controller that grows while it plays (its
// states move in memory), also from an event handler in the middle of a frame, must still be
// followed, and a handler that takes the controller away stops the animator cleanly.
TEST_F(AnimatorFixture, AControllerThatChangesWhilePlayingIsFollowed) {
    auto controller = std::make_shared<AnimatorController>();
    auto idle = HoldX("Idle", 1.0f, 0.5f);
    idle->AddEvent(0.1f, "OnLoop");
    controller->AddState("Idle", idle);
    controller->AddState("Done", HoldX("Done", 2.0f, 1.0f));
    controller->AddTransition("Idle", "Done").SetExitTime(1.0f);
    animator->SetController(controller);
    // The handler grows the controller: many states, so the list moves, and a new way out of Idle.
    receiver->RegisterMethod("OnLoop", [&] {
        ++receiver->loops;
        // States without a clip are accepted; these exist only to make the list outgrow its memory
        // while the animator is in the middle of an event.
        for (int i = 0; i < 64; ++i) controller->AddState("Filler" + std::to_string(i), nullptr);
        controller->AddParameter("early", AnimatorControllerParameterType::Trigger);
        // The transition names "Early" before that state is added on the next line, so the name
        // has to be resolved later than this call.
        controller->AddTransition("Idle", "Early").AddCondition(AnimatorConditionMode::If, "early");
        controller->AddState("Early", HoldX("Early", 3.0f, 1.0f));
    });
    // The event at 0.1 s has fired by the third frame, at 0.15 s, and Idle does not loop, so the
    // handler runs once. Idle's exit at 0.5 s is still ahead.
    Frames(3, 0.05f);
    EXPECT_EQ(receiver->loops, 1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_EQ(x(), 1.0f);
    animator->SetTrigger("early");
    Frames(1, 0.05f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Early"));
    EXPECT_EQ(x(), 3.0f);

    // Grown from outside, between frames: the exit-time transition of a new state still fires.
    animator->Play("Idle");
    // Replaces the growing handler, since playing Idle again would otherwise add all the filler
    // states and "Early" a second time.
    receiver->RegisterMethod("OnLoop", [] {});
    for (int i = 0; i < 64; ++i) controller->AddState("More" + std::to_string(i), nullptr);
    controller->AddState("Last", HoldX("Last", 4.0f, 1.0f));
    controller->AddTransition("Done", "Last").SetExitTime(0.5f);
    // These are 1.5 s in all: 0.5 s of Idle, 0.5 s of Done, and the rest in Last, which is 1 s
    // long and so still playing at the check.
    Frames(30, 0.05f);  // Idle's 0.5 s, then half of Done's second
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Last"));
    EXPECT_EQ(x(), 4.0f);

    animator->Play("Idle");
    // The controller is taken away from inside the event, while the animator is still working on
    // the frame. Afterwards the state info has to come back with an empty name.
    receiver->RegisterMethod("OnLoop", [&] { animator->SetController(AnimatorControllerPtr()); });
    Frames(3, 0.05f);
    EXPECT_EQ(animator->runtimeAnimatorController(), nullptr);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().name.empty());
}

// Animators look up the names a transition holds when given the controller and when it changes; a
// condition added to a transition kept from before (which changes no version) is tested too.
TEST_F(AnimatorFixture, AConditionAddedToAKeptTransitionIsTested) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("go", AnimatorControllerParameterType::Trigger);
    controller->AddParameter("armed", AnimatorControllerParameterType::Bool);
    controller->AddState("Idle", HoldX("Idle", 1.0f, 1.0f), true);
    controller->AddState("Next", HoldX("Next", 2.0f, 1.0f), true);
    // The reference is used again after frames have run, and no other transition is added in
    // between that could move it.
    AnimatorStateTransition& t = controller->AddTransition("Idle", "Next");
    t.AddCondition(AnimatorConditionMode::If, "go");
    animator->SetController(controller);
    Frames(2);
    t.AddCondition(AnimatorConditionMode::If, "armed");
    animator->SetTrigger("go");
    // All conditions of a transition must hold together, so the trigger alone leaves the animator
    // in Idle.
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    // The trigger is not set again: a trigger is used up only by a transition that fires, so the
    // "go" from before still counts once "armed" is true.
    animator->SetBool("armed", true);
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Next"));
}

// A transition from any state fires from a state with no transitions of its own, and one that may
// not restart its destination leaves it playing.
TEST_F(AnimatorFixture, AnyStateTransitionsFireFromStatesWithoutTheirOwn) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("hit", AnimatorControllerParameterType::Trigger);
    controller->AddState("Idle", HoldX("Idle", 0.0f, 1.0f), true);
    controller->AddState("Hit", HoldX("Hit", 5.0f, 2.0f));
    AnimatorStateTransition& any = controller->AddAnyStateTransition("Hit");
    any.AddCondition(AnimatorConditionMode::If, "hit");
    any.canTransitionToSelf = false;
    animator->SetController(controller);
    Frames(2);
    animator->SetTrigger("hit");
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Hit"));
    EXPECT_EQ(x(), 5.0f);
    // Half a second into the 2 s clip the normalized time is about 0.25. A restart would drop it
    // to nearly zero, while one more frame of play raises it by 1/120, so the comparison below
    // tells the two apart.
    Frames(30);
    const float playedBefore = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    animator->SetTrigger("hit");
    Frames(1);
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, playedBefore);  // not restarted
}

TEST_F(AnimatorFixture, BadNamesAndKindsWarnAndChangeNothing) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("flag", AnimatorControllerParameterType::Bool);
    controller->AddState("Idle", HoldX("Idle", 0.0f, 1.0f), true);
    animator->SetController(controller);
    // Created after the setup, so it collects only what the three bad calls below log.
    ScopedLogCapture log;
    animator->SetFloat("flag", 1.0f);
    animator->SetTrigger("missing");
    animator->Play("Nowhere");
    // The 1.0 is not converted to true; a setter of the wrong kind leaves the parameter as it was.
    EXPECT_FALSE(animator->GetBool("flag"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_TRUE(log.Contains("SetFloat on parameter \"flag\", which is a Bool"));
    EXPECT_TRUE(log.Contains("SetTrigger found no parameter \"missing\""));
    EXPECT_TRUE(log.Contains("Play found no state \"Nowhere\""));
}

TEST_F(AnimatorFixture, DeactivatingReturnsToTheDefaultState) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("on", AnimatorControllerParameterType::Bool);
    controller->AddState("Idle", HoldX("Idle", 0.0f, 1.0f), true);
    controller->AddState("Unlock", HoldX("Unlock", 3.0f, 1.0f));
    animator->SetController(controller);
    animator->SetBool("on", true);
    animator->Play("Unlock");
    Frames(1);
    // Switching the object off drops both the playing state and the parameter values, and the
    // checks follow without a frame in between. Code that wants a certain state on such an object
    // has to set it after activating it.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_FALSE(animator->GetBool("on"));
}

TEST_F(AnimatorFixture, ClipsDriveChildrenRotationAndActivationAndSampleAtATime) {
    GameObject* bat = world.CreateGameObject("Bat", go->transform());
    GameObject* glow = world.CreateGameObject("Glow", bat->transform());
    auto clip = std::make_shared<AnimationClip>("Unlock", 30.0f);
    clip->SetCurve("Bat", "Transform", "localEulerAngles.x", AnimationCurve::Constant(0.0f, 1.0f, 30.0f));
    clip->SetCurve("Bat", "Transform", "localEulerAngles.y", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f));
    // Paths lead from the sampled object down through its children by name. The on/off value is
    // read from a number: 0.25 counts as off and 0.75 as on.
    clip->SetCurve("Bat/Glow", "GameObject", "active", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    // No such component exists, so this curve has nothing to drive; the other curves must still be
    // applied.
    clip->SetCurve("Bat", "NoSuchComponent", "alpha", AnimationCurve::Constant(0.0f, 1.0f, 1.0f));
    EXPECT_EQ(clip->frameRate(), 30.0f);
    EXPECT_EQ(clip->length(), 1.0f);

    // Sampling writes the pose straight to the objects, with no animator playing and no world
    // tick. At 0.25 s the y curve gives 90 * 0.25 = 22.5.
    clip->SampleAnimation(*go, 0.25f);
    EXPECT_NEAR(bat->transform()->localEulerAngles().x, 30.0f, 0.01f);
    EXPECT_NEAR(bat->transform()->localEulerAngles().y, 22.5f, 0.01f);
    EXPECT_FALSE(glow->activeSelf());
    clip->SampleAnimation(*go, 0.75f);
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_NEAR(bat->transform()->localEulerAngles().y, 67.5f, 0.01f);
}

TEST(AnimatedPropertiesTest, ModulesRegisterTheirOwn) {
    // Static, because the registration is not undone at the end of the test and the callbacks must
    // not be left pointing at a dead local.
    static float alpha = 1.0f;
    AnimatedProperties::Register(
        "TestGroup", "alpha",
        [](GameObject&, float& out) {
            out = alpha;
            return true;
        },
        [](GameObject&, float v) { alpha = v; });
    World world;
    GameObject* go = world.CreateGameObject("popup");
    auto clip = std::make_shared<AnimationClip>("Fade");
    clip->SetCurve("", "TestGroup", "alpha", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
    clip->SampleAnimation(*go, 0.5f);
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
    EXPECT_NE(AnimatedProperties::Find("Transform", "localScale.z"), nullptr);
    // A scale has only x, y and z; an unknown property is answered with null and not with an
    // error.
    EXPECT_EQ(AnimatedProperties::Find("Transform", "localScale.w"), nullptr);
}

// A turning clip writes the rotation its angles give at every frame, holds it after its end, and
// writes it back over a turn made from outside while it holds.
TEST_F(AnimatorFixture, RotationFollowsTheCurveAndIsHeldAgainstOutsideTurns) {
    GameObject* bat = world.CreateGameObject("Bat", go->transform());
    auto clip = std::make_shared<AnimationClip>("Swing");
    clip->SetCurve("Bat", "Transform", "localEulerAngles.x", AnimationCurve::Constant(0.0f, 1.0f, 30.0f));
    clip->SetCurve("Bat", "Transform", "localEulerAngles.y", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Swing", clip);
    animator->SetController(controller);
    const auto rotation = [&] { return bat->transform()->localRotation(); };
    // The second 90 is the frame at 1.25 s, past the clip's end, where the last value has to hold.
    for (const float y : {22.5f, 45.0f, 67.5f, 90.0f, 90.0f}) {
        Frames(1, 0.25f);
        const Quaternion want = Quaternion::Euler(Vector3(30.0f, y, 0.0f));
        EXPECT_NEAR(Quaternion::Angle(rotation(), want), 0.0f, 0.01f) << y;
    }
    const Quaternion held = rotation();
    EXPECT_EQ(held, Quaternion::Euler(Vector3(30.0f, 90.0f, 0.0f)));
    // The clip has ended and its value no longer changes, yet the next frame must write it again.
    // An animator that skipped unchanged values would leave the bat turned here.
    bat->transform()->SetLocalRotation(Quaternion::identity());
    Frames(1, 0.25f);
    EXPECT_EQ(rotation(), held);
}

TEST_F(AnimatorFixture, ClipsDriveUiAlphaAndRendererEnabled) {
    GameObject* podium = world.CreateGameObject("Podium", go->transform());
    MeshRenderer* renderer = podium->AddComponent<MeshRenderer>();
    CanvasGroup* group = go->AddComponent<CanvasGroup>();
    auto clip = std::make_shared<AnimationClip>("LevelUp");
    clip->SetCurve("", "CanvasGroup", "alpha", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    // The renderer's switch is driven by a falling number: 0.75 at the first check keeps it on,
    // 0.25 at the second turns it off, while the alpha rises by the same steps.
    clip->SetCurve("Podium", "MeshRenderer", "enabled", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("LevelUp", clip);
    animator->SetController(controller);
    Frames(1, 0.25f);
    EXPECT_NEAR(group->alpha(), 0.25f, 1e-4f);
    EXPECT_TRUE(renderer->enabled());
    Frames(2, 0.25f);
    EXPECT_NEAR(group->alpha(), 0.75f, 1e-4f);
    EXPECT_FALSE(renderer->enabled());
}

TEST(AnimatedPropertiesTest, UiElementsAnswerAsRectTransform) {
    World world;
    // The template argument makes the object's transform a RectTransform, which is what allows the
    // static_cast further down.
    GameObject* panel = world.CreateGameObject<RectTransform>("panel");
    auto clip = std::make_shared<AnimationClip>("Slide");
    clip->SetCurve("", "RectTransform", "anchoredPosition.y",
                   AnimationCurve::Linear(0.0f, -400.0f, 1.0f, 0.0f));
    // Scale is also reachable under the RectTransform name, so a clip for a UI element can use one
    // component name for both curves.
    clip->SetCurve("", "RectTransform", "localScale.y", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    clip->SampleAnimation(*panel, 0.5f);
    const auto& rt = static_cast<const RectTransform&>(*panel->transform());
    EXPECT_NEAR(rt.anchoredPosition().y, -200.0f, 1e-3f);
    EXPECT_NEAR(rt.localScale().y, 0.5f, 1e-5f);
}

TEST(AnimatorControllerTest, BrokenControllersAreNamedWhenGiven) {
    auto controller = std::make_shared<AnimatorController>("Marker");
    controller->AddState("Idle", nullptr);
    // Two faults on purpose: "Shwo" is not among the states, and "distanceMarker" was never added
    // as a parameter. Validate returns how many it found, and the null clip of Idle is not one of
    // them.
    controller->AddTransition("Idle", "Shwo").AddCondition(AnimatorConditionMode::If, "distanceMarker");
    ScopedLogCapture log;
    EXPECT_EQ(controller->Validate(), 2);
    EXPECT_TRUE(
        log.Contains("AnimatorController Marker: transition from \"Idle\" to \"Shwo\", which is no state"));
    EXPECT_TRUE(
        log.Contains("AnimatorController Marker: transition from \"Idle\" tests \"distanceMarker\", which is "
                     "no parameter"));
}
