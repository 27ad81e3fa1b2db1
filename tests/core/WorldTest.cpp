/*
 * Runs small worlds frame by frame and checks what objects, components, sequences, delayed calls
 * and phase hooks do, and in what order. Probes write the name of each callback into a log reached
 * through a global pointer, which the fixture sets before a test and clears after it, and tests
 * compare that log with an exact expected list. Several tests build objects, run one frame to get
 * the Starts out of the way, clear the log, act, tick again and compare. Ticks last a sixtieth of
 * a second, so expected times and counts follow from the number of frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

// Null outside a fixture test, and Note then drops its text. Components take no log of their own,
// so a probe made anywhere, even inside a template's builder, reports to the running test.
std::vector<std::string>* g_log = nullptr;

void Note(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

class Probe : public Component {
  public:
    // Read when a callback runs, not when the probe is made. Outside a build scope AddComponent
    // wakes the probe before the caller can set this, so Awake and OnEnable are then logged under
    // the default "probe".
    std::string id = "probe";
    void Awake() override { Note(id + ".Awake"); }
    void OnEnable() override { Note(id + ".OnEnable"); }
    void Start() override { Note(id + ".Start"); }
    void Update() override { Note(id + ".Update"); }
    void LateUpdate() override { Note(id + ".LateUpdate"); }
    void OnDisable() override { Note(id + ".OnDisable"); }
    void OnDestroy() override { Note(id + ".OnDestroy"); }
};

// Makes another object during its first Update.
class Spawner : public Component {
  public:
    void Update() override {
        if (spawned) return;
        // Set before anything is made, so the component makes one child in its whole life, however
        // many frames run.
        spawned = true;
        Probe* p = world().CreateGameObject("child")->AddComponent<Probe>();
        // The child is already awake here: its Awake and OnEnable went out as "probe", and what
        // follows is logged as "late".
        p->id = "late";
    }
    bool spawned = false;
};

class WorldFixture : public ::testing::Test {
  protected:
    void SetUp() override { g_log = &log; }
    // Runs before the members are destroyed, so callbacks that come from tearing down the world
    // are not written to a log that is about to go.
    void TearDown() override { g_log = nullptr; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
    }
    std::vector<std::string> log;
    // Declared after the log and so destroyed before it. It also outlives the locals of a test
    // body, so callbacks that capture those locals must not run once the body has returned.
    World world;
};

}  // namespace

TEST_F(WorldFixture, LifecycleOrderAndStartOfAnObjectMadeDuringAFrame) {
    world.CreateGameObject("a")->AddComponent<Probe>()->id = "a";
    world.CreateGameObject("spawner")->AddComponent<Spawner>();
    // Added outside a build scope: woken at once; id was set after Awake ran.
    EXPECT_EQ(log, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    log.clear();
    Frames(2);
    // In the first frame the child is made during the Update step: it is woken at once, gets its
    // Start before the LateUpdate step and joins that step, but has no Update yet. In the second
    // frame it runs after "a" in both steps, since it was added later.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "probe.Awake", "probe.OnEnable",
                                             "late.Start", "a.LateUpdate", "late.LateUpdate", "a.Update",
                                             "late.Update", "a.LateUpdate", "late.LateUpdate"}));
}

TEST_F(WorldFixture, TemplatesWakeAfterTheBuilderSetTheFields) {
    // The builder runs with waking held back, so ids set in it are in place when Awake is logged:
    // "built.Awake", not "probe.Awake" as with a plain AddComponent.
    const Template t("thing", [](GameObject& root) {
        root.AddComponent<Probe>()->id = "built";
        GameObject* hidden = root.world().CreateGameObject("hidden", root.transform());
        hidden->AddComponent<Probe>()->id = "hidden";
        // Switched off before the builder ends, so the child is not woken with the rest. Its Awake
        // waits until it is first activated, and then comes together with OnEnable.
        hidden->SetActive(false);
    });
    GameObject* go = world.Instantiate(t, Vector3(1, 2, 3), Quaternion::identity());
    EXPECT_EQ(go->name, "thing");
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"built.Awake", "built.OnEnable"}));
    log.clear();
    go->transform()->Find("hidden")->gameObject()->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(WorldFixture, DestroyIsDeferredAndReferencesGoEmpty) {
    GameObject* parent = world.CreateGameObject("parent");
    Probe* p = parent->AddComponent<Probe>();
    p->id = "p";
    GameObject* child = world.CreateGameObject("child", parent->transform());
    Probe* c = child->AddComponent<Probe>();
    c->id = "c";
    Ref<GameObject> parentRef(parent);
    Ref<Probe> childRef(c);
    // Gets the Starts and first updates over with, so that after the clear the log holds what the
    // destruction causes and nothing else.
    Frames(1);
    log.clear();

    world.Destroy(parent);
    world.Destroy(parent);   // a second call changes nothing
    EXPECT_TRUE(parentRef);  // still there until the end of the frame
    Frames(1);
    EXPECT_FALSE(parentRef);
    // The child was never passed to Destroy: it goes with its parent, and a reference to a
    // component empties just as one to an object does.
    EXPECT_FALSE(childRef);
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_EQ(world.Find("parent"), nullptr);
    // A destroyed object gets no Update in its last frame; children go first.
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(WorldFixture, DeactivationReachesChildrenAndFindSkipsInactive) {
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", parent->transform());
    child->AddComponent<Probe>()->id = "c";
    log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own switch is untouched by the parent's. That is why switching the parent back
    // on is enough to bring the child back, without a call on the child.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(world.Find("child"), nullptr);
    // A lookup by path still reaches an inactive object, unlike one by name. The search by type
    // skips inactive objects too, unless its argument is true.
    EXPECT_EQ(world.FindByPath("parent/child"), child);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Probe>(true), nullptr);
    parent->SetActive(true);
    // Coming back gives OnEnable but no second Awake. No frame is run, so the callbacks come from
    // within SetActive itself and no Start shows up.
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(WorldFixture, ReparentingKeepsOrResetsTheWorldPose) {
    GameObject* a = world.CreateGameObject("a");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* b = world.CreateGameObject("b");
    b->transform()->SetPosition({10, 0, 5});
    b->transform()->SetParent(a->transform());
    EXPECT_EQ(b->transform()->position(), Vector3(10, 0, 5));
    // The child sits 5 along z from its new parent, which is turned 90 degrees about y. Seen in
    // the parent's turned axes that offset is -5 along x, so the world position stays at (10, 0,
    // 5) while the local one changes.
    EXPECT_EQ(b->transform()->localPosition(), Vector3(-5, 0, 0));
    // With false the local numbers are kept and the world pose gives way: local (-5, 0, 0) without
    // a parent is world (-5, 0, 0).
    b->transform()->SetParent(nullptr, false);
    EXPECT_EQ(b->transform()->position(), Vector3(-5, 0, 0));
    EXPECT_EQ(world.FindByPath("b"), b);
}

namespace {
// The world matrix computed afresh from the chain of local poses.
Matrix4x4 WorldFromScratch(const Transform* t) {
    // Recurses to the root and multiplies parent by local on the way back. It reads local values
    // only, never a world matrix kept by a Transform, so it can serve as the yardstick for those.
    const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? WorldFromScratch(t->parent()) * local : local;
}
}  // namespace

// World matrices are kept between reads: every change above an object must still show at once.
TEST_F(WorldFixture, WorldPoseFollowsEveryChangeAboveIt) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b", a->transform());
    GameObject* c = world.CreateGameObject("c", b->transform());
    GameObject* d = world.CreateGameObject("d");
    c->transform()->SetLocalPosition({1, 2, 3});
    // The changes run in this order on the same objects and build on each other: "b" hangs under
    // "a" for the first three, then under "d", then under the object that replaces "d". Moving or
    // dropping an entry alters what the later ones test.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"root moved",
         [&] {
             a->transform()->SetPosition({10, 0, 0});
         }},
        {"middle turned", [&] { b->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
        {"root scaled",
         [&] {
             a->transform()->SetLocalScale({2, 2, 2});
         }},
        {"middle moved to another root", [&] { b->transform()->SetParent(d->transform(), false); }},
        {"new root moved",
         [&] {
             d->transform()->SetPosition({0, 0, -7});
         }},
        {"old root moved (no effect)",
         [&] {
             a->transform()->SetPosition({50, 0, 0});
         }},
        {"new root destroyed, another made",
         [&] {
             // Taken out first, because destroying "d" would take its children along, and "b" and
             // "c" are still needed.
             b->transform()->SetParent(nullptr, false);
             world.Destroy(d);
             // Carries out the destruction now instead of at the end of a frame; this test runs no
             // frames.
             world.FlushDestroyed();
             // The lambdas capture the pointer by reference, so this replaces the destroyed object
             // for the rest of the test.
             d = world.CreateGameObject("d2");
             d->transform()->SetPosition({3, 3, 3});
             b->transform()->SetParent(d->transform(), false);
         }},
        {"object itself moved",
         [&] {
             c->transform()->SetLocalPosition({-1, 0, 0});
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        (void)c->transform()->position();  // read before the change, so a kept matrix exists
        change();
        // Checks the position by way of the parent's fresh matrix, then the whole matrix below, so
        // that both ways of reading the pose are covered after each change.
        EXPECT_EQ(c->transform()->position(),
                  WorldFromScratch(b->transform()).MultiplyPoint3x4(c->transform()->localPosition()));
        const Matrix4x4 kept = c->transform()->localToWorldMatrix();
        const Matrix4x4 fresh = WorldFromScratch(c->transform());
        // Compares exactly, without a tolerance, so the kept matrix has to come from the same
        // multiplications in the same order as the fresh one. The index splits into two: 6 is
        // m[1][2].
        for (int i = 0; i < 16; ++i) EXPECT_EQ(kept.m[i / 4][i % 4], fresh.m[i / 4][i % 4]) << i;
    }
}

namespace {

class Sequencer : public Component {
  public:
    // Holds clock time from WaitTwice but game time from Child. The -1 that Parent adds is no time
    // at all; it marks that Parent went on after its child had ended.
    std::vector<float> stamps;
    Sequence WaitTwice() {
        co_await WaitForSeconds(1.0f);
        stamps.push_back(Time::unscaledTime());
        co_await WaitForSeconds(0.0f);  // ends at the next frame
        stamps.push_back(Time::unscaledTime());
    }
    Sequence Forever() {
        for (;;) {
            // Counts before the wait, so the count is one as soon as the sequence is started and
            // grows by one with each frame it is resumed in.
            ++ticks;
            co_await NextFrame();
        }
    }
    Sequence Parent() {
        co_await Child();
        stamps.push_back(-1.0f);
    }
    Sequence Child() {
        co_await WaitForSeconds(0.5f);
        stamps.push_back(Time::time());
    }
    int ticks = 0;
};

}  // namespace

TEST_F(WorldFixture, SequencesWaitInGameTimeUnderATimeScale) {
    Sequencer* s = world.CreateGameObject("s")->AddComponent<Sequencer>();
    Time::SetTimeScale(0.5f);
    s->StartCoroutine(s->WaitTwice());
    // The first wait ends at frame 120 and the second at frame 121, so 130 leaves some to spare.
    // The stamps are unscaled time, which shows the wait stretched by the time scale.
    Frames(130);
    ASSERT_EQ(s->stamps.size(), 2u);
    // One game second at half speed is two clock seconds: frame 120 at 60 frames per second.
    EXPECT_NEAR(s->stamps[0], 2.0f, 1e-4f);
    EXPECT_NEAR(s->stamps[1], 2.0f + 1.0f / 60.0f, 1e-4f);
}

TEST_F(WorldFixture, SequencesStopOnDeactivationDestructionOrRequest) {
    GameObject* go = world.CreateGameObject("s");
    Sequencer* s = go->AddComponent<Sequencer>();
    SequenceHandle h = s->StartCoroutine(s->Forever());
    EXPECT_EQ(s->ticks, 1);  // runs at once up to its first wait
    Frames(3);
    EXPECT_EQ(s->ticks, 4);
    // Switching off ends the sequence for good. Switching on again does not resume it, so the
    // count stays at 4 and the handle reports that it is not running.
    go->SetActive(false);
    go->SetActive(true);
    Frames(3);
    EXPECT_EQ(s->ticks, 4);
    EXPECT_FALSE(h.isRunning());

    h = s->StartCoroutine(s->Forever());
    // The new sequence has already taken its first step, which makes the count 5. Stopping it
    // keeps the next two frames from adding more.
    s->StopCoroutine(h);
    Frames(2);
    EXPECT_EQ(s->ticks, 5);

    s->StartCoroutine(s->Forever());
    world.Destroy(go);
    Frames(2);
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

TEST_F(WorldFixture, AwaitingAChildSequence) {
    Sequencer* s = world.CreateGameObject("s")->AddComponent<Sequencer>();
    s->StartCoroutine(s->Parent());
    // The child's half second takes 30 frames. Two stamps, the time first and the marker second,
    // show that the parent waited for the child and then carried on.
    Frames(40);
    ASSERT_EQ(s->stamps.size(), 2u);
    EXPECT_NEAR(s->stamps[0], 0.5f, 1e-4f);
    EXPECT_EQ(s->stamps[1], -1.0f);
}

TEST_F(WorldFixture, StartingASequenceOnAnInactiveObjectIsAnError) {
    ScopedLogCapture capture;
    GameObject* go = world.CreateGameObject("sleepy");
    Sequencer* s = go->AddComponent<Sequencer>();
    go->SetActive(false);
    // A refused start gives back a handle that is not valid, and the logged error names the object
    // so that it can be found.
    EXPECT_FALSE(s->StartCoroutine(s->Forever()).valid());
    EXPECT_TRUE(capture.Contains("sleepy"));
}

TEST_F(WorldFixture, DelayedCallsByNameInGameTime) {
    Probe* p = world.CreateGameObject("p")->AddComponent<Probe>();
    std::vector<float> calls;
    p->RegisterMethod("Ring", [&] { calls.push_back(Time::time()); });
    p->Invoke("Ring", 0.5f);
    EXPECT_TRUE(p->IsInvoking("Ring"));
    // 29 frames are about 0.483 s, just short of the delay; the next one reaches 0.5 s and makes
    // the call.
    Frames(29);
    EXPECT_TRUE(calls.empty());
    Frames(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 0.5f, 1e-4f);
    EXPECT_FALSE(p->IsInvoking("Ring"));

    p->Invoke("Ring", 0.1f);
    p->CancelInvoke("Ring");
    Frames(20);
    EXPECT_EQ(calls.size(), 1u);

    ScopedLogCapture capture;
    // The unknown name is reported by Invoke itself, before any frame runs, not when the delay is
    // over.
    p->Invoke("Missing", 0.1f);
    EXPECT_TRUE(capture.Contains("Missing"));
}

TEST_F(WorldFixture, DelayedCallsRunByTimeAndOrderWhateverRecordTheyTake) {
    struct Caller : Component {};
    Caller* p = world.CreateGameObject("p")->AddComponent<Caller>();
    std::vector<std::string> calls;
    // A's call ends before B's, so C, made by A, takes A's record, ahead of B's in the list.
    p->RegisterMethod("A", [&] {
        calls.push_back("A");
        // Made while the due calls are being worked through, with no delay. It must still come
        // after B, which was asked for earlier, whichever record it lands in.
        p->Invoke("C", 0.0f);
    });
    p->RegisterMethod("B", [&] { calls.push_back("B"); });
    p->RegisterMethod("C", [&] { calls.push_back("C"); });
    p->RegisterMethod("ANameLongerThanAStringKeepsInline", [&] { calls.push_back("long"); });
    p->Invoke("A", 0.1f);
    p->Invoke("B", 0.1f);
    Frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C"}));

    // Once a record has held a long name, calling by that name again asks the heap for nothing.
    p->Invoke("ANameLongerThanAStringKeepsInline", 0.1f);
    Frames(10);
    // Makes room in the test's own vector before counting starts, so that its growth is not
    // mistaken for an allocation by the delayed call.
    calls.reserve(16);
    const test_support::AllocationCounter counter;
    p->Invoke("ANameLongerThanAStringKeepsInline", 0.1f);
    Frames(10);
    EXPECT_EQ(counter.count(), 0);
    // A, B and C, then the long name twice: the allocation-free call really ran.
    EXPECT_EQ(calls.size(), 5u);
}

// A phase hook may remove hooks (itself too) and add hooks while its phase runs: the others of the
// phase still run that frame, a removed one does not, and one added runs from then on.
TEST_F(WorldFixture, PhaseHooksMayAddAndRemoveHooksWhileTheirPhaseRuns) {
    std::vector<std::string> ran;
    // Declared ahead of the first hook because that hook's lambda refers to it, while its value
    // comes from a hook added later. The lambda reads both ids when the phase runs, and by then
    // they are set.
    int c = 0;
    const int a = world.AddPhaseHook(FramePhase::Animation, [&] {
        ran.push_back("A");
        world.RemovePhaseHook(a);
        world.RemovePhaseHook(c);
        world.AddPhaseHook(FramePhase::Animation, [&] { ran.push_back("D"); });
    });
    const int b = world.AddPhaseHook(FramePhase::Animation, [&] { ran.push_back("B"); });
    c = world.AddPhaseHook(FramePhase::Animation, [&] { ran.push_back("C"); });
    Frames(1);
    // A removes itself and C and adds D. B is untouched and runs, C is skipped though its turn had
    // not come, and D runs in this same frame, at the end.
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "D"}));
    ran.clear();
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"B", "D"}));
    world.RemovePhaseHook(b);
}

TEST_F(WorldFixture, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    Counter* c = world.CreateGameObject("c")->AddComponent<Counter>();
    Frames(60);  // one second: 50 fixed steps of 0.02 s
    EXPECT_EQ(c->steps, 50);
    Time::SetTimeScale(0.5f);
    Frames(60);
    // One second at half speed is half a game second, or 25 more steps of 0.02 s on top of the 50.
    // Game time stands at 1.0 + 0.5 = 1.5 s.
    EXPECT_EQ(c->steps, 75);
    EXPECT_NEAR(Time::time(), 1.5f, 1e-4f);
}

TEST_F(WorldFixture, DestroyFromOnDestroyRunsTheOtherCallbacksToo) {
    struct Chain : Probe {
        GameObject* next = nullptr;
        void OnDestroy() override {
            Probe::OnDestroy();
            // Asks for another destruction while one is being carried out, so the list of objects
            // to destroy grows as it is worked through.
            if (next) world().Destroy(next);
        }
    };
    GameObject* first = world.CreateGameObject("first");
    Chain* chain = first->AddComponent<Chain>();
    chain->id = "first";
    GameObject* second = world.CreateGameObject("second");
    second->AddComponent<Probe>()->id = "second";
    chain->next = second;
    Frames(1);
    log.clear();
    world.Destroy(first);
    Frames(1);
    // The second object was not yet marked when the frame's steps ran, so it still gets Update and
    // LateUpdate. It is then destroyed at the end of that same frame, after the first, and does
    // not linger until the next.
    EXPECT_EQ(log, (std::vector<std::string>{"second.Update", "second.LateUpdate", "first.OnDisable",
                                             "first.OnDestroy", "second.OnDisable", "second.OnDestroy"}));
    EXPECT_TRUE(world.rootObjects().empty());
}

namespace {
// In its Update, switches the targets it was given: a component off, another on, an object off.
class Switcher : public Component {
  public:
    std::vector<Component*> disable, enable;
    GameObject* deactivate = nullptr;
    bool disableSelf = false;
    // Logs first and switches itself off last, so its own entry and all the other switches are
    // done before it leaves the list being walked.
    void Update() override {
        Note("switcher.Update");
        for (Component* c : disable) c->SetEnabled(false);
        for (Component* c : enable) c->SetEnabled(true);
        if (deactivate) deactivate->SetActive(false);
        if (disableSelf) SetEnabled(false);
    }
};
// Has no per-frame hook of its own; a private override still counts as one.
class Quiet : public Component {};
class PrivateUpdate : public Component {
    void Update() override { Note("private.Update"); }
};
}  // namespace

// The step lists keep the order components were added in while the frame switches them: a later
// component switched off does not run, one switched on runs in the same step, one before the
// switcher waits for the next frame, and the one after a component that turns itself off still runs.
TEST_F(WorldFixture, SwitchingComponentsInAStepKeepsTheOrder) {
    // The order of these calls is the order of the Update step: before, private, switcher, off,
    // on, hidden, after. The expectations below depend on it.
    auto probe = [&](const std::string& id) {
        Probe* p = world.CreateGameObject(id)->AddComponent<Probe>();
        p->id = id;
        return p;
    };
    Probe* before = probe("before");
    world.CreateGameObject("quiet")->AddComponent<Quiet>();
    world.CreateGameObject("private")->AddComponent<PrivateUpdate>();
    auto* switcher = world.CreateGameObject("switcher")->AddComponent<Switcher>();
    Probe* off = probe("off");
    Probe* on = probe("on");
    Probe* hidden = probe("hidden");
    probe("after");
    Frames(1);
    before->SetEnabled(false);
    on->SetEnabled(false);
    switcher->enable = {before, on};
    switcher->disable = {off};
    switcher->deactivate = hidden->gameObject();
    switcher->disableSelf = true;
    log.clear();
    Frames(1);
    auto updates = [&] {
        std::vector<std::string> u;
        // The dot in the suffix matters: "on.LateUpdate" ends in "Update" but not in ".Update", so
        // the late step is left out.
        for (const std::string& s : log)
            if (s.ends_with(".Update")) u.push_back(s);
        return u;
    };
    EXPECT_EQ(updates(),
              (std::vector<std::string>{"private.Update", "switcher.Update", "on.Update", "after.Update"}));
    log.clear();
    Frames(1);
    // Now "before" has its turn again, having been switched on too late in the last frame. The
    // switcher, "off" and "hidden" stay out.
    EXPECT_EQ(updates(),
              (std::vector<std::string>{"before.Update", "private.Update", "on.Update", "after.Update"}));
}

// A component woken and switched off before its first frame waits for its Start, however long,
// and starts at the next Starts point after any way of coming back: also one inside a build scope,
// where nothing is woken.
TEST_F(WorldFixture, AComponentThatMissedItsStartGetsItWhenItComesBack) {
    struct Way {
        const char* name;
        // Each way gets the object, its parent and the probe, and uses what it needs. Whatever
        // "off" does must be undone by "on", or the object would never start.
        std::function<void(GameObject&go, GameObject&holder, Probe&p)> off, on;
    };
    const std::vector<Way> ways = {
        {"itself", [](GameObject& go, GameObject&, Probe&) { go.SetActive(false); },
         [](GameObject& go, GameObject&, Probe&) { go.SetActive(true); }},
        {"its parent", [](GameObject&, GameObject& holder, Probe&) { holder.SetActive(false); },
         [](GameObject&, GameObject& holder, Probe&) { holder.SetActive(true); }},
        {"moved out from under an inactive parent",
         [](GameObject&, GameObject& holder, Probe&) { holder.SetActive(false); },
         [](GameObject& go, GameObject&, Probe&) { go.transform()->SetParent(nullptr); }},
        {"enabled", [](GameObject&, GameObject&, Probe& p) { p.SetEnabled(false); },
         [](GameObject&, GameObject&, Probe& p) { p.SetEnabled(true); }},
        {"in a build scope", [](GameObject& go, GameObject&, Probe&) { go.SetActive(false); },
         [](GameObject& go, GameObject&, Probe&) {
             World::BuildScope scope(go.world());
             go.SetActive(true);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // A fresh world for each way, so no leftover object or pending Start can add to the count.
        // The fixture's own world is not ticked.
        World w;
        GameObject* holder = w.CreateGameObject("holder");
        GameObject* go = w.CreateGameObject("late", holder->transform());
        auto* p = go->AddComponent<Probe>();
        p->id = "late";
        way.off(*go, *holder, *p);
        // The probe was woken when added but went off before any frame, so these frames pass
        // without its Start.
        for (int i = 0; i < 5; ++i) w.Tick(1.0f / 60.0f);
        log.clear();
        way.on(*go, *holder, *p);
        w.Tick(1.0f / 60.0f);
        w.Tick(1.0f / 60.0f);
        const auto starts = std::count(log.begin(), log.end(), std::string("late.Start"));
        EXPECT_EQ(starts, 1);
        // Two updates in two frames: the Start came in the first frame, ahead of that frame's
        // Update, and did not cost the component a frame.
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("late.Update")), 2);
    }
}

// Time's and Input's names read the current world's clock and input, and stop reading a world
// once it is gone.
TEST(CurrentWorld, TimeAndInputFollowTheCurrentWorldAndLetGoOfADestroyedOne) {
    World a;
    auto b = std::make_unique<World>();  // made last: current
    a.time().timeScale = 0.5f;
    b->time().timeScale = 0.25f;
    a.input().QueueKeyDown("a");
    // Called on each world directly, so both hold a pressed key of their own whichever is current.
    // The static names must then pick the right one.
    a.input().BeginFrame();
    b->input().QueueKeyDown("b");
    b->input().BeginFrame();
    EXPECT_EQ(Time::timeScale(), 0.25f);
    EXPECT_TRUE(Input::GetKeyDown("b"));
    a.MakeCurrent();
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_TRUE(Input::GetKeyDown("a"));
    EXPECT_FALSE(Input::GetKeyDown("b"));
    b->MakeCurrent();
    b.reset();
    // Destroying the current world leaves none current, even though another is alive. It has to be
    // chosen with MakeCurrent.
    EXPECT_EQ(World::Current(), nullptr);
    // Reading with no current world must still work; the test asks only that the answer is not the
    // destroyed world's 0.25.
    EXPECT_NE(Time::timeScale(), 0.25f);
    EXPECT_FALSE(Input::GetKeyDown("b"));
    a.MakeCurrent();
    EXPECT_EQ(Time::timeScale(), 0.5f);
}
