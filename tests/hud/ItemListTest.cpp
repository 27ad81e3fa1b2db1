// The item lists: locked, buyable, owned and equipped cells, the random cell, the scroll to the
// equipped item, and the bat that unlocks on a level-up.
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SaveGameSystem.h"
#include "game/ui/BatItem.h"
#include "game/ui/UiLvelUpgrade.h"
#include "tests/hud/HudFixture.h"

namespace {

using hudtest::HudFixture;
using S = GameManager::GamePlayState;

constexpr const char* kBar = "Canvas/HudScreen/BatSelectionPanel/ButtonBar/";
constexpr const char* kLists = "Canvas/HudScreen/BatSelectionPanel/Lists/";

class ItemList : public HudFixture {
  protected:
    BatItem* Cell(const char* list, int index) {
        return Get<BatItem>(std::string(kLists) + list + "/Viewport/Grid/Item" + std::to_string(index));
    }
    BatItem* RandomCell(const char* list) {
        return Get<BatItem>(std::string(kLists) + list + "/Viewport/Grid/RandomCell");
    }
    void Press(const std::string& barButton) {
        Get<engine::Button>(std::string(kBar) + barButton)->Press();
        Frames(3);
    }
    static std::string Label(const BatItem* cell) { return cell->levelIndexText->text(); }
};

TEST_F(ItemList, BatsAboveThePlayersLevelAreLocked) {
    Build([](UserModel& m) { m.mainLevel = 3; });
    Press("BatsButton");
    for (int i = 0; i <= 2; ++i) {
        const BatItem* cell = Cell("BatList", i);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_TRUE(cell->button()->interactable()) << i;
        EXPECT_EQ(cell->iconImage->sprite(), colouredIcon) << i;
    }
    const BatItem* locked = Cell("BatList", 3);
    EXPECT_FALSE(locked->button()->interactable());
    EXPECT_EQ(Label(locked), "Level 4");
    EXPECT_EQ(locked->levelIndexText->color(), design->redColor);
    EXPECT_EQ(locked->iconImage->sprite(), whiteIcon);
    EXPECT_EQ(Label(Cell("BatList", 0)), "Equipped");
    EXPECT_EQ(Label(Cell("BatList", 1)), "");
}

TEST_F(ItemList, AnAvatarIsBoughtWithExactlyEnoughDiamonds) {
    Build([](UserModel& m) { m.currDiamond = 49; });
    Press("AvatarsButton");
    BatItem* avatar = Cell("AvatarList", 5);  // costs 50
    EXPECT_FALSE(avatar->button()->interactable());
    EXPECT_EQ(avatar->diamondText->text(), "50");
    EXPECT_EQ(avatar->diamondText->color(), design->redColor);
    EXPECT_TRUE(avatar->_DiamondPAnel->activeSelf());

    data->AdddimondsnModel(1);
    player->InitCharacter(0);  // the next round equips the batsman, and the avatar cells refresh
    EXPECT_TRUE(avatar->button()->interactable());
    EXPECT_EQ(avatar->diamondText->color(), design->greencolor);

    avatar->button()->Press();
    EXPECT_EQ(data->userModel.currDiamond, 0);
    EXPECT_EQ(data->userModel.purchaseAvatarId, (std::vector<int32_t>{0, 5}));
    EXPECT_EQ(data->userModel.currSelectedAvatar, 5);
    EXPECT_EQ(Label(avatar), "Equipped");
    EXPECT_FALSE(avatar->_DiamondPAnel->activeSelf());
    EXPECT_EQ(Label(Cell("AvatarList", 0)), "");
    EXPECT_FALSE(Cell("AvatarList", 1)->button()->interactable());  // 10 diamonds, 0 left
}

TEST_F(ItemList, TheRandomCellTakesTheEquippedMarkUntilABatIsChosen) {
    Build([](UserModel& m) { m.mainLevel = 3; });
    Press("BatsButton");
    BatItem* random = RandomCell("BatList");
    random->button()->Press();
    EXPECT_EQ(data->userModel.randomSlectedProps, std::vector<SlotType>{SlotType::BAT});
    EXPECT_EQ(random->iconImage->color(), design->blueColor);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Label(Cell("BatList", i)), "") << i;

    Cell("BatList", 2)->button()->Press();
    EXPECT_TRUE(data->userModel.randomSlectedProps.empty());
    EXPECT_EQ(random->iconImage->color(), design->orangeSelctionColor);
    EXPECT_EQ(Label(Cell("BatList", 2)), "Equipped");
    EXPECT_EQ(data->userModel.currSelectedWeapon, 2);
}

TEST_F(ItemList, TheCellsOfAnOpenedListSitInsideItsViewAndTakeFingers) {
    // The list scrolls while its panel is still scaled flat; that must not throw the grid aside.
    Build([](UserModel& m) { m.mainLevel = 5; });
    Press("BatsButton");
    Seconds(1.0f);
    const auto* view = engine::GetRectTransform(Find(std::string(kLists) + "BatList/Viewport"));
    for (const char* name : {"RandomCell", "Item0", "Item3"}) {
        const auto* cell =
            engine::GetRectTransform(Find(std::string(kLists) + "BatList/Viewport/Grid/" + name));
        EXPECT_TRUE(view->ContainsScreenPoint(cell->screenCenter())) << name;
    }
    const engine::Vector2 at = engine::GetRectTransform(RandomCell("BatList"))->screenCenter();
    world.input().QueuePointerDown(at, true);
    Frames(1);
    world.input().QueuePointerUp(at);
    Frames(1);
    EXPECT_EQ(data->userModel.randomSlectedProps, std::vector<SlotType>{SlotType::BAT});
}

