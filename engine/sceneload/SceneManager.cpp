/*
 * Keeps a list of named builder functions and runs them to fill the world with objects. Immediate
 * loads go straight to Build; asynchronous ones wait in a queue that a hook on the Input phase
 * moves on, and end in the same Build. The free functions at the end forward to the current
 * world's loader. A name has to be registered before a load asks for it, or that load fails.
 */
#include "engine/sceneload/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Recurses through the children so the whole subtree carries the number, not just the root.
void MarkScene(GameObject* go, int number) {
    go->scene = number;
    for (Transform* child : go->transform()->children()) MarkScene(child->gameObject(), number);
}

}  // namespace

SceneLoader::SceneLoader(World& world) : world_(world) {
    // Loads advance at the start of a frame, so a sequence polling them sees the new state that frame.
    hook_.Add(world_, FramePhase::Input, [this] { Advance(); });
}

SceneLoader::~SceneLoader() = default;

void SceneLoader::Register(std::string name, Builder build) {
    for (Entry& e : scenes_)
        if (e.name == name) {
            e.build = std::move(build);
            return;
        }
    scenes_.push_back({std::move(name), std::move(build)});
}

const SceneLoader::Entry* SceneLoader::FindEntry(std::string_view name) const {
    for (const Entry& e : scenes_)
        if (e.name == name) return &e;
    return nullptr;
}

bool SceneLoader::HasScene(std::string_view name) const {
    return FindEntry(name) != nullptr;
}

bool SceneLoader::IsLoaded(std::string_view name) const {
    return std::any_of(loaded_.begin(), loaded_.end(), [&](const LoadedScene& s) { return s.name == name; });
}

void SceneLoader::Build(const Entry& entry, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // A copy of the list, so destroying roots cannot disturb the loop.
        const std::vector<GameObject*> roots = world_.rootObjects();
        for (GameObject* root : roots)
            if (!root->dontDestroyOnLoad) world_.Destroy(root);
        loaded_.clear();
    }
    const int number = nextNumber_++;
    // Listed before the builder runs, so IsLoaded is already true for this name inside it.
    loaded_.push_back({entry.name, number});
    // New roots are recognised by position: with 3 roots here and 2 added by the builder, indices
    // 3 and 4 get the number.
    const size_t before = world_.rootObjects().size();
    {
        World::BuildScope scope(world_);
        entry.build(world_);
        const std::vector<GameObject*>& roots = world_.rootObjects();
        for (size_t i = before; i < roots.size(); ++i) MarkScene(roots[i], number);
    }
}

bool SceneLoader::LoadScene(std::string_view name, LoadSceneMode mode) {
    const Entry* entry = FindEntry(name);
    if (!entry) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been registered");
        return false;
    }
    // The builder may register more scenes; build from a copy of the entry.
    const Entry copy = *entry;
    Build(copy, mode);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>(std::string(name), mode);
    if (!FindEntry(name)) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been registered");
        op->Fail();
        return op;
    }
    pending_.push_back(op);
    return op;
}

void SceneLoader::Advance() {
    if (pending_.empty()) return;
    const std::shared_ptr<SceneLoadOperation> op = pending_.front();
    // Only the front load counts frames; later ones stay at 0 until it is gone. With loadFrames at
    // 10, the third step gives 0.9 * 3 / 10 = 0.27, and the eleventh builds.
    if (op->framesDone_ < loadFrames) {
        ++op->framesDone_;
        op->progress_ =
            0.9f * static_cast<float>(op->framesDone_) / static_cast<float>(std::max(1, loadFrames));
        return;
    }
    // Taken off the queue before building, so a builder may queue further loads; the local shared
    // pointer keeps the operation alive.
    pending_.erase(pending_.begin());
    if (const Entry* entry = FindEntry(op->name_)) {
        const Entry copy = *entry;
        Build(copy, op->mode_);
    } else {
        op->failed_ = true;
    }
    op->progress_ = 1.0f;
    // Set after Build, so code polling isDone finds the builder already run.
    op->done_ = true;
}

namespace SceneManager {

namespace {
SceneLoader* Loader() {
    World* w = World::Current();
    if (!w) Debug::LogError("Scenes need a world; none exists");
    return w ? &w->GetService<SceneLoader>() : nullptr;
}
}  // namespace

void RegisterScene(std::string name, SceneLoader::Builder build) {
    if (SceneLoader* l = Loader()) l->Register(std::move(name), std::move(build));
}
bool LoadScene(std::string_view name, LoadSceneMode mode) {
    SceneLoader* l = Loader();
    return l && l->LoadScene(name, mode);
}
std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (SceneLoader* l = Loader()) return l->LoadSceneAsync(name, mode);
    // Without a world the caller still gets an operation, already done and failed, rather than
    // null.
    auto op = std::make_shared<SceneLoadOperation>(std::string(name), mode);
    op->Fail();
    return op;
}

}  // namespace SceneManager

}  // namespace engine
