#pragma once
// An object template: a named builder that fills a fresh object tree. Instantiating it builds the
// tree first and only then wakes its components, so Awake sees every field the builder set.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Builder build)
        : impl_(std::make_shared<const Impl>(Impl{std::move(name), std::move(build)})) {}

    bool valid() const { return static_cast<bool>(impl_); }
    explicit operator bool() const { return valid(); }
    const std::string& name() const;
    void Build(GameObject& root) const;

private:
    struct Impl {
        std::string name;
        Builder build;
    };
    std::shared_ptr<const Impl> impl_;
};

}  // namespace engine
