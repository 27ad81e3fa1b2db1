#include "game/data/DesignReload.h"

#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataManager.h"
#include "game/round/GameManager.h"
#include "game/ui/BatItem.h"
#include "game/ui/ScoreHud.h"

namespace {

// How long the note that a good file was applied stays up.
constexpr float kAppliedNoteSeconds = 4.0f;

}  // namespace

const std::vector<StartOnlyDesignField>& StartOnlyDesignFields() {
    // Every field of the design file is read again where it is used (the prices are computed again
    // on reload), so none is read only at start today. A field the game copies when it starts
    // belongs here, so a reload that changes it says so instead of seeming to do nothing.
    static const std::vector<StartOnlyDesignField> fields;
    return fields;
}

std::vector<std::string> ChangedStartOnlyFields(const GameDataScriptable& inUse,
                                                const GameDataScriptable& fresh) {
    std::vector<std::string> changed;
    for (const StartOnlyDesignField& f : StartOnlyDesignFields())
        if (!f.same(inUse, fresh)) changed.emplace_back(f.name);
    return changed;
}

DesignReload& DesignReload::In(engine::World& world) {
    if (auto* found = world.FindObjectOfType<DesignReload>(true)) return *found;
    engine::GameObject* go = world.CreateGameObject("DesignReload");
    auto* reload = go->AddComponent<DesignReload>();
    // The banner: a dark strip across the top of the screen, above everything else.
    if (engine::GameObject* canvas = world.FindByPath("Canvas")) {
        engine::GameObject* panel =
            world.CreateGameObject<engine::RectTransform>("DesignBanner", canvas->transform());
        auto* rt = engine::GetRectTransform(panel);
        rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rt->SetPivot({0.5f, 1.0f});
        rt->SetSizeDelta({-40.0f, 170.0f});
        rt->SetAnchoredPosition({0.0f, -20.0f});
        auto* back = panel->AddComponent<engine::Image>();
        back->SetColor(engine::Color(0.55f, 0.08f, 0.08f, 0.92f));
        back->SetRaycastTarget(false);
        engine::GameObject* label = world.CreateGameObject<engine::RectTransform>("Text", panel->transform());
        auto* lrt = engine::GetRectTransform(label);
        lrt->Stretch();
        lrt->SetSizeDelta({-30.0f, -16.0f});
        auto* text = label->AddComponent<engine::Text>();
        text->SetFontSize(26.0f);
        text->SetColor(engine::Color::white());
        text->SetAlignment(engine::TextAnchor::MiddleLeft);
        text->SetWrapping(true);
        text->SetRaycastTarget(false);
        panel->SetActive(false);
        reload->mBannerPanel = panel;
        reload->mBannerText = text;
    }
    return *reload;
}

bool DesignReload::Request(const std::string& path, const TemplateLookup& templates, std::string& error) {
    auto fresh = std::make_shared<GameDataScriptable>();
    if (!LoadGameDataFile(path, *fresh, error, templates)) {
        // The game goes on with what it has; the message stays up until a good file comes.
        if (error != mLastRefusal) {
            engine::Debug::LogError("design data: " + path +
                                    " refused, the game keeps the data it has: " + error);
            mLastRefusal = error;
        }
        ShowBanner("Design data not applied (the game keeps the old):\n" + error, -1.0f);
        mPending.reset();
        return false;
    }
    mLastRefusal.clear();
    GameManager* gm = GameManager::SharedInstance();
    const GameDataManager* data = gm ? gm->_GameDataManager.get() : nullptr;
    mPendingStartOnly = data && data->gameDataScriptable
                            ? ChangedStartOnlyFields(*data->gameDataScriptable, *fresh)
                            : std::vector<std::string>{};
    mPending = std::move(fresh);
    mPendingPath = path;
    if (AtSafePoint()) {
        Apply();
    } else {
        engine::Debug::Log("design data: " + path + " read; it applies at the next meter");
        ShowBanner("Design data read: it applies at the next meter", -1.0f);
    }
    return true;
}

bool DesignReload::AtSafePoint() const {
    const GameManager* gm = GameManager::SharedInstance();
    return gm && gm->_CurrentGamePlayState == GameManager::GamePlayState::METERTAP;
}

void DesignReload::Update() {
    if (mPending && AtSafePoint()) Apply();
    if (mBannerUntil >= 0.0f && world().time().unscaledTime >= mBannerUntil) ShowBanner({}, -1.0f);
}

void DesignReload::Apply() {
    GameManager* gm = GameManager::SharedInstance();
    GameDataManager* data = gm ? gm->_GameDataManager.get() : nullptr;
    if (!data || !data->gameDataScriptable) {
        engine::Debug::LogError("design data: nothing to reload into (the game has no design data)");
        mPending.reset();
        return;
    }
    // In place: the ball, the spawner and the HUD hold this very object.
    *data->gameDataScriptable = std::move(*mPending);
    mPending.reset();
    data->gameDataScriptable->SetAllUpdateValueOfParameter();
    // The HUD reads prices, gains and targets again; the wallet and the record stay as they are.
    GameDataManager::OnCoinDeducted.Raise();
    for (ScoreHud* hud : world().FindObjectsOfType<ScoreHud>()) hud->SetSliderValue();
    BatItem::DecideSateEvent.Raise();

    std::string note = "Design data reloaded from " + mPendingPath;
    std::string startOnly;
    for (const std::string& name : mPendingStartOnly) startOnly += (startOnly.empty() ? "" : ", ") + name;
    if (!startOnly.empty()) {
        note += "\nRead only at start (they apply after a restart): " + startOnly;
        engine::Debug::LogWarning("design data: " + mPendingPath + " changes " + startOnly +
                                  ", read only at start: they apply after a restart");
    }
    engine::Debug::Log("design data: reloaded " + mPendingPath);
    ShowBanner(note, startOnly.empty() ? kAppliedNoteSeconds : -1.0f);
}

void DesignReload::ShowBanner(std::string text, float seconds) {
    mBanner = std::move(text);
    mBannerUntil = seconds < 0.0f ? -1.0f : static_cast<float>(world().time().unscaledTime) + seconds;
    if (mBannerText) mBannerText->SetText(mBanner);
    if (mBannerPanel) {
        mBannerPanel->SetActive(!mBanner.empty());
        if (!mBanner.empty()) mBannerPanel->transform()->SetAsLastSibling();
    }
}
