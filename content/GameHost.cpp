// The game's host for the runners: boots the start scene and lets scripts look into the round.
#include "content/GameHost.h"

#include <fstream>
#include <type_traits>

#include "content/ContentTemplates.h"
#include "content/audio/GameAudio.h"
#include "content/data/DesignData.h"
#include "content/hud/HudDump.h"
#include "content/pickups/PickupContent.h"
#include "content/round/MeterContent.h"
#include "content/scenes/StartScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/persist/JsonText.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/physics/Rigidbody.h"
#include "game/ball/BallScript.h"
#include "game/ball/Booster.h"
#include "game/data/DesignReload.h"
#include "game/data/EnumNames.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayerPrefKey.h"
#include "game/pickups/Collectables.h"
#include "game/pickups/DiamondSpwaner.h"
#include "game/round/GameManager.h"
#include "game/ui/BatSelectionHUD.h"
#include "game/ui/HudScreen.h"
#include "game/ui/UiButtonSelection.h"

namespace {

using Json = nlohmann::ordered_json;

// Nine significant digits, as the dump has always written its numbers: a float's exact value.
Json Number(double v) {
    // A float widened to double shows digits it never held: 0.1f reads 0.10000000149011612. Nine
    // digits give 0.100000001, which still parses back to the same float.
    return engine::RoundedJsonNumber(v, 9);
}

// The axes go by position, x then y then z, so a reader of the dump indexes them 0, 1 and 2.
Json VectorJson(const engine::Vector3& v) {
    return Json::array({Number(v.x), Number(v.y), Number(v.z)});
}

// Keeps the list's order and any duplicates. Starting from Json::array() makes an empty list come
// out as [] rather than null.
template <typename T>
Json ListJson(const std::vector<T>& list) {
    Json out = Json::array();
    for (const T& v : list) {
        // The branch has to be settled at compile time: with a plain if, EnumName would also have
        // to compile for the element types that are not enums.
        if constexpr (std::is_enum_v<T>)
            out.push_back(EnumName(v));
        else
            out.push_back(v);
    }
    return out;
}

// Each inner pair starts with a string, which is what makes the library build an object here and
// not an array of arrays. The ordered type keeps the keys in this order. The keys match the
// members' own spelling, so correcting one changes the dump for whatever reads it.
Json ProgressJson(const UserModel& m) {
    return {{"mainLevel", m.mainLevel},
            {"characterUnlockLevel", m.characterUnlockLevel},
            {"bounceLevel", m.bounceLevel},
            {"speedLevel", m.speedLevel},
            {"strngthLevel", m.strngthLevel},
            {"offlineLevel", m.offlineLevel},
            {"currCoin", m.currCoin},
            {"currDiamond", m.currDiamond},
            {"currSelectedWeapon", m.currSelectedWeapon},
            {"currSelectedBallWeapon", m.currSelectedBallWeapon},
            {"currSelectedAvatar", m.currSelectedAvatar},
            {"purchaseAvatarId", ListJson(m.purchaseAvatarId)},
            {"randomSlectedProps", ListJson(m.randomSlectedProps)}};
}

// The host over the one scene that Boot builds. Queries about the round go through Find and read
// the GameManager afresh, answering "nothing" (or -1) while there is none. The host itself keeps
// only the design path, the pickup counts and a cached HUD reference.
class SixerHost : public content::GameHost {
  public:
    // The event is static and holds this object's address, so the destructor must remove the same
    // pair of object and method, or a later pickup would call into a dead host.
    SixerHost() { Collectables::OnCollectable_Collect.Add(this, &SixerHost::CountPickup); }
    ~SixerHost() override { Collectables::OnCollectable_Collect.Remove(this, &SixerHost::CountPickup); }
    // A copy would not be subscribed, so its counts would stand still while the original's went
    // on.
    SixerHost(const SixerHost&) = delete;
    SixerHost& operator=(const SixerHost&) = delete;

    // Pickups collected since start, for scripts that check the wallet against them.
    void CountPickup(CollectablesType type) {
        // Both members are int, so the conditional yields the member itself and ++ changes it in
        // place. Any type other than COIN counts as a diamond.
        ++(type == CollectablesType::COIN ? coinsCollected_ : diamondsCollected_);
    }

