/*
 * Runs the game's small helpers one at a time, on plain values or in a little world of their own.
 * Components are added to a fresh object, given their settings and then ticked, since much of what
 * they do happens in the frame update. Several helpers keep static state that outlives a test's
 * world: the event lists, the swipe and button callbacks, the preferences and the target frame
 * rate. A test that adds a listener therefore removes it before its locals go away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "game/toolkit/GameUtils.h"
#include "game/toolkit/QVNEvents.h"
#include "game/toolkit/QVNLists.h"
#include "game/toolkit/QVNSfxEvent.h"
#include "game/toolkit/Singletons.h"
#include "game/toolkit/SwipeControl.h"

using namespace engine;
using namespace Quorvane::Tools;

namespace {

struct Ping {
    int value;
};
struct Pong {
    int value;
};

// Keeps each value in order of arrival, so a double delivery shows as a second entry.
struct PingListener : QVNEventListener<Ping> {
    std::vector<int> got;
    void OnQVNEvent(Ping p) override { got.push_back(p.value); }
};

}  // namespace

TEST(EventBus, DeliversToListenersOfTheRecordTypeOnly) {
    PingListener a, b;
    QVNEventManager::TriggerEvent(Pong{1});  // never had a listener: nothing happens
    EventRegister::QVNEventStartListening<Ping>(&a);
    QVNEventManager::AddListener<Ping>(&b);
    QVNEventManager::AddListener<Ping>(&b);  // held once
    QVNEventManager::TriggerEvent(Ping{7});
    QVNEventManager::TriggerEvent(Pong{8});
    // One 7 each: the Pong did not arrive, and b, though added twice, was called once.
    EXPECT_EQ(a.got, std::vector<int>{7});
    EXPECT_EQ(b.got, std::vector<int>{7});
    EXPECT_TRUE(QVNEventManager::SubscriptionExists(typeid(Ping), &a));
    PingListener stranger;
    EXPECT_FALSE(QVNEventManager::SubscriptionExists(typeid(Ping), &stranger));
    // A subscription is the pair of record type and listener, so holding a for Ping says nothing
    // about Pong.
    EXPECT_FALSE(QVNEventManager::SubscriptionExists(typeid(Pong), &a));
    EventRegister::QVNEventStopListening<Ping>(&a);
    QVNEventManager::RemoveListener<Ping>(&b);
    QVNEventManager::TriggerEvent(Ping{9});
    EXPECT_EQ(a.got, std::vector<int>{7});
    // b was added twice and removed once; the 9 must not reach a, whose only subscription is gone.
    EXPECT_FALSE(QVNEventManager::SubscriptionExists(typeid(Ping), &a));
}

namespace {
// Has a handler for both record types but is registered for one, so pings stays 0 unless the bus
// confuses them. A null clip is noted as "-".
struct SfxListener : QVNEventListener<QVNSfxEvent>, QVNEventListener<Ping> {
    std::vector<std::string> clips;
    int pings = 0;
    void OnQVNEvent(QVNSfxEvent e) override { clips.push_back(e.ClipToPlay ? e.ClipToPlay->name() : "-"); }
    void OnQVNEvent(Ping) override { ++pings; }
};
}  // namespace

TEST(EventBus, SoundEffectEventCarriesItsClipToItsListenersOnly) {
    SfxListener l;
    QVNEventManager::AddListener<QVNSfxEvent>(&l);
    QVNSfxEvent::Trigger(AudioClip::Create("coin", 480, 1, 48000));
    QVNEventManager::TriggerEvent(Ping{1});
    QVNSfxEvent::Trigger(nullptr);
    QVNEventManager::RemoveListener<QVNSfxEvent>(&l);
    // Sent after the listener has left: the clip is missing from its list, yet the shared record
    // still takes it.
    QVNSfxEvent::Trigger(AudioClip::Create("late", 480, 1, 48000));
    EXPECT_EQ(l.clips, (std::vector<std::string>{"coin", "-"}));
    EXPECT_EQ(l.pings, 0);  // listening for one record type is not listening for the others
    ASSERT_NE(QVNSfxEvent::e, nullptr);
    EXPECT_EQ(QVNSfxEvent::e->ClipToPlay->name(), "late");  // the shared record holds the last one
}

namespace {
// The two kinds differ in who wins when a second one appears: Keeper keeps the first, Latest hands
// over to the newest.
struct Keeper : PersistentSingleton<Keeper> {};
struct Latest : Singleton<Latest> {};
}  // namespace

TEST(Singletons, PersistentKeepsTheFirstAndCreatesWhenMissing) {
    World world;
    GameObject* first = world.CreateGameObject("first");
    Keeper* k1 = first->AddComponent<Keeper>();
    GameObject* second = world.CreateGameObject("second");
    second->AddComponent<Keeper>();
    // Lets the frame run so that the duplicate wakes and its removal is carried out. The whole
    // object "second" goes, not just its component.
    world.Tick(0.016f);
    EXPECT_EQ(Keeper::Instance(), k1);
    EXPECT_TRUE(first->dontDestroyOnLoad);
    EXPECT_EQ(world.Find("second"), nullptr);

    EXPECT_EQ(world.FindObjectOfType<Latest>(), nullptr);
    // With none in the world, asking for the instance makes one, and the search afterwards finds
    // that same object.
    Latest* made = Latest::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(world.FindObjectOfType<Latest>(), made);
    Latest* later = world.CreateGameObject("later")->AddComponent<Latest>();
    EXPECT_EQ(Latest::Instance(), later);
}

TEST(Shuffles, KeepTheElementsAndSmallListsAlone) {
    // A fixed seed, so a failing round comes out the same on the next run.
    Random::InitState(3);
    std::vector<int> empty, one{5};
    QVNLists::Shuffle(empty);
    QVNLists::Shuffle(one);
    GameUtils::Shuffle(empty);
    GameUtils::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{5});

    for (int round = 0; round < 50; ++round) {
        std::vector<int> v(8);
        std::iota(v.begin(), v.end(), 0);
        QVNLists::Shuffle(v);
        // Checks only that nothing is lost or doubled; this shuffle may leave an element where it
        // was.
        EXPECT_TRUE(
            std::is_permutation(v.begin(), v.end(), std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}.begin()));
        // Filled in order again, so that v[i] == i after the shuffle can only mean an element that
        // did not move.
        std::iota(v.begin(), v.end(), 0);
        GameUtils::Shuffle(v);
        for (int i = 0; i < 8; ++i)
            EXPECT_NE(v[static_cast<size_t>(i)], i) << "the cycle shuffle moves every element";
    }
}

TEST(GameUtils, RangesTextsAndOvers) {
    // A quarter of the way over a span of 60: -30 + 0.25 * 60 = -15.
    EXPECT_FLOAT_EQ(GameUtils::ConvertRange(0.0f, 1.0f, -30.0f, 30.0f, 0.25f), -15.0f);
    // Input outside the source range is carried on, not clamped: -30 + 1.5 * 60 = 60.
    EXPECT_FLOAT_EQ(GameUtils::ConvertRange(0.0f, 1.0f, -30.0f, 30.0f, 1.5f), 60.0f);
    EXPECT_FLOAT_EQ(GameUtils::ConvertRange(-75.0f, 75.0f, -0.2f, 0.2f, 0), 0.0f);
    EXPECT_EQ(GameUtils::GetOverTextByBall(0), "0.0");
    EXPECT_EQ(GameUtils::GetOverTextByBall(6), "1.0");
    // Six balls to an over: 15 = 2 * 6 + 3 gives "2.3", and a full six rolls over to "1.0", never
    // "0.6".
    EXPECT_EQ(GameUtils::GetOverTextByBall(15), "2.3");
    // The same text as for 12 - 5 = 7 balls: one over and one ball.
    EXPECT_EQ(GameUtils::GetOverText(12, 5), "1.1");
    for (int i = 0; i < 200; ++i) {
        // The upper length is exclusive: (1, 2) can only give one letter, and (3, 9) gives three
        // to eight. The letters checked run from 'a' to 'y', so a 'z' would fail.
        const std::string one = GameUtils::generateRandomString(1, 2);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_GE(one[0], 'a');
        EXPECT_LE(one[0], 'y');
        const std::string s = GameUtils::generateRandomString(3, 9);
        EXPECT_GE(s.size(), 3u);
        EXPECT_LT(s.size(), 9u);
    }
    const Color c = GameUtils::GetRandomColor();
    EXPECT_EQ(c.a, 1.0f);
}

TEST(SwipeControl, ClassifiesByLengthAndSlope) {
    World world;
    SwipeControl* s = world.CreateGameObject("swipe")->AddComponent<SwipeControl>();
    using D = SwipeControl::SwipeDirection;
    // The first two rows pin the length limit: 15 is too short, 16 counts. The others test the
    // slope: 20 across and 5 up is sideways, 5 across and 30 up is vertical, and the even diagonal
    // 20, 20 is neither.
    const struct {
        float dx, dy;
        D expected;
    } cases[] = {{0, 15, D::Null},  {0, 16, D::Jump},  {0, -16, D::Duck}, {20, 5, D::Right},
                 {-20, 5, D::Left}, {20, 20, D::Null}, {-5, 30, D::Jump}, {3, -30, D::Duck}};
    for (const auto& c : cases) {
        // The end points are written directly, so the classification is tested without pointer
        // input or a tick.
        s->fInitialX = 100;
        s->fInitialY = 100;
        s->fFinalX = 100 + c.dx;
        s->fFinalY = 100 + c.dy;
        EXPECT_EQ(s->swipeDirection(), c.expected) << c.dx << "," << c.dy;
    }
}

TEST(SwipeControl, APressInTheTopEighthStartsNoGesture) {
    World world;
    world.input().SetScreenSize(1080, 1920);
    world.CreateGameObject("swipe")->AddComponent<SwipeControl>();
    std::vector<SwipeControl::SwipeDirection> seen;
    // Its address names the subscription, so Remove can find it. The callback holds references to
    // locals and OnSwipe is static, so it must be removed before the test returns.
    int key = 0;
    SwipeControl::OnSwipe.Add(&key, [&](SwipeControl::SwipeDirection d) { seen.push_back(d); });
    // Press, move and release each get a frame of their own, as the control reads input once a
    // tick. The list is cleared first, so the result counts the jumps of this one gesture.
    auto swipe = [&](float y0, float y1) {
        seen.clear();
        world.input().QueuePointerDown({500, y0});
        world.Tick(0.016f);
        world.input().QueuePointerMove({500, y1});
        world.Tick(0.016f);
        world.input().QueuePointerUp({500, y1});
        world.Tick(0.016f);
        return std::count(seen.begin(), seen.end(), SwipeControl::SwipeDirection::Jump);
    };
    // Rising 100 pixels is a jump, told once although the gesture lasts three frames.
    EXPECT_EQ(swipe(1000, 1100), 1);
    EXPECT_EQ(swipe(1700, 1800), 0);  // starts above 1920 - 240
    SwipeControl::OnSwipe.Remove(&key);
}

#include "engine/persist/PlayerPrefs.h"
#include "engine/platform/Application.h"
#include "game/toolkit/DeleterPlayerPrefs.h"

TEST(GameUtils, PlatformQueries) {
    EXPECT_EQ(GameUtils::GetAndroidBundleVersionCode(), SIXER_VERSION_CODE);
    // Asks the engine for the expected answer, so the test holds on a machine with or without a
    // network.
    const bool reachable =
        engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    EXPECT_EQ(GameUtils::isConnectedToInternet(), reachable);
}

TEST(DeleterPlayerPrefs, ErasesOnceWhenSet) {
    World world;
    DeleterPlayerPrefs* d = world.CreateGameObject("eraser")->AddComponent<DeleterPlayerPrefs>();
    PlayerPrefs::SetInt("MAX_DISTANCE", 40);
    // A tick with the switch off must leave the preferences alone.
    world.Tick(0.016f);
    EXPECT_TRUE(PlayerPrefs::HasKey("MAX_DISTANCE"));
    d->deletePrefs = true;
    world.Tick(0.016f);
    EXPECT_FALSE(PlayerPrefs::HasKey("MAX_DISTANCE"));
    // The switch clears itself; left on, it would erase again whatever was saved in the next
    // frame.
    EXPECT_FALSE(d->deletePrefs);
}

#include "engine/animation/Animator.h"
#include "engine/ui/UISystem.h"
#include "game/toolkit/FPSScript.h"
#include "game/toolkit/QVNAnimator.h"
#include "game/toolkit/QVNButtons.h"

TEST(QVNAnimator, SetsOnlyParametersOfTheRightKind) {
    World world;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("speed", AnimatorControllerParameterType::Float);
    controller->AddParameter("armed", AnimatorControllerParameterType::Bool);
    Animator* animator = world.CreateGameObject("a")->AddComponent<Animator>();
    animator->SetController(controller);

    QVNAnimator::UpdateAnimatorFloatIfExists(animator, "armed", 3.0f);  // a bool of that name: untouched
    EXPECT_FALSE(animator->GetBool("armed"));
    QVNAnimator::UpdateAnimatorFloatIfExists(animator, "speed", 3.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 3.0f);
    // An empty name matches no parameter and is answered with false.
    EXPECT_FALSE(ExtensionMethods::HasParameterOfType(animator, "", AnimatorControllerParameterType::Float));

    std::vector<std::string> known;
    // The list takes a name only if the kind matches too: "armed" is a bool and goes in, "speed"
    // is a float asked for as a bool and stays out.
    QVNAnimator::AddAnimatorParamaterIfExists(animator, "armed", AnimatorControllerParameterType::Bool,
                                              known);
    QVNAnimator::AddAnimatorParamaterIfExists(animator, "speed", AnimatorControllerParameterType::Bool,
                                              known);
    EXPECT_EQ(known, std::vector<std::string>{"armed"});
    QVNAnimator::UpdateAnimatorBool(animator, "armed", true, known);
    EXPECT_TRUE(animator->GetBool("armed"));
    // The setters that take a list go by the list alone: "speed" exists as a float, but it keeps
    // the 3 set earlier.
    QVNAnimator::UpdateAnimatorFloat(animator, "speed", 9.0f, known);  // not listed
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 3.0f);
}

TEST(QVNButtons, DownUpAndExit) {
    World world;
    QVNButtons* b = world.CreateGameObject("hold")->AddComponent<QVNButtons>();
    std::vector<QVNButtons::ButtonType> seen;
    int key = 0;
    QVNButtons::OnGotActionFromButton.Add(&key, [&](QVNButtons::ButtonType t) { seen.push_back(t); });
    PointerEventData data;
    b->OnPointerDown(data);
    // Leaving the button counts as letting go and sends Up, so a finger sliding off does not leave
    // it held.
    b->OnPointerExit(data);
    b->isContinuous = true;
    b->OnPointerDown(data);  // continuous: no Down, and Pressed needs touch, which nothing enables
    world.Tick(0.016f);
    b->OnPointerUp(data);
    QVNButtons::OnGotActionFromButton.Remove(&key);
    using T = QVNButtons::ButtonType;
    // Down and Up come from the press and exit, the last Up from the release in continuous mode,
    // which sends no Down of its own.
    EXPECT_EQ(seen, (std::vector<T>{T::Down, T::Up, T::Up}));
}

TEST(FPSScript, SetsTheTargetRateAndDrawsOnlyWhenAsked) {
    World world;
    // Starts from another rate, so the 60 read later must have been set by the component.
    Time::SetTargetFrameRate(30);
    FPSScript* fps = world.CreateGameObject("fps")->AddComponent<FPSScript>();
    // 130 frames of 1/60 s are about 2.2 s, time for the shown rate to settle before it is read.
    for (int i = 0; i < 130; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_NEAR(fps->shownFps(), 60.0f, 0.5f);
    UISystem& ui = world.GetService<UISystem>();
    // The GUI pass is run by hand, as the labels are read straight after it.
    ui.RunGUIPass();
    EXPECT_TRUE(ui.guiLabels().empty());
    fps->printFps = true;
    ui.RunGUIPass();
    ASSERT_EQ(ui.guiLabels().size(), 1u);
    EXPECT_EQ(ui.guiLabels()[0].text, "60");
    EXPECT_EQ(ui.guiLabels()[0].position.x, static_cast<float>(Screen::width() - 200));
}

#include "game/toolkit/AutoDestroyParticleSystem.h"

TEST(AutoDestroyParticleSystem, LivesAsLongAsItsEffectAndCanTakeItsParent) {
    World world;
    GameObject* parent = world.CreateGameObject("holder");
    GameObject* fx = world.CreateGameObject("burst", parent->transform());
    ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
    // A looping effect would never end, and the wait below would run to its 200 frames.
    ps->looping = false;
    ps->duration = 0.5f;
    ps->startLifetime = 0.2f;
    AutoDestroyParticleSystem* a = fx->AddComponent<AutoDestroyParticleSystem>();
    a->DestroyParent = true;
    // These turn false once their object is destroyed; the plain pointers would be left dangling
    // and could not be asked.
    Ref<GameObject> parentRef(parent), fxRef(fx);
    int frames = 0;
    while (fxRef && frames < 200) {
        world.Tick(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_FALSE(fxRef);
    EXPECT_FALSE(parentRef);
    // The effect emits for 0.5 s and its last particle lives up to 0.2 s more.
    EXPECT_GT(frames / 60.0f, 0.5f);
    // 0.5 + 0.2 = 0.7 s, plus room for about one frame of 1/60 s in which the end is noticed.
    EXPECT_LE(frames / 60.0f, 0.72f);
}
