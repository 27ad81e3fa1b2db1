#pragma once
// Scenes: named builders of object trees, loaded by name.
//
//   SceneManager::RegisterScene("Level", [](World& w) { BuildLevel(w); });
//   SceneManager::LoadScene("Start");                      // now, replacing what is loaded
//   auto op = SceneManager::LoadSceneAsync("Level");       // over the next frames, added on top
//   while (!op->isDone()) { bar->fillAmount = op->progress(); co_await NextFrame(); }
//
// An asynchronous load takes `loadFrames` frames (its progress rising to 0.9), then builds the
// scene at the start of the next frame (progress 1, done). Loads run one after another in the order
// they were asked for. A Single load first destroys every root object that is not marked
// dontDestroyOnLoad. Objects built by a scene carry its number in GameObject::scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/PhaseHook.h"
#include "engine/scene/World.h"
#include "engine/sequence/Sequence.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// A scene load in progress. An unknown scene's load is done at once and failed().
class SceneLoadOperation final : public AsyncOperation {
  public:
    SceneLoadOperation(std::string sceneName, LoadSceneMode mode)
        : name_(std::move(sceneName)), mode_(mode) {}
    bool isDone() const override { return done_; }
    float progress() const override { return progress_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return name_; }
    LoadSceneMode mode() const { return mode_; }

    // Ends the operation without building anything.
    void Fail() {
        failed_ = true;
        done_ = true;
    }

  private:
    friend class SceneLoader;
    std::string name_;
    LoadSceneMode mode_;
    float progress_ = 0.0f;
    int framesDone_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// A loaded scene: its name and the number its objects carry.
struct LoadedScene {
    std::string name;
    int number = 0;
};

// The world's scenes. Reach it with world.GetService<SceneLoader>() or through SceneManager::.
class SceneLoader final : public Service {
  public:
    using Builder = std::function<void(World&)>;

    explicit SceneLoader(World& world);
    ~SceneLoader() override;
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Frames an asynchronous load spends before it builds.
    int loadFrames = 10;

    // Registering a name again replaces its builder.
    void Register(std::string name, Builder build);
    bool HasScene(std::string_view name) const;

    // Builds the scene now. False (and an error in the log) for an unknown name.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                       LoadSceneMode mode = LoadSceneMode::Additive);

    const std::vector<LoadedScene>& loadedScenes() const { return loaded_; }
    bool IsLoaded(std::string_view name) const;

  private:
    struct Entry {
        std::string name;
        Builder build;
    };
    const Entry* FindEntry(std::string_view name) const;
    void Build(const Entry& entry, LoadSceneMode mode);
    void Advance();

    World& world_;
    PhaseHook hook_;
    int nextNumber_ = 0;
    std::vector<Entry> scenes_;
    std::vector<LoadedScene> loaded_;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
};

// The names game code uses, on the current world.
namespace SceneManager {
void RegisterScene(std::string name, SceneLoader::Builder build);
bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
}  // namespace SceneManager

}  // namespace engine
