#pragma once
// An object template: a named builder that fills a fresh object tree. Instantiating it builds the
// tree first and only then wakes its components, so Awake sees every field the builder set.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

class Template {
  public:
    using Builder = std::function<void(GameObject& root)>;
    // Makes the root's transform; a UI template makes a RectTransform.
    using RootTransform = std::unique_ptr<Transform> (*)();

    Template() = default;
    Template(std::string name, Builder build, RootTransform makeRoot = nullptr)
        : impl_(std::make_shared<const Impl>(Impl{std::move(name), std::move(build), makeRoot})) {}

    bool valid() const { return static_cast<bool>(impl_); }
    explicit operator bool() const { return valid(); }
    const std::string& name() const;
    void Build(GameObject& root) const;
    // A plain Transform unless the template was given its own maker.
    std::unique_ptr<Transform> MakeRootTransform() const;

  private:
    struct Impl {
        std::string name;
        Builder build;
        RootTransform makeRoot = nullptr;
    };
    std::shared_ptr<const Impl> impl_;
};

}  // namespace engine
