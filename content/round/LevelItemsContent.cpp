/*
 * Builds the list of level items by walking a fixed colour table, one item per row, and joining to
 * each row what the batsman build and the design data hold at the same index. Index i is level i +
 * 1 throughout. The batsman must be built first, since its bat models, icons and idle clips are
 * copied from its vectors. Each of those vectors may be shorter than the table: every lookup
 * checks its size and falls back to a drawn icon, or leaves the field as it was.
 */
#include "content/round/LevelItemsContent.h"

#include "content/hud/HudArt.h"
#include "game/data/BatType.h"
#include "game/data/EnumNames.h"

using engine::Color;
using hudart::Icon;
using hudart::IconShape;

namespace {

struct LevelLook {
    Color bat;
    Color ball;
    Color avatar;
};

// The loop in BuildLevelItems takes its length from this table and indexes kUnlockDistance with
// it, so a row added here needs a distance there too. Row 3, for example, becomes level 4 with an
// unlock distance of 120.
const LevelLook kLevels[] = {
    {Color::FromBytes(70, 70, 80), Color::FromBytes(200, 30, 30), Color::FromBytes(245, 245, 240)},
    {Color::FromBytes(230, 200, 150), Color::FromBytes(240, 240, 240), Color::FromBytes(40, 80, 200)},
    {Color::FromBytes(250, 220, 60), Color::FromBytes(250, 140, 40), Color::FromBytes(250, 140, 40)},
    {Color::FromBytes(190, 130, 70), Color::FromBytes(60, 160, 230), Color::FromBytes(30, 160, 90)},
    {Color::FromBytes(120, 170, 200), Color::FromBytes(250, 230, 60), Color::FromBytes(200, 30, 50)},
    {Color::FromBytes(200, 40, 40), Color::FromBytes(120, 220, 90), Color::FromBytes(110, 40, 170)},
    {Color::FromBytes(180, 40, 160), Color::FromBytes(250, 120, 190), Color::FromBytes(220, 190, 130)},
    {Color::FromBytes(235, 205, 150), Color::FromBytes(160, 20, 20), Color::FromBytes(30, 30, 40)},
    {Color::FromBytes(150, 150, 160), Color::FromBytes(40, 40, 40), Color::FromBytes(120, 200, 250)},
    {Color::FromBytes(190, 190, 200), Color::FromBytes(255, 200, 40), Color::FromBytes(240, 200, 40)},
};

// Metres of one shot that unlock each level (shown only; the design file decides the level-up).
const int kUnlockDistance[] = {0, 45, 80, 120, 170, 230, 300, 380, 470, 570};

}  // namespace

std::vector<LevelunlockContainer> BuildLevelItems(const BatsmanBuild& batsman,
                                                  const GameDataScriptable& design) {
    std::vector<LevelunlockContainer> list;
    const Color white = Color::white();
    const Color shade(0.75f, 0.75f, 0.75f, 1.0f);
    for (int i = 0; i < static_cast<int>(std::size(kLevels)); ++i) {
        const LevelLook& look = kLevels[i];
        LevelunlockContainer item;
        item._BatType = static_cast<BatType>(i);
        item.name = EnumName(item._BatType);
        item._UnlockLevelNumber = i + 1;
        item._UnlockDistance = kUnlockDistance[i];
        if (static_cast<size_t>(i) < batsman.bats.size()) item._3Model = batsman.bats[static_cast<size_t>(i)];
        // Taken from the table even when the bat has its own model and icons.
        item._MyVertextColor = look.bat;
        const size_t at = static_cast<size_t>(i);
        // Each bat and avatar as its own model; without one (a bare scene), the generic shape.
        const bool bat = at < batsman.batIcons.size(), avatar = at < batsman.avatarIcons.size();
        item.uiImageIcon =
            bat ? batsman.batIcons[at].colored : Icon(IconShape::Bat, look.bat, Color::FromBytes(60, 40, 30));
        item.whiteImageIcon = bat ? batsman.batIcons[at].white : Icon(IconShape::Bat, white, shade);
        // The ball has no model-made icon in BatsmanBuild, so both its pictures are drawn from the
        // table on every level.
        item.uiBallImageIcon = Icon(IconShape::Ball, look.ball, white);
        item.whiteBallImageIcon = Icon(IconShape::Ball, white, shade);
        item.uiCharacterImageIcon =
            avatar ? batsman.avatarIcons[at].colored
                   : Icon(IconShape::Avatar, look.avatar, Color::FromBytes(224, 172, 130));
        item.whiteCharacterImageIcon =
            avatar ? batsman.avatarIcons[at].white : Icon(IconShape::Avatar, white, shade);
        item._PlayerAvatarPurchaseAmount = at < design.avatarPrices.size() ? design.avatarPrices[at] : 0;
        if (static_cast<size_t>(i) < batsman.batIdleClips.size())
            item._WeponIdleClip = batsman.batIdleClips[static_cast<size_t>(i)];
        list.push_back(std::move(item));
    }
    return list;
}