struct ScrollCase {
    int levels;
    int equipped;
    const char* line;
};

class ListScroll : public ItemList, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ListScroll, TheListScrollsToTheRowOfTheEquippedItem) {
    levels = GetParam().levels;
    Build([](UserModel& m) { m.currSelectedWeapon = GetParam().equipped; });
    engine::ScopedLogCapture log;
    Press("BatsButton");
    EXPECT_TRUE(log.Contains(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(Rows, ListScroll,
                         ::testing::Values(ScrollCase{19, 13,
                                                      "Scroll BAT list to y 810,"},  // 20 children: M = 3
                                           ScrollCase{19, 19, "Scroll BAT list to y 810,"},
                                           ScrollCase{19, 5, "Scroll BAT list to y 270,"},
                                           // At most one row of children: M is -1 for every index.
                                           ScrollCase{3, 0, "Scroll BAT list to y -270,"}));

// The bat list was hidden behind the ball list when the level rose: shown for the level-up, its hint
// names the level after the new one.
TEST_F(ItemList, AHiddenListShowsTheNewLevelsHintAtTheLevelUp) {
    Build([](UserModel& m) { m.mainLevel = 2; });
    Press("BatsButton");
    Press("BallsButton");
    EXPECT_EQ(hud.bats->headingLong->text(), "Reach level 3 to unlock next batch");
    data->LevelUpForShot();
    Enter(S::LEVEL_UPGRADE);
    Frames(2);
    EXPECT_TRUE(Find(std::string(kLists) + "BatList")->activeSelf());
    EXPECT_EQ(hud.bats->headingLong->text(), "Reach level 4 to unlock next batch");
}

TEST_F(ItemList, ALevelUpShowsTheBatListAndUnlocksTheNewBat) {
    Build([](UserModel& m) { m.mainLevel = 5; });
    design->vfxParticleBatUnlock = BatUnlockEffectTemplate();
    engine::ScopedLogCapture log;
    data->LevelUpForShot();  // the shot's level is saved, with the new bat and ball, before the popup
    EXPECT_EQ(SaveGameSystem::LoadGame("USERMODEL")->mainLevel, 6);
    Enter(S::LEVEL_UPGRADE);
    Frames(3);
    auto* group = hud.hud->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_TRUE(Find(std::string(kLists) + "BatList")->activeSelf());
    EXPECT_FALSE(Find(std::string(kLists) + "BallList")->activeSelf());
    EXPECT_TRUE(log.Contains("Scroll BAT list to y 270,"));  // the row of the new bat, index 5
    EXPECT_EQ(hud.bats->headingLong->text(), "Reach level 7 to unlock next batch");  // the new level's
    EXPECT_EQ(Label(Cell("BatList", 5)), "Level 6");  // locked until its unlock plays

    // The list the level-up opens is on screen, inside its view, with the new bat's cell.
    Seconds(0.5f);
    const auto* view = engine::GetRectTransform(Find(std::string(kLists) + "BatList/Viewport"));
    const engine::Vector2 newBat = engine::GetRectTransform(Cell("BatList", 5))->screenCenter();
    EXPECT_TRUE(view->ContainsScreenPoint(newBat));
    EXPECT_GT(newBat.y, 0.0f);
    EXPECT_LT(newBat.y, 1920.0f);

    UiLvelUpgrade::PlayLevelUpAnimation.Raise();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    BatItem* unlocked = Cell("BatList", 5);
    EXPECT_TRUE(unlocked->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo().IsName("Unlock"));
    Seconds(0.5f);
    EXPECT_EQ(data->userModel.mainLevel, 6);  // the unlock shows the level, it does not raise it again
    EXPECT_EQ(SaveGameSystem::LoadGame("USERMODEL")->mainLevel, 6);
    EXPECT_EQ(data->levelUnlockToShow, -1);
    EXPECT_EQ(data->userModel.currSelectedWeapon, 5);
    EXPECT_EQ(Label(unlocked), "Equipped");
    EXPECT_TRUE(unlocked->button()->interactable());
    EXPECT_EQ(Label(Cell("BatList", 4)), "");
    EXPECT_NE(unlocked->transform()->childCount(), 0);
    EXPECT_NE(Find(std::string(kLists) + "BatList/Viewport/Grid/Item5/BatUnlockEffect"), nullptr);

    // The ball list missed the level-up while hidden; it catches up when shown.
    Enter(S::METERTAP);
    Press("BallsButton");
    EXPECT_TRUE(Cell("BallList", 5)->button()->interactable());
    EXPECT_EQ(Label(Cell("BallList", 5)), "Equipped");
}

}  // namespace