    bool Boot(engine::World& world, const std::string& contentDir, std::string& error) override {
        // A broken design file stops the game here rather than on an empty row mid-round.
        designFile_ = GameDataFilePath(contentDir);
        // The path is stored before loading, so DesignFile can name it even after a failed start.
        // The finder lets the loader resolve the template names found in the data.
        std::shared_ptr<GameDataScriptable> design = LoadDesignData(contentDir, error, FindContentTemplate);
        // A null design stops the test before the move, and the message in error is then that of
        // the step that failed.
        if (!design || !BuildStartScene(world, std::move(design), error)) return false;
        // A saved record that exists but cannot be read stops the start, before anything is played.
        if (const GameManager* gm = Find(world);
            gm && gm->_GameDataManager && !gm->_GameDataManager->startError().empty()) {
            error = gm->_GameDataManager->startError();
            // The scene is already built in the world at this point; returning false does not take
            // it down again.
            return false;
        }
        return true;
    }

    // Touches neither a world nor a member of this host, as it may run on another thread beside
    // Boot.
    void Prepare() override { MakeGameSounds(); }

    std::optional<std::string> StateName(engine::World& world) override {
        const GameManager* gm = Find(world);
        if (!gm) return std::nullopt;
        return EnumName(gm->_CurrentGamePlayState);
    }

    std::vector<std::string> StateNames() const override {
        // Takes no world, so the names can be had before a scene exists.
        const auto& names = EnumInfo<GameManager::GamePlayState>::names;
        return {names.begin(), names.end()};
    }

    // The answers are string literals, so the views stay valid after the call.
    std::optional<std::string_view> ScreenName(engine::World& world) override {
        using S = GameManager::GamePlayState;
        const GameManager* gm = Find(world);
        if (!gm) return std::nullopt;
        switch (gm->_CurrentGamePlayState) {
            case S::START:
                return "loading";
            case S::METERTAP:
                // Searches only while the reference is empty; until a HUD is found, each call in
                // this state searches again.
                if (!hud_) hud_ = world.FindObjectOfType<HudScreen>(true);
                if (const HudScreen* hud = hud_.get(); hud && hud->isBatselectionOpen) {
                    // "settings" needs an entry of the SETTING slot whose parent object is active.
                    // With the selection open and that entry hidden, or with no bar at all, the
                    // loop falls through to "lists".
                    if (const UiButtonSelection* bar = hud->_UiButtonSelection)
                        for (const UiButtonObjectContainer& entry : bar->_UiButtonObjectContainerList)
                            if (entry.slotType == SlotType::SETTING && entry._ParentObject &&
                                entry._ParentObject->gameObject()->activeSelf())
                                return "settings";
                    return "lists";
                }
                return "meter";
            case S::BallCOME:
                return "bowl";
            case S::BALLHIT:
                return "flight";
            case S::BALLDISTANCEUI:
                return "distance";
            case S::RESULTUI:
                return "result";
            case S::LEVEL_UPGRADE:
                return "level-up";
            case S::ONBOARDING_UI:
            case S::ONBOARDING:
                return "onboarding";
        }
        // The switch has no default, so a compiler can warn when a new state gets no screen name;
        // a value outside the cases ends here.
        return std::nullopt;
    }

    std::optional<float> MarkerAngle(engine::World& world) override {
        const GameManager* gm = Find(world);
        // The marker object is tested too, since a GameManager can be there without one.
        if (!gm || !gm->_MarkerObjeect) return std::nullopt;
        return gm->MarkerAngle();
    }

    std::optional<std::pair<float, float>> MarkerRange() const override {
        // The range is symmetric about zero: an end angle of 60 would give -60 to 60.
        return std::pair(-MeterEndAngle(), MeterEndAngle());
    }

    std::optional<long long> Coins(engine::World& world) override {
        const GameManager* gm = Find(world);
        if (!gm || !gm->_GameDataManager) return std::nullopt;
        return gm->_GameDataManager->userModel.currCoin;
    }

    std::optional<int> ShotDistance(engine::World& world) override {
        const GameManager* gm = Find(world);
        if (!gm) return std::nullopt;
        // The same figure that Dump writes as lastShotDistance.
        return gm->currDistanceMeter();
    }

    int RoundState(engine::World& world) override {
        const GameManager* gm = Find(world);
        return gm ? static_cast<int>(gm->_CurrentGamePlayState) : -1;
    }

    // Empty until Boot has run.
    std::string DesignFile() const override { return designFile_; }

