#pragma once
// The real start scene, headless and in memory (no data directory): a fresh player every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/data/DesignData.h"
#include "content/scenes/StartScene.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayerPrefKey.h"
#include "game/data/SaveGameSystem.h"
#include "game/pickups/DiamondSpwaner.h"
#include "game/round/GameManager.h"

class RoundFixture : public ::testing::Test {
  protected:
    using State = GameManager::GamePlayState;
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        SaveGameSystem::DeleteSaveGame("USERMODEL");
        engine::Random::InitState(1);
        analytics = std::make_shared<engine::RecordingAnalyticsClient>();
        engine::Analytics::SetClient(analytics);
        std::string error;
        auto design = LoadDesignData(SIXER_SOURCE_CONTENT_DIR, error);
        ASSERT_TRUE(design) << error;
        ASSERT_TRUE(BuildStartScene(world, design, error)) << error;
        gm = GameManager::SharedInstance();
        ASSERT_TRUE(gm);
        // Shots here measure the bat and the upgrades alone: no pickups, no boosters.
        if (auto* spawner = world.FindObjectOfType<DiamondSpwaner>()) spawner->SetEnabled(false);
        data = gm->_GameDataManager;
    }
    void TearDown() override {
        engine::Analytics::SetClient(nullptr);
        engine::PlayerPrefs::DeleteAll();
        SaveGameSystem::DeleteSaveGame("USERMODEL");
    }

    void Run(float seconds) {
        const double end = world.time().unscaledTime + seconds;
        while (world.time().unscaledTime + 1e-9 < end) world.Tick(kFrame);
    }
    bool RunUntil(State s, float timeout = 60.0f) {
        const double end = world.time().unscaledTime + timeout;
        while (gm->_CurrentGamePlayState != s && world.time().unscaledTime < end) world.Tick(kFrame);
        return gm->_CurrentGamePlayState == s;
    }
    // A finger down and up at a screen point, one frame each, through the UI dispatcher.
    void Press(engine::Vector2 at) {
        world.input().QueuePointerDown(at, true);
        world.Tick(kFrame);
        world.input().QueuePointerUp(at);
        world.Tick(kFrame);
    }
    void TapScreen() { Press({world.input().screenWidth() * 0.5f, world.input().screenHeight() * 0.5f}); }
    void Click(const char* path) {
        engine::GameObject* go = world.FindByPath(path);
        ASSERT_TRUE(go) << path;
        world.GetService<engine::UISystem>().UpdateCanvases();
        Press(engine::GetRectTransform(go)->screenCenter());
    }
    // Plays from the meter to the result popup with the marker stopped within [lo, hi].
    int Shot(float lo, float hi) {
        EXPECT_TRUE(RunUntil(State::METERTAP));
        Run(1.05f);
        for (int i = 0; i < 600 && !(gm->MarkerAngle() >= lo && gm->MarkerAngle() <= hi); ++i)
            world.Tick(kFrame);
        TapScreen();
        EXPECT_TRUE(RunUntil(State::RESULTUI));
        return gm->currDistanceMeter();
    }
    // Waits for the result popup's bounce, then taps collect.
    void Collect() {
        Run(1.0f);
        Click(kResultCollectButtonPath);
    }
    int Prefs(PlayerPrefKey key) const { return gm->GetPrefs(key, 0); }
    bool Sent(const std::string& text) const {
        for (const auto& e : analytics->events)
            if (e.progression01 == text) return true;
        return false;
    }

    engine::ScopedLogCapture log;
    engine::World world;
    std::shared_ptr<engine::RecordingAnalyticsClient> analytics;
    GameManager* gm = nullptr;
    GameDataManager* data = nullptr;
};
