// What the game sends to analytics, and when.
#include <gtest/gtest.h>

#include <memory>

#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/analytics/AnalyticsManager.h"

namespace {

// Gives each test a new world with one AnalyticsManager and a client that records the events it
// gets. The client is set before the manager is created, so the manager meets it from the start.
class AnalyticsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Analytics::SetClient(client);
        manager = world.CreateGameObject("Analytics")->AddComponent<AnalyticsManager>();
    }
    // The client is global, so it is taken away again and a later test cannot write into this
    // one's list.
    void TearDown() override { engine::Analytics::SetClient(nullptr); }
    void RunSeconds(float seconds) {
        // Adding a half rounds to the nearest frame: 2.9 s gives 174 ticks even when the product
        // falls just below.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) world.Tick(1.0f / 60.0f);
    }
    // The list must not be empty, so the tests check its size before they call this.
    const engine::ProgressionEvent& Last() const { return client->events.back(); }

    std::shared_ptr<engine::RecordingAnalyticsClient> client =
        std::make_shared<engine::RecordingAnalyticsClient>();
    engine::World world;
    // Owned by the world, and no longer valid once its object is destroyed.
    AnalyticsManager* manager = nullptr;
};

}  // namespace

TEST_F(AnalyticsFixture, EveryEventWithItsStatusAndTexts) {
    struct Case {
        // Lambdas that capture nothing convert to a plain function pointer, so the manager is
        // passed in as an argument.
        void (*send)(AnalyticsManager&);
        engine::ProgressionStatus status;
        const char* first;
        const char* second;
    };
    using S = engine::ProgressionStatus;
    // Texts are compared letter by letter, the spelling of PerfecShotHit included. An empty second
    // text means the event has one level only.
    const Case cases[] = {
        {[](AnalyticsManager& m) { m.UnlockLevel(4); }, S::Start, "Level 4", ""},
        {[](AnalyticsManager& m) { m.SetProgress(2, 3); }, S::Complete, "Level 2", "Star 3"},
        {[](AnalyticsManager& m) { m.StrengthUpgrade(5); }, S::Complete, "Strength 5", ""},
        {[](AnalyticsManager& m) { m.SpeedUpgrade(2); }, S::Complete, "Speed 2", ""},
        {[](AnalyticsManager& m) { m.BounceUpgrade(9); }, S::Complete, "Bounce 9", ""},
        {[](AnalyticsManager& m) { m.DistanceCovered(137); }, S::Complete, "Distance 137", ""},
        {[](AnalyticsManager& m) { m.PerfecShotHit(1); }, S::Complete, "PerfecShotHit 1", ""},
        {[](AnalyticsManager& m) { m.NormalShotHit(1); }, S::Complete, "NormalShot 1", ""},
    };
    for (const Case& c : cases) {
        const size_t before = client->events.size();
        c.send(*manager);
        // Stops the test when no event or more than one was added, since Last would then read the
        // wrong one.
        ASSERT_EQ(client->events.size(), before + 1) << c.first;
        EXPECT_EQ(Last().status, c.status) << c.first;
        EXPECT_EQ(Last().progression01, c.first);
        EXPECT_EQ(Last().progression02, c.second);
    }
    // Sent before the client was initialised.
    EXPECT_EQ(client->initializeCount, 0);
}

TEST_F(AnalyticsFixture, StrengthAndSpeedUpgradesAlsoLog) {
    engine::ScopedLogCapture log;
    manager->StrengthUpgrade(5);
    manager->SpeedUpgrade(3);
    manager->BounceUpgrade(2);
    // Three calls give two lines because BounceUpgrade sends its event without logging.
    ASSERT_EQ(log.sink().lines.size(), 2u);
    EXPECT_EQ(log.sink().lines[0].text, "analytics StrengthUpgrade5");
    EXPECT_EQ(log.sink().lines[1].text, "analytics SpeedUpgrade3");
}

TEST_F(AnalyticsFixture, TheClientStartsAfterThreeSecondsAndOnlyThenIsTheBatSent) {
    // The two runs lie on either side of the three-second start: 174 frames end before it, and 12
    // more reach 3.1 s.
    RunSeconds(2.9f);
    EXPECT_EQ(client->initializeCount, 0);
    // This early call is dropped, not kept for later: after the start the list holds one event,
    // from the second call.
    manager->MostSelectedBat("Banana");
    EXPECT_TRUE(client->events.empty());
    RunSeconds(0.2f);
    EXPECT_EQ(client->initializeCount, 1);
    manager->MostSelectedBat("Banana");
    ASSERT_EQ(client->events.size(), 1u);
    EXPECT_EQ(Last().progression01, "MostSelectedBatID Banana");
    EXPECT_EQ(Last().status, engine::ProgressionStatus::Complete);
    // Far past the start, the count must still be 1, so the start does not repeat.
    RunSeconds(5.0f);
    EXPECT_EQ(client->initializeCount, 1);
}

TEST_F(AnalyticsFixture, InstanceFindsTheComponentAgainAfterItWasDestroyed) {
    EXPECT_EQ(AnalyticsManager::Instance(), manager);
    world.Destroy(manager->gameObject());
    // The destruction is carried out here, so Instance must no longer return the old pointer.
    world.FlushDestroyed();
    EXPECT_EQ(AnalyticsManager::Instance(), nullptr);
    AnalyticsManager* again = world.CreateGameObject("Analytics 2")->AddComponent<AnalyticsManager>();
    EXPECT_EQ(AnalyticsManager::Instance(), again);
}
