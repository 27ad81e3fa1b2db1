// The sliding panels and the lower button bar: opening, switching and closing the selection panel,
// the panels through a round, the panel headings and the sound toggle.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/hud/HudFixture.h"

namespace {

using hudtest::HudFixture;
using S = GameManager::GamePlayState;

constexpr const char* kBar = "Canvas/HudScreen/BatSelectionPanel/ButtonBar/";
constexpr const char* kLists = "Canvas/HudScreen/BatSelectionPanel/Lists/";

class Panels : public HudFixture {
  protected:
    HudScreen& screen() { return *hud.hud; }
    UiButtonSelection& bar() { return *hud.buttonBar; }
    void Press(const std::string& barButton) {
        Get<engine::Button>(std::string(kBar) + barButton)->Press();
        Seconds(0.5f);  // the slides end
    }
    float Y(const HudScreen::SlidingPanel& p) { return p.slidingPanel->anchoredPosition().y; }
    bool Shown(const char* list) { return Find(std::string(kLists) + list)->activeSelf(); }
    std::string Heading() { return bar()._textPanelHeading->text(); }
    std::string SoundText() { return bar()._textSound->text(); }
};

TEST_F(Panels, TheBarOpensSwitchesAndClosesTheSelectionPanel) {
    Build();
    EXPECT_FALSE(screen().isBatselectionOpen);
    EXPECT_FLOAT_EQ(Y(screen().batSelectionPanel), screen().batSelectionPanel.closeYPosition);
    EXPECT_FLOAT_EQ(screen().batSelectionPanel_New.slidingPanel->localScale().y, 0.0f);

    Press("BatsButton");
    EXPECT_TRUE(screen().isBatselectionOpen);
    EXPECT_TRUE(bar().mIsButtonSlected);
    EXPECT_TRUE(Shown("BatList"));
    EXPECT_FALSE(Shown("BallList"));
    EXPECT_FLOAT_EQ(Y(screen().batSelectionPanel), screen().batSelectionPanel.openYPosition);
    EXPECT_FLOAT_EQ(Y(screen().upperHudPanel), screen().upperHudPanel.closeYPosition);
    EXPECT_FLOAT_EQ(Y(screen().lowerHudPanel), screen().lowerHudPanel.closeYPosition);
    EXPECT_FLOAT_EQ(screen().batSelectionPanel_New.slidingPanel->localScale().y, 1.0f);
    EXPECT_TRUE(screen().obstacleUI->enabled());
    EXPECT_TRUE(player->characterSelectionOpen());

    Press("BallsButton");  // switches without moving
    EXPECT_TRUE(screen().isBatselectionOpen);
    EXPECT_TRUE(Shown("BallList"));
    EXPECT_FALSE(Shown("BatList"));
    const engine::GameObject* balls = Find(std::string(kBar) + "BallsButton");
    EXPECT_FLOAT_EQ(balls->GetComponent<engine::Image>()->color().a, 1.0f);
    EXPECT_FLOAT_EQ(Find(std::string(kBar) + "BatsButton")->GetComponent<engine::Image>()->color().a, 0.0f);

    Press("BallsButton");  // the same button again closes
    EXPECT_FALSE(screen().isBatselectionOpen);
    EXPECT_FALSE(bar().mIsButtonSlected);
    EXPECT_EQ(bar()._CurrSelctedObejct.get(), nullptr);
    EXPECT_FLOAT_EQ(Y(screen().batSelectionPanel), screen().batSelectionPanel.closeYPosition);
    EXPECT_FLOAT_EQ(Y(screen().lowerHudPanel), screen().lowerHudPanel.openYPosition);
    EXPECT_FLOAT_EQ(balls->GetComponent<engine::Image>()->color().a, 0.0f);
    EXPECT_FALSE(player->characterSelectionOpen());
    EXPECT_TRUE(screen().obstacleUI->enabled());  // until the next ForClosePanel
    Enter(S::METERTAP);
    EXPECT_FALSE(screen().obstacleUI->enabled());
}

TEST_F(Panels, AFingerOnTheBarOnASmallScreenOpensTheList) {
    // The closed lists are scaled flat just under the bar; flat elements must not catch the tap.
    world.input().SetScreenSize(540, 960);
    Build();
    const engine::Vector2 at =
        engine::GetRectTransform(Find(std::string(kBar) + "BatsButton"))->screenCenter();
    world.input().QueuePointerDown(at, true);
    Frames(1);
    world.input().QueuePointerUp(at);
    Frames(1);
    EXPECT_TRUE(screen().isBatselectionOpen);
    EXPECT_TRUE(data->userModel.randomSlectedProps.empty());
}

TEST_F(Panels, TheViewAboveTheOpenPanelIsCoveredAndFreedWhenItCloses) {
    Build();
    const engine::Vector2 view{540.0f, 1250.0f};  // above the open panel, over the batsman
    auto overUi = [&] { return world.GetService<engine::UISystem>().Raycast(view) != nullptr; };
    EXPECT_FALSE(overUi());
    Press("BatsButton");
    EXPECT_TRUE(overUi());
    Press("BatsButton");
    EXPECT_TRUE(screen().obstacleUI->enabled());
    EXPECT_FALSE(overUi());  // the meter takes taps again at once
}

TEST_F(Panels, ThePanelsFollowTheRound) {
    Build();
    Enter(S::BallCOME);
    Seconds(0.5f);
    EXPECT_FALSE(screen()._MiddlePanelParent->activeSelf());
    EXPECT_FLOAT_EQ(Y(screen().batSelectionPanel), screen().batSelectionPanel.hideYPosition);

    Enter(S::METERTAP);
    EXPECT_FLOAT_EQ(Y(screen().batSelectionPanel), screen().batSelectionPanel.closeYPosition);  // at once
    EXPECT_TRUE(screen()._MiddlePanelParent->activeSelf());

    Enter(S::ONBOARDING_UI);
    EXPECT_FALSE(screen()._MiddlePanelParent->activeSelf());
    EXPECT_FLOAT_EQ(Y(screen().lowerHudPanel), screen().lowerHudPanel.closeYPosition);
    Enter(S::METERTAP);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Y(screen().lowerHudPanel), screen().lowerHudPanel.openYPosition);
}

