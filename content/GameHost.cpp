// The game's host for the runners: boots the start scene and lets scripts look into the round.
#include "content/GameHost.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "content/ContentTemplates.h"
#include "content/data/DesignData.h"
#include "content/hud/HudDump.h"
#include "content/pickups/PickupContent.h"
#include "content/scenes/StartScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/physics/Rigidbody.h"
#include "game/ball/BallScript.h"
#include "game/data/EnumNames.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayerPrefKey.h"
#include "game/round/GameManager.h"
#include "game/ball/Booster.h"
#include "game/pickups/Collectables.h"
#include "game/pickups/DiamondSpwaner.h"

namespace {

// Numbers in the dump: shortest round-trip text, "null" for values JSON cannot hold.
std::string Json(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string Json(const engine::Vector3& v) { return "[" + Json(v.x) + ", " + Json(v.y) + ", " + Json(v.z) + "]"; }

std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

template <typename T>
std::string JsonList(const std::vector<T>& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ", ";
        if constexpr (std::is_enum_v<T>)
            out += JsonString(EnumName(list[i]));
        else
            out += std::to_string(list[i]);
    }
    return out + "]";
}

std::string ProgressJson(const UserModel& m) {
    std::ostringstream o;
    o << "{\"mainLevel\": " << m.mainLevel << ", \"characterUnlockLevel\": " << m.characterUnlockLevel
      << ", \"bounceLevel\": " << m.bounceLevel << ", \"speedLevel\": " << m.speedLevel
      << ", \"strngthLevel\": " << m.strngthLevel << ", \"offlineLevel\": " << m.offlineLevel
      << ", \"currCoin\": " << m.currCoin << ", \"currDiamond\": " << m.currDiamond
      << ", \"currSelectedWeapon\": " << m.currSelectedWeapon << ", \"currSelectedBallWeapon\": "
      << m.currSelectedBallWeapon << ", \"currSelectedAvatar\": " << m.currSelectedAvatar
      << ", \"purchaseAvatarId\": " << JsonList(m.purchaseAvatarId)
      << ", \"randomSlectedProps\": " << JsonList(m.randomSlectedProps) << "}";
    return o.str();
}

class SixerHost : public content::GameHost {
public:
    SixerHost() { Collectables::OnCollectable_Collect.Add(this, &SixerHost::CountPickup); }
    ~SixerHost() override { Collectables::OnCollectable_Collect.Remove(this, &SixerHost::CountPickup); }
    SixerHost(const SixerHost&) = delete;
    SixerHost& operator=(const SixerHost&) = delete;

    // Pickups collected since start, for scripts that check the wallet against them.
    void CountPickup(CollectablesType type) { ++(type == CollectablesType::COIN ? coinsCollected_ : diamondsCollected_); }

    bool Boot(engine::World& world, const std::string& contentDir, std::string& error) override {
        // A broken design file stops the game here rather than on an empty row mid-round.
        std::shared_ptr<GameDataScriptable> design = LoadDesignData(contentDir, error, FindContentTemplate);
        if (!design || !BuildStartScene(world, std::move(design), error)) return false;
        // A saved record that exists but cannot be read stops the start, before anything is played.
        if (const GameManager* gm = Find(world); gm && gm->_GameDataManager &&
                                                 !gm->_GameDataManager->startError().empty()) {
            error = gm->_GameDataManager->startError();
            return false;
        }
        return true;
    }

    std::optional<std::string> StateName(engine::World& world) override {
        const GameManager* gm = Find(world);
        if (!gm) return std::nullopt;
        return std::string(GamePlayStateName(gm->_CurrentGamePlayState));
    }

    std::vector<std::string> StateNames() const override {
        std::vector<std::string> names;
        for (int s = 0; s <= static_cast<int>(GameManager::GamePlayState::ONBOARDING); ++s)
            names.emplace_back(GamePlayStateName(static_cast<GameManager::GamePlayState>(s)));
        return names;
    }

    std::optional<float> MarkerAngle(engine::World& world) override {
        const GameManager* gm = Find(world);
        if (!gm || !gm->_MarkerObjeect) return std::nullopt;
        return gm->MarkerAngle();
    }

    std::optional<long long> Coins(engine::World& world) override {
        const GameManager* gm = Find(world);
        if (!gm || !gm->_GameDataManager) return std::nullopt;
        return gm->_GameDataManager->userModel.currCoin;
    }

    std::optional<int> ShotDistance(engine::World& world) override {
        const GameManager* gm = Find(world);
        if (!gm) return std::nullopt;
        return gm->currDistanceMeter();
    }

    content::HostResult Dump(engine::World& world, const std::string& file, std::string& error) override {
        const GameManager* gm = Find(world);
        if (!gm || !gm->_GameDataManager) {
            error = "dump: the start scene has no round controller";
            return content::HostResult::Failed;
        }
        std::ostringstream o;
        o << "{\n  \"state\": " << JsonString(GamePlayStateName(gm->_CurrentGamePlayState)) << ",\n";
        o << "  \"time\": " << Json(world.time().time) << ",\n";
        o << "  \"unscaledTime\": " << Json(world.time().unscaledTime) << ",\n";
        o << "  \"frame\": " << world.time().frameCount << ",\n";
        // Where a recording of the sound output is at this moment (0 without a sound device).
        o << "  \"audioFrames\": " << world.GetService<engine::AudioSystem>().backend().framesPlayed() << ",\n";
        o << "  \"progress\": " << ProgressJson(gm->_GameDataManager->userModel) << ",\n";
        o << "  \"hud\": " << HudStateJson(world) << ",\n";
        o << "  \"prefs\": {";
        const auto& names = EnumInfo<PlayerPrefKey>::names;
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string key(names[i]);
            o << (i ? ", " : "") << JsonString(key) << ": " << engine::PlayerPrefs::GetInt(key, 0);
        }
        o << "},\n";
        o << "  \"lastShotDistance\": " << gm->currDistanceMeter() << ",\n";
        o << "  \"pickups\": {\"coinsCollected\": " << coinsCollected_ << ", \"diamondsCollected\": " << diamondsCollected_
          << ", \"inWorld\": " << world.FindObjectsOfType<Collectables>().size()
          << ", \"boostersInWorld\": " << world.FindObjectsOfType<Booster>().size()
          << ", \"boosterUsed\": " << (DiamondSpwaner::BOOSTERUSED ? "true" : "false") << "},\n";
        o << "  \"isPerfectShot\": " << (gm->_IsPerfectShot ? "true" : "false") << ",\n";
        o << "  \"finalrot\": " << Json(gm->finalrot) << ",\n";
        const BallScript* ball = gm->_ballScript;
        o << "  \"ball\": {\"position\": " << (ball ? Json(ball->transform()->position()) : "null")
          << ", \"velocity\": " << (ball && ball->rb ? Json(ball->rb->velocity()) : "null") << "}\n}\n";
        std::ofstream out(file, std::ios::trunc);
        if (!(out << o.str()) || !out.flush()) {
            error = "dump: cannot write " + file;
            return content::HostResult::Failed;
        }
        return content::HostResult::Ok;
    }

private:
    int coinsCollected_ = 0;
    int diamondsCollected_ = 0;

    static GameManager* Find(engine::World& world) {
        world.MakeCurrent();
        return GameManager::SharedInstance();
    }
};

}  // namespace

namespace content {
std::unique_ptr<GameHost> MakeGameHost() { return std::make_unique<SixerHost>(); }
}  // namespace content
