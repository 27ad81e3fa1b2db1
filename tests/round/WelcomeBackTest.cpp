// Offline earnings in the real start scene with a fixed clock: paid and saved at the start, told by
// the "Welcome back" popup at the first meter, and nothing for a clock that went backwards.
#include "engine/platform/WallClock.h"
#include "engine/ui/Text.h"
#include "game/ui/UiWelcomeBack.h"
#include "tests/round/RoundFixture.h"

namespace {

// Seconds, as the clock gives them. The tests use only offsets from it, so 2 * 3600 is two hours
// later.
constexpr int64_t kT0 = 1'700'000'000;

class WelcomeBackTest : public RoundFixture {
  protected:
    void SetUp() override {}  // each test builds the scene after writing its save
    // The clock is set through static calls, so it is released here or the fixed time would reach
    // the next test.
    void TearDown() override {
        engine::WallClock::UseNone();
        RoundFixture::TearDown();
    }
    // The order matters: the save and the clock must be in place before the scene is built,
    // because the earnings are worked out as the game starts. A failed ASSERT in here leaves only
    // Start, not the test that called it.
    void Start(int64_t lastSeen, int64_t now) {
        engine::PlayerPrefs::DeleteAll();
        UserModel saved(1);
        saved.offlineLevel = 3;
        saved.lastSeenTime = lastSeen;
        ASSERT_TRUE(SaveGameSystem::SaveGame(saved, "USERMODEL"));
        engine::WallClock::UseFixedStart(now);
        std::string error;
        auto design = LoadDesignData(SIXER_SOURCE_CONTENT_DIR, error);
        ASSERT_TRUE(design) << error;
        rate = design->OfflineCoinsPerMinute(3);
        ASSERT_TRUE(BuildStartScene(world, design, error)) << error;
        gm = GameManager::SharedInstance();
        data = gm->_GameDataManager;
        ASSERT_TRUE(RunUntil(State::METERTAP));
    }
    // Reads the record back from the store, not from the running game, so it shows what was really
    // written. A missing record fails the test and yields a fresh model.
    UserModel Saved() {
        SaveGameSystem::Loaded loaded = SaveGameSystem::ReadSaveGame("USERMODEL");
        EXPECT_TRUE(loaded.record);
        return loaded.record ? *loaded.record : UserModel(1);
    }
    engine::GameObject* Popup() { return world.FindByPath("Canvas/WelcomeBack/Popup"); }
    // Empty when the popup has no such line, so the comparison fails with a readable message.
    std::string Line(const char* name) {
        engine::GameObject* go = world.FindByPath(std::string("Canvas/WelcomeBack/Popup/Panel/") + name);
        return go ? std::string(go->GetComponent<engine::Text>()->text()) : std::string();
    }
    float rate = 0.0f;
};

}  // namespace

TEST_F(WelcomeBackTest, TwoHoursAwayArePaidSavedAndTold) {
    Start(kT0, kT0 + 2 * 3600);
    // Two hours are 120 minutes, and the fraction of a coin is dropped: a rate of 1.52 would give
    // 182.4, paid as 182. The 500 is what the saved model starts with.
    const int expected = static_cast<int>(rate * 120.0f);
    ASSERT_GT(expected, 0);
    EXPECT_EQ(data->userModel.currCoin, 500 + expected);
    const UserModel saved = Saved();
    EXPECT_EQ(saved.currCoin, 500 + expected) << "saved at once";
    EXPECT_GE(saved.lastSeenTime, kT0 + 2 * 3600);
    ASSERT_TRUE(Popup() && Popup()->activeSelf());
    EXPECT_EQ(Line("Away"), "You were away 2 h 00 min");
    EXPECT_EQ(Line("Coins"), "+" + std::to_string(expected) + " coins");
    EXPECT_TRUE(log.Contains("Offline earnings: " + std::to_string(expected) + " coins for 2 h 00 min"));
    // While it is up, a tap on it is no meter tap; its button closes it.
    Run(1.2f);
    Click("Canvas/WelcomeBack/Popup/Panel/OkButton");
    EXPECT_FALSE(Popup()->activeSelf());
    EXPECT_EQ(gm->_CurrentGamePlayState, State::METERTAP);
}

TEST_F(WelcomeBackTest, ALongAbsencePaysTheCapAndSaysSo) {
    Start(kT0, kT0 + 30 * 3600);
    // Only 4 * 60 = 240 of the 1800 minutes are paid, while the text still tells the whole 30
    // hours.
    EXPECT_EQ(data->userModel.currCoin, 500 + static_cast<int>(rate * 4 * 60.0f));
    EXPECT_EQ(Line("Away"), "You were away 30 h 00 min\n(paid for the first 4 h 00 min)");
}

TEST_F(WelcomeBackTest, AClockThatWentBackPaysNothingAndKeepsTheTimeSeen) {
    Start(kT0, kT0 - 3600);
    EXPECT_EQ(data->userModel.currCoin, 500);
    EXPECT_FALSE(Popup()->activeSelf());
    // Had the save taken kT0 - 3600, putting the clock right again would look like an hour away
    // and be paid.
    EXPECT_EQ(Saved().lastSeenTime, kT0) << "setting the clock back and forth again must not pay twice";
    EXPECT_TRUE(log.Contains("the clock is behind the time last seen"));
}