// The meter's hint shows only while the meter runs and no list is open; a panel a popup closed at
// once is held closed, so the next bar tap opens it.
TEST_F(Panels, TheHintAndThePanelStateFollowWhatIsShown) {
    Build();
    auto hint = [&] { return screen()._MiddlePanelParent->activeSelf(); };
    Enter(S::METERTAP);
    EXPECT_TRUE(hint());
    Press("BatsButton");
    EXPECT_FALSE(hint());
    Press("BatsButton");
    EXPECT_TRUE(hint());
    Enter(S::LEVEL_UPGRADE);
    EXPECT_FALSE(hint());  // no level-up event comes: the next round shows the HUD all the same

    Enter(S::METERTAP);
    Press("AvatarsButton");
    Enter(S::ONBOARDING_UI);  // the onboarding popup closes the panel at once
    EXPECT_FALSE(screen().isBatselectionOpen);
    Enter(S::METERTAP);
    Press("BatsButton");
    EXPECT_TRUE(screen().isBatselectionOpen);
    EXPECT_FLOAT_EQ(Y(screen().batSelectionPanel), screen().batSelectionPanel.openYPosition);
}

TEST_F(Panels, BatAndBallHeadingsNameTheNextLevel) {
    Build([](UserModel& m) { m.mainLevel = 4; });
    Press("BatsButton");
    EXPECT_EQ(Heading(), "NEW BAT AT LEVEL 5");
    Press("AvatarsButton");
    EXPECT_EQ(Heading(), "CHOOSE YOUR AVATAR");
    Press("SettingsButton");
    EXPECT_EQ(Heading(), "SETTINGS");
    data->userModel.mainLevel = 10;  // the last level
    Press("BallsButton");
    EXPECT_EQ(Heading(), "Select Your Favourite");
    UiButtonObjectContainer none{"", nullptr, nullptr, "x", SlotType::NONE};
    EXPECT_EQ(bar().GteFinalHeadingText(none), "NA");
}

TEST_F(Panels, SoundStartsOnAndTogglesTheStoredSetting) {
    Build();
    EXPECT_EQ(SoundText(), "SOUND ON");
    EXPECT_EQ(bar()._SoundImage->overrideSprite(), engine::Sprite{});
    Press("SettingsButton");
    auto* sound = Get<engine::Button>(std::string(kLists) + "SettingsList/SoundButton");
    sound->Press();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SOUND_ON", -1), 0);
    EXPECT_EQ(SoundText(), "SOUND OFF");
    EXPECT_EQ(bar()._SoundImage->overrideSprite(), bar()._SoundOffSprite);
    sound->Press();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SOUND_ON", -1), 1);
    EXPECT_EQ(SoundText(), "SOUND ON");

    engine::PlayerPrefs::SetInt("SOUND_ON", 7);  // anything but 1 is off
    bar().UpdateSoundSprite();
    EXPECT_EQ(SoundText(), "SOUND OFF");
    sound->Press();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SOUND_ON", -1), 1);
}

}  // namespace
