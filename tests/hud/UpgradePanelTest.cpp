// The upgrade panel: level, price and percentage of the next level, the button's guard, and buying.
#include <fstream>
#include <iterator>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SaveGameSystem.h"
#include "tests/hud/HudFixture.h"

namespace {

using hudtest::HudFixture;

// Reads the panel as the player sees it, through its texts and the state of the button. The
// helpers fetch the value at the time of the call, so they can be compared before and after a
// purchase.
class UpgradePanel : public HudFixture {
  protected:
    HudScreen& screen() { return *hud.hud; }
    std::string Level() { return screen()._Text_Parameter_LowerPanelLevel->text(); }
    std::string Price() { return screen()._Text_Parameter_Currency->text(); }
    std::string Percent() { return screen()._Text_Parameter_LowerPanelPercentage->text(); }
    bool CanBuy() { return screen()._ButtonUpgrade->interactable(); }
    // Tabs are looked up by their path in the scene, so renaming or moving one breaks the lookup;
    // check the result before using it.
    engine::GameObject* Tab(const char* name) {
        return Find(std::string("Canvas/HudScreen/BatSelectionPanel/LowerHud/Tabs/") + name);
    }
};

TEST_F(UpgradePanel, ShowsTheNextLevelsPriceAndPercentage) {
    Build([](UserModel& m) {
        m.strngthLevel = 3;
        m.currCoin = 900;
    });
    screen().UpdateDynamicPanel(ParameterType::STRENGTH);
    // The price belongs to the level being bought, 4, while the level text shows the one already
    // owned, 3.
    const int price = design->GetUpgradeCurrencyForParameter(ParameterType::STRENGTH, 4);
    EXPECT_EQ(Level(), "3");
    EXPECT_EQ(Price(), std::to_string(price));
    EXPECT_EQ(Percent(), "Upgrade 42% higher");  // 42.9, truncated
    // Compared with the design table's price instead of a fixed answer, so the test holds when
    // prices are tuned. A price equal to the wallet still counts as affordable.
    EXPECT_EQ(CanBuy(), price <= 900);
    EXPECT_EQ(screen().mCurrParameterUpgradeValue, price);
}

TEST_F(UpgradePanel, AtTheLastLevelNothingIsForSale) {
    Build([](UserModel& m) { m.strngthLevel = 5; });
    screen().UpdateDynamicPanel(ParameterType::STRENGTH);
    EXPECT_EQ(Level(), "5");
    EXPECT_EQ(Percent(), "Max Level Reached");
    EXPECT_EQ(Price(), "0");
    // The price reads 0 here, which any wallet could pay, so having enough coins cannot be the
    // button's only condition.
    EXPECT_FALSE(CanBuy());
}

TEST_F(UpgradePanel, AParameterWithoutATableIsAtItsMaximum) {
    Build();
    screen().UpdateDynamicPanel(ParameterType::SPEED);
    EXPECT_EQ(Percent(), "Max Level Reached");
    EXPECT_FALSE(CanBuy());
    screen().UpdateDynamicPanel(ParameterType::COUNT);  // not a tab's parameter
    EXPECT_EQ(Level(), "1");
}

TEST_F(UpgradePanel, BuyingRaisesTheLevelSpendsThePriceAndSavesBoth) {
    Build([](UserModel& m) {
        m.strngthLevel = 3;
        m.currCoin = 900;
    });
    screen().UpdateDynamicPanel(ParameterType::STRENGTH);
    // Copied before the press, because the purchase moves the panel on to the price of the next
    // level.
    const int price = screen().mCurrParameterUpgradeValue;
    ASSERT_TRUE(CanBuy());
    screen()._ButtonUpgrade->Press();
    EXPECT_EQ(data->userModel.strngthLevel, 4);
    EXPECT_EQ(data->userModel.currCoin, 900 - price);
    // Read back from storage, not from memory: the press itself has to save, as the test makes no
    // save call of its own.
    const auto saved = SaveGameSystem::LoadGame("USERMODEL");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->strngthLevel, 4);
    EXPECT_EQ(saved->currCoin, 900 - price);
    ASSERT_FALSE(analytics->events.empty());
    // The event carries the level reached, 4, not the level left behind.
    EXPECT_EQ(analytics->events.back().progression01, "Strength 4");
    // The panel moved on to level 5.
    const int next = design->GetUpgradeCurrencyForParameter(ParameterType::STRENGTH, 5);
    EXPECT_EQ(Price(), std::to_string(next));
    EXPECT_EQ(CanBuy(), next <= 900 - price);
}

TEST_F(UpgradePanel, WithoutEnoughCoinsTheButtonIsNotInteractable) {
    Build([](UserModel& m) { m.currCoin = 50; });
    screen().UpdateDynamicPanel(ParameterType::STRENGTH);
    EXPECT_FALSE(CanBuy());
    // Coins earned later free it: the panel follows the wallet.
    data->AddCoinsInModel(1000);
    // No UpdateDynamicPanel call comes in between: adding the coins must refresh the button by
    // itself.
    EXPECT_TRUE(CanBuy());
}

TEST_F(UpgradePanel, TheOfflineUpgradeSendsNoAnalyticsEvent) {
    Build();
    engine::GameObject* tab = Tab("OfflineTab");
    ASSERT_NE(tab, nullptr);
    tab->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(data->_CurrSelctedParameterInUI, ParameterType::OFFLINE);
    // Counted after the tab press, so that only events sent by the upgrade can make a difference.
    const size_t before = analytics->events.size();
    const int coins = data->userModel.currCoin;
    // Calls the button's handler directly. The level and the coins must change as in any other
    // purchase; only the event is missing.
    screen().CbOnUpgradeButtonLicked();
    EXPECT_EQ(data->userModel.offlineLevel, 2);
    EXPECT_LT(data->userModel.currCoin, coins);
    EXPECT_EQ(analytics->events.size(), before);
}

TEST_F(UpgradePanel, ATabShowsItsTextsAndOnlyItsBackground) {
    Build();
    Tab("OfflineTab")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(screen()._LowerDyanamicTextHeading->text(), "OFFLINE");
    for (const LowerButtonInfoContainer& entry : screen()._LowerButtonInfoContainer) {
        // Every entry is checked, not just the chosen one: a background left on from an earlier
        // tab, or an icon still white, fails here.
        const bool selected = entry._ParameterType == ParameterType::OFFLINE;
        EXPECT_EQ(entry._ButtonName->GetComponent<engine::Image>()->enabled(), selected);
        // The icon is taken as the button's first child, so the order of children in the scene
        // matters.
        const engine::Image* icon =
            entry._ButtonName->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
        EXPECT_EQ(icon->color(), selected ? engine::Color::white() : entry._IconColor);
    }
}

}  // namespace
