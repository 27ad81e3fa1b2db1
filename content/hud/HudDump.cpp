/*
 * Takes a snapshot of what the HUD shows and returns it as JSON. HudStateJson finds the HUD and
 * the score strip in the world, copies their label texts and flags, then adds sections built by
 * the helpers for the ball, its labels, the popups, the item grids and the visible texts. The
 * geometry goes through ScreenBox, which turns a local rectangle into a box in screen pixels, and
 * Pixels, which rounds it for output. The helpers keep no state between calls, so each snapshot
 * reflects the world at the moment of the call.
 */
#include "content/hud/HudDump.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/ball/BallContent.h"
#include "engine/persist/JsonText.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ball/BallScript.h"
#include "game/data/EnumNames.h"
#include "game/round/GameManager.h"
#include "game/ui/BatSelectionHUD.h"
#include "game/ui/DistanceMarker.h"
#include "game/ui/HudScreen.h"
#include "game/ui/NumberValueUpdate.h"
#include "game/ui/ScoreHud.h"
#include "game/ui/UiButtonSelection.h"
#include "game/ui/UiLvelUpgrade.h"
#include "game/ui/UiOnboarding.h"
#include "game/ui/UiResultPopup.h"

namespace {

using Json = nlohmann::ordered_json;

// A label's text as the dump has always shown it: without its control characters (line breaks).
std::string Shown(std::string_view s) {
    std::string out;
    // The cast matters where plain char is signed: bytes of 0x80 and up, as in UTF-8 text, would
    // compare as negative and be dropped. "A\nB" comes out as "AB", with no space put in.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    return out;
}

// A missing label and an empty one both give "", so the output does not tell them apart.
std::string TextOf(const engine::Text* t) {
    return Shown(t ? t->text() : "");
}

// A screen rectangle in pixels, y up.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Also true for inverted boxes, which Clip and the min/max loops rely on to mean "nothing
    // there".
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // Boxes that do not overlap give an inverted result: x 0..10 clipped by 20..30 becomes 20..10,
    // which empty() reports. Further clipping only raises the low edges and lowers the high ones,
    // so it stays empty.
    Box Clip(const Box& b) const {
        return {std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
    }
};

Box ScreenBox(const engine::RectTransform& rt, const engine::Rect& local) {
    // Starts inside out so that the first corner sets all four edges.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    // All four corners are needed: under rotation or a negative scale, the local minimum and
    // maximum corners need not be the extremes on screen.
    const std::array<engine::Vector3, 4> corners = {
        engine::Vector3(local.xMin(), local.yMin(), 0), engine::Vector3(local.xMax(), local.yMin(), 0),
        engine::Vector3(local.xMin(), local.yMax(), 0), engine::Vector3(local.xMax(), local.yMax(), 0)};
    for (const engine::Vector3& c : corners) {
        const engine::Vector3 p = rt.TransformPoint(c);
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    return b;
}

Box ScreenBox(const engine::RectTransform& rt) {
    return ScreenBox(rt, rt.rect());
}

// Pixels to a tenth.
Json Pixels(float v) {
    return engine::FixedJsonNumber(v, 1);
}

// The order is left, bottom, right, top, with y up.
Json BoxJson(const Box& b) {
    return Json::array({Pixels(b.x0), Pixels(b.y0), Pixels(b.x1), Pixels(b.y1)});
}

// What of a label is on screen: its glyphs' box, clipped by the masks above it; empty when the label
// cannot be seen (inactive, transparent, squashed flat, or masked away).
Box VisibleTextBox(const engine::Text& text) {
    const engine::RectTransform* rt = engine::GetRectTransform(&text);
    if (!rt || !text.isActiveAndEnabled() || text.text().empty()) return {};
    // The label's own alpha is multiplied by that of the canvas groups above it, so a label at 0.5
    // in a group at 0.01 gives 0.005 and counts as unseen.
    if (text.color().a * engine::CanvasGroup::AlphaAt(text.gameObject()) <= 0.01f) return {};
    const engine::Canvas* canvas = text.GetComponentInParent<engine::Canvas>();
    // Only in an overlay canvas are transformed positions already screen pixels; in other modes
    // ScreenBox would return units that do not match the rest of the output.
    if (!canvas || canvas->rootCanvas()->renderMode() != engine::RenderMode::ScreenSpaceOverlay) return {};
    const engine::TextLayout& layout = text.layout();
    if (layout.elements.empty()) return {};
    // The union is seeded with a real glyph box, since a zero rectangle would stretch the result
    // to the local origin.
    engine::Rect glyphs = layout.elements.front().box;
    for (const engine::TextElement& e : layout.elements) {
        const float x0 = std::min(glyphs.xMin(), e.box.xMin()), y0 = std::min(glyphs.yMin(), e.box.yMin());
        const float x1 = std::max(glyphs.xMax(), e.box.xMax()), y1 = std::max(glyphs.yMax(), e.box.yMax());
        glyphs = engine::Rect(x0, y0, x1 - x0, y1 - y0);
    }
    Box box = ScreenBox(*rt, glyphs);
    // The walk starts at the label's own object and goes up to the root, so nested masks all cut
    // the box. A disabled mask is skipped.
    for (const engine::Transform* t = rt; t; t = t->parent()) {
        const engine::GameObject* go = t->gameObject();
        const auto* mask = go->GetComponent<engine::RectMask2D>();
        if (mask && mask->enabled())
            if (const engine::RectTransform* m = engine::GetRectTransform(go)) box = box.Clip(ScreenBox(*m));
    }
    return box.empty() ? Box{} : box;
}

// Every label a player can see, with its box on screen.
Json TextsJson(engine::World& world) {
    Json out = Json::array();
    for (const engine::Text* text : world.FindObjectsOfType<engine::Text>(false)) {
        const Box b = VisibleTextBox(*text);
        if (b.empty()) continue;
        // Broken onto more lines than its own line breaks make: the layout wrapped it.
        const int breaks = static_cast<int>(std::count(text->text().begin(), text->text().end(), '\n'));
        // A text with one '\n' makes two lines by itself, so a lineCount of 3 or more marks it as
        // wrapped.
        out.push_back({{"name", Shown(text->gameObject()->name)},
                       {"text", Shown(text->text())},
                       {"box", BoxJson(b)},
                       {"wrapped", text->layout().lineCount > breaks + 1}});
    }
    return out;
}

// The shown item grids: how far their cells stand in from the left and right of the list's view.
Json GridsJson(engine::World& world) {
    Json out = Json::array();
    for (const engine::GridLayoutGroup* grid : world.FindObjectsOfType<engine::GridLayoutGroup>(false)) {
        const engine::Transform* view = grid->transform()->parent();
        const engine::RectTransform* viewRect = view ? engine::GetRectTransform(view->gameObject()) : nullptr;
        if (!viewRect || !grid->isActiveAndEnabled()) continue;
        Box cells{1e9f, 1e9f, -1e9f, -1e9f};
        for (const engine::Transform* child : grid->transform()->children()) {
            const engine::RectTransform* cell = engine::GetRectTransform(child->gameObject());
            // The cell's own flag is enough here, because the grid above it has already been found
            // active.
            if (!cell || !child->gameObject()->activeSelf()) continue;
            const Box b = ScreenBox(*cell);
            cells = {std::min(cells.x0, b.x0), std::min(cells.y0, b.y0), std::max(cells.x1, b.x1),
                     std::max(cells.y1, b.y1)};
        }
        // Still inside out when the grid has no active cells, so an empty list is left out.
        if (cells.empty()) continue;
        const Box v = ScreenBox(*viewRect);
        // With the view at x 100..500 and the cells at 120..470, left is 20 and right is 30. A
        // negative value means the cells stick out of the view on that side. The name comes from
        // the view's parent.
        out.push_back({{"list", Shown(view->parent() ? view->parent()->gameObject()->name : "")},
                       {"left", Pixels(cells.x0 - v.x0)},
                       {"right", Pixels(v.x1 - cells.x1)}});
    }
    return out;
}

bool Showing(const engine::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

Json PopupsJson(engine::World& world) {
    const auto* levelUp = world.FindObjectOfType<UiLvelUpgrade>(true);
    // The popup can be active while its group is faded to zero, so levelUp may be true with
    // levelUpBanner false.
    const bool banner =
        Showing(levelUp) && levelUp->_CanvasGroupparent && levelUp->_CanvasGroupparent->alpha() > 0.0f;
    const GameManager* gm = world.FindObjectOfType<GameManager>(true);
    return {{"result", Showing(world.FindObjectOfType<UiResultPopup>(true))},
            {"levelUp", Showing(levelUp)},
            {"levelUpBanner", banner},
            {"onboarding", Showing(world.FindObjectOfType<UiOnboarding>(true))},
            {"meterShown", gm && gm->_MeterParent && gm->_MeterParent->activeInHierarchy()}};
}

// The ball as the camera sees it: its centre and radius in screen pixels, null when it is not on
// the screen.
Json BallOnScreenJson(engine::World& world) {
    const engine::GameObject* ball = world.FindWithTag("BALL");
    const engine::Camera* camera = engine::Camera::main();
    if (!ball || !camera || !ball->activeInHierarchy()) return nullptr;
    const engine::Vector3 at = ball->transform()->position();
    const engine::Vector3 c = camera->WorldToScreenPoint(at);
    // Stepping along the camera's right axis keeps the second point at the same depth as the
    // centre, so the distance between the two projections is the radius as seen on screen.
    const engine::Vector3 edge = camera->WorldToScreenPoint(at + camera->transform()->right() * kBallRadius);
    const float r = std::hypot(edge.x - c.x, edge.y - c.y);
    const float w = static_cast<float>(world.input().screenWidth());
    const float h = static_cast<float>(world.input().screenHeight());
    // A point at or behind the camera has no usable projection, hence the z test. A ball partly in
    // view still counts: a centre at x = -5 with radius 10 reaches 5 and is kept.
    if (c.z <= 0.0f || c.x + r < 0.0f || c.y + r < 0.0f || c.x - r > w || c.y - r > h) return nullptr;
    return Json::array({Pixels(c.x), Pixels(c.y), Pixels(r)});
}

// The ball's own labels at the end of a shot: the distance marker beside it and the record line
// over it; null when not shown.
Json BallLabelsJson(engine::World& world) {
    // The return type is spelled out because the branches return both nullptr and Json, which
    // could not be deduced as one type.
    auto box = [](const engine::RectTransform* rt) -> Json {
        if (!rt || !rt->gameObject()->activeInHierarchy()) return nullptr;
        const Box b = ScreenBox(*rt);
        return b.empty() ? Json(nullptr) : BoxJson(b);
    };
    const DistanceMarker* marker = world.FindObjectOfType<DistanceMarker>(true);
    const BallScript* ball = world.FindObjectOfType<BallScript>(true);
    return {{"marker", box(marker ? engine::GetRectTransform(marker->gameObject()) : nullptr)},
            {"line", box(ball ? ball->_LineObject.get() : nullptr)}};
}

}  // namespace

// Returns JSON null unless both the HUD and the score strip exist, so callers must check for that
// before reading keys.
nlohmann::ordered_json HudStateJson(engine::World& world) {
    const HudScreen* hud = world.FindObjectOfType<HudScreen>(true);
    const ScoreHud* score = world.FindObjectOfType<ScoreHud>(true);
    if (!hud || !score) return nullptr;
    const auto* group = hud->GetComponent<engine::CanvasGroup>();
    // Six significant digits, as the dump has always written the alpha.
    Json o = {{"alpha", engine::RoundedJsonNumber(group ? group->alpha() : 1.0f, 6)},
              {"selectionOpen", hud->isBatselectionOpen}};
    // Joins the slot names of the open lists with commas. It tests each list's own active flag, so
    // a list counts as open even if a parent is hidden.
    std::string shown;
    if (const UiButtonSelection* bar = hud->_UiButtonSelection) {
        for (const UiButtonObjectContainer& entry : bar->_UiButtonObjectContainerList)
            if (entry._ParentObject && entry._ParentObject->gameObject()->activeSelf())
                shown += (shown.empty() ? "" : ",") + EnumName(entry.slotType);
        // This key and the three below it are absent, not empty, when the HUD has no button bar;
        // unlockHint also needs a BAT entry with a parent object.
        o["listsActive"] = Shown(shown);
        o["panelHeading"] = TextOf(bar->_textPanelHeading);
        o["soundText"] = TextOf(bar->_textSound);
        for (const UiButtonObjectContainer& entry : bar->_UiButtonObjectContainerList)
            if (entry.slotType == SlotType::BAT && entry._ParentObject)
                o["unlockHint"] = TextOf(entry._ParentObject->headingLong);
    }
    // The labels here and under "score" are read whether or not they can be seen; only "texts" is
    // filtered by visibility.
    o["upgrade"] = {{"interactable", hud->_ButtonUpgrade && hud->_ButtonUpgrade->interactable()},
                    {"level", TextOf(hud->_Text_Parameter_LowerPanelLevel)},
                    {"price", TextOf(hud->_Text_Parameter_Currency)},
                    {"percentage", TextOf(hud->_Text_Parameter_LowerPanelPercentage)},
                    {"heading", TextOf(hud->_LowerDyanamicTextHeading)}};
    o["score"] = {
        {"coins", TextOf(score->scoreText ? score->scoreText->Text() : nullptr)},
        {"diamonds", TextOf(score->textDiamond)},
        {"target", TextOf(score->targetDistanceText)},
        {"reach", TextOf(score->targetDistanceLongText)},
        {"distance", TextOf(score->currentDistance)},
        {"best", TextOf(score->maxDistance)},
        {"bestShown", score->maxDistanceSlider && score->maxDistanceSlider->gameObject()->activeSelf()},
        {"bestFaded", score->markerFaded()}};
    // Two plain numbers in braces become a JSON array, width then height, in the same pixels as
    // the boxes. Keys keep the order in which they are added, so moving these assignments changes
    // the written output.
    o["screen"] = {world.input().screenWidth(), world.input().screenHeight()};
    o["ballOnScreen"] = BallOnScreenJson(world);
    o["ballLabels"] = BallLabelsJson(world);
    o["popups"] = PopupsJson(world);
    o["grids"] = GridsJson(world);
    o["texts"] = TextsJson(world);
    return o;
}
