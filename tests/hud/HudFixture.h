#pragma once
// A start scene cut down to what the HUD talks to: the round controller (not running), the
// progress record over a small design table, the batsman, analytics and the HUD itself, in a
// fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/hud/HudContent.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/data/GameDataManager.h"
#include "game/round/GameManager.h"
#include "game/round/LevelunlockContainer.h"
#include "game/round/PlayerScript.h"
#include "game/ui/BatSelectionHUD.h"
#include "game/ui/HudScreen.h"
#include "game/ui/ScoreHud.h"
#include "game/ui/UiButtonSelection.h"
#include "tests/support/TempDir.h"

namespace hudtest {

namespace fs = std::filesystem;

// Strength has five levels: level n costs 100 * n and is 10 * n + 0.9 percent up (12.9 at level 1
// shows as 12). The level table reaches level 10 at 50 m a level; avatar n costs 10 * n diamonds.
inline std::shared_ptr<GameDataScriptable> SmallDesign() {
    auto d = std::make_shared<GameDataScriptable>();
    ParameterDataContainer strength;
    strength._ParameterType = ParameterType::STRENGTH;
    strength._InitialCurrencyValue = 100.0f;
    for (int level = 1; level <= 5; ++level)
        strength._LevelValuePercentageContainerList.push_back(
            {"", level, 10.0f * static_cast<float>(level) + 2.9f, 0.0f, 10.0f});
    d->_ParameterDataContainer.push_back(strength);
    ParameterDataContainer offline = strength;
    offline._ParameterType = ParameterType::OFFLINE;
    d->_ParameterDataContainer.push_back(offline);
    for (int level = 1; level <= 10; ++level)
        d->_LevelDistanceContainer.push_back({"", level, 50.0f * static_cast<float>(level - 1)});
    d->equippedtexteColor = {0, 1, 0, 1};
    d->orangeSelctionColor = {1, 0.5f, 0, 1};
    d->redColor = {1, 0, 0, 1};
    d->greencolor = {0, 0.8f, 0, 1};
    d->blueColor = {0, 0, 1, 1};
    return d;
}

class HudFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Analytics::SetClient(analytics);
        world.MakeCurrent();
        world.input().SetScreenSize(1080, 1920);
        design = SmallDesign();
    }
    void TearDown() override {
        GameManager::SetSharedInstance(nullptr);
        engine::Analytics::SetClient(nullptr);
    }

    // Builds the scene; `prepare` may change the record before anything reads it.
    void Build(const std::function<void(UserModel&)>& prepare = {}) {
        engine::GameObject* round = world.CreateGameObject("GameManager");
        round->SetActive(false);  // the round does not run: tests enter states themselves
        gm = round->AddComponent<GameManager>();
        GameManager::SetSharedInstance(gm);
        {
            engine::World::BuildScope scope(world);
            events = world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
            engine::GameObject* canvasObject = world.CreateGameObject<engine::RectTransform>("Canvas");
            canvasObject->AddComponent<engine::Canvas>();
            auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
            scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
            scaler->SetReferenceResolution({1080.0f, 1920.0f});
            world.CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
            data = world.CreateGameObject("GameDataManager")->AddComponent<GameDataManager>();
            data->gameDataScriptable = design;
            player = world.CreateGameObject("Batsman")->AddComponent<PlayerScript>();
            gm->_GameDataManager = data;
            gm->_PlayerScript = player;
            for (int i = 0; i < levels; ++i) {
                LevelunlockContainer level;
                level.name = "Bat " + std::to_string(i);
                level._PlayerAvatarPurchaseAmount = 10 * i;
                level.uiImageIcon = level.uiBallImageIcon = level.uiCharacterImageIcon = colouredIcon;
                level.whiteImageIcon = level.whiteBallImageIcon = level.whiteCharacterImageIcon = whiteIcon;
                gm->_LevelunlockContainerList.push_back(level);
            }
            hud = BuildHud(world, *engine::GetRectTransform(canvasObject));
        }
        if (prepare) prepare(data->userModel);
        Frames(2);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // What the HUD does when the round enters `state` (the round's own entry actions do not run).
    void Enter(GameManager::GamePlayState state) {
        gm->_CurrentGamePlayState = state;
        hud.hud->OnGamePlayEvent(state);
        hud.score->OnGamePlayEvent(state);
        for (BatSelectionHUD* list : {hud.bats, hud.balls, hud.avatars, hud.settings})
            list->OnGamePlayEvent(state);
    }

    engine::GameObject* Find(const std::string& path) const { return world.FindByPath(path); }
    template <typename T>
    T* Get(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    int levels = 10;  // items in each list
    engine::Sprite colouredIcon =
        engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {}, "coloured");
    engine::Sprite whiteIcon = engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {}, "white");
    std::shared_ptr<engine::RecordingAnalyticsClient> analytics =
        std::make_shared<engine::RecordingAnalyticsClient>();
    engine::World world;
    std::shared_ptr<GameDataScriptable> design;
    GameManager* gm = nullptr;
    GameDataManager* data = nullptr;
    PlayerScript* player = nullptr;
    engine::EventSystem* events = nullptr;
    HudBuild hud;
    DataDirectory dataDir;  // last: the world goes before the folder does
};

}  // namespace hudtest