    content::HostResult ReloadDesign(engine::World& world, const std::string& file,
                                     std::string& error) override {
        // Called for its side effect as well: the world is made current before the reload starts.
        if (!Find(world)) return content::HostResult::NotAvailable;
        // A named file does not replace designFile_, so a later call with an empty name reads the
        // path from Boot again.
        const std::string& path = file.empty() ? designFile_ : file;
        return DesignReload::In(world).Request(path, FindContentTemplate, error)
                   ? content::HostResult::Ok
                   : content::HostResult::Failed;
    }

    content::HostResult Dump(engine::World& world, const std::string& file, std::string& error) override {
        const GameManager* gm = Find(world);
        // Checked before the file is opened, so this failure leaves an earlier dump as it was.
        if (!gm || !gm->_GameDataManager) {
            error = "dump: the start scene has no round controller";
            return content::HostResult::Failed;
        }
        Json o;
        o["state"] = EnumName(gm->_CurrentGamePlayState);
        o["time"] = Number(world.time().time);
        o["unscaledTime"] = Number(world.time().unscaledTime);
        o["frame"] = world.time().frameCount;
        // Where a recording of the sound output is at this moment (0 without a sound device).
        o["audioFrames"] = world.GetService<engine::AudioSystem>().backend().framesPlayed();
        o["progress"] = ProgressJson(gm->_GameDataManager->userModel);
        o["hud"] = HudStateJson(world);
        Json prefs = Json::object();
        const auto& names = EnumInfo<PlayerPrefKey>::names;
        // The index doubles as the key's enum value, so the names must stand in enumerator order,
        // counted from 0 without gaps. A name out of place would pair a key with another key's
        // default.
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string key(names[i]);
            // As the game reads it: a fresh install's SOUND_ON is 1 (on), not 0.
            prefs[key] =
                engine::PlayerPrefs::GetInt(key, PlayerPrefKeyDefault(static_cast<PlayerPrefKey>(i)));
        }
        o["prefs"] = std::move(prefs);
        o["lastShotDistance"] = gm->currDistanceMeter();
        // The first two count events since this host was made; the two "InWorld" figures count the
        // objects found at this moment.
        o["pickups"] = {{"coinsCollected", coinsCollected_},
                        {"diamondsCollected", diamondsCollected_},
                        {"inWorld", world.FindObjectsOfType<Collectables>().size()},
                        {"boostersInWorld", world.FindObjectsOfType<Booster>().size()},
                        {"boosterUsed", DiamondSpwaner::BOOSTERUSED}};
        o["isPerfectShot"] = gm->_IsPerfectShot;
        o["finalrot"] = Number(gm->finalrot);
        const BallScript* ball = gm->_ballScript;
        // Only once a reload was asked for, so the dumps of runs without one stay as they were.
        if (const auto* reload = world.FindObjectOfType<DesignReload>(true))
            o["designBanner"] = reload->bannerText();
        // A missing ball gives null for both fields; a ball without a body still has its position.
        // Json(nullptr) gives both arms of each conditional the same type.
        o["ball"] = {{"position", ball ? VectorJson(ball->transform()->position()) : Json(nullptr)},
                     {"velocity", ball && ball->rb ? VectorJson(ball->rb->velocity()) : Json(nullptr)}};
        std::ofstream out(file, std::ios::trunc);
        // One test covers opening, writing and flushing: a stream that failed to open refuses the
        // output too. The flush matters because a full disk may show only when the buffer is
        // written out.
        if (!(out << engine::DumpJson(o) << '\n') || !out.flush()) {
            error = "dump: cannot write " + file;
            return content::HostResult::Failed;
        }
        return content::HostResult::Ok;
    }

  private:
    std::string designFile_;
    int coinsCollected_ = 0;
    int diamondsCollected_ = 0;

    engine::Ref<HudScreen> hud_;  // found once: ScreenName is asked every frame

    // SharedInstance takes no world, so the wanted one must be made current first. It is still
    // current when the query returns.
    static GameManager* Find(engine::World& world) {
        world.MakeCurrent();
        return GameManager::SharedInstance();
    }
};

}  // namespace

namespace content {
std::unique_ptr<GameHost> MakeGameHost() {
    // The class is local to this file, so callers hold it only through the interface; destroying
    // the pointer ends its pickup subscription.
    return std::make_unique<SixerHost>();
}
}  // namespace content
