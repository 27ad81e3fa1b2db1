#pragma once
// Live reload of the design data while the game runs. A new file is read and checked at once; a good
// one waits for the next safe point (the meter, between rounds: never mid-flight) and is then copied
// over the design data everyone holds, the prices computed again and the HUD told to read it again.
// A refused file changes nothing: the old data stays, and the loader's message shows in a small
// banner (and once in the log) until a good file comes. The saved progress is never touched.
//
// It exists only once a reload was asked for, so a game that never reloads is exactly as before.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/data/GameDataFile.h"
#include "game/data/GameDataScriptable.h"

namespace engine {
class Text;
class World;
}  // namespace engine

class DesignReload : public engine::Component {
  public:
    // The world's reloader, made (with its banner) on first use.
    static DesignReload& In(engine::World& world);

    // Reads and checks `path` now; a good file is applied at the next safe point (at once when the
    // meter is already running). False when the file was refused: `error` then holds the message.
    bool Request(const std::string& path, const TemplateLookup& templates, std::string& error);

    // A change waits for the meter.
    bool pending() const { return static_cast<bool>(mPending); }
    // What the banner shows now; empty when it is hidden.
    const std::string& bannerText() const { return mBanner; }

    void Update() override;

  private:
    bool AtSafePoint() const;
    void Apply();
    void ShowBanner(std::string text, float seconds);

    std::shared_ptr<GameDataScriptable> mPending;
    std::string mPendingPath;
    std::vector<std::string> mPendingStartOnly;
    // The message of the last refused file, logged once until a different one (or a good file) comes.
    std::string mLastRefusal;
    std::string mBanner;
    float mBannerUntil = -1.0f;  // unscaled time it hides at; < 0: until replaced
    engine::Ref<engine::Text> mBannerText;
    engine::Ref<engine::GameObject> mBannerPanel;
};

// The design fields the running game reads only when it starts: a reload that changes them names
// them (they take effect at the next start). Each is compared between the data in use and the new.
struct StartOnlyDesignField {
    const char* name;
    bool (*same)(const GameDataScriptable& a, const GameDataScriptable& b);
};
const std::vector<StartOnlyDesignField>& StartOnlyDesignFields();
// The names of the start-only fields that differ between `inUse` and `fresh`.
std::vector<std::string> ChangedStartOnlyFields(const GameDataScriptable& inUse,
                                                const GameDataScriptable& fresh);
