#pragma once
// One setting of a collider (a size, the trigger flag, a material value). It reads as its value and
// is written with `=`, as a plain field is; every write is counted, so the physics world reads the
// settings of its colliders again only after one was written somewhere, instead of every step.
#include <atomic>

namespace engine {

class ColliderSettings {
  public:
    // Writes to collider settings so far, in every world.
    static unsigned writes() { return writes_.load(std::memory_order_relaxed); }

  private:
    template <typename T>
    friend class ColliderSetting;
    static void Written() { writes_.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<unsigned> writes_{0};
};

template <typename T>
class ColliderSetting {
  public:
    ColliderSetting() = default;
    // Implicit, so a default reads `float radius = 0.5f;` as before.
    ColliderSetting(const T& value) : value_(value) {}  // NOLINT(google-explicit-constructor)
    ColliderSetting(const ColliderSetting&) = default;

    ColliderSetting& operator=(const T& value) {
        value_ = value;
        ColliderSettings::Written();
        return *this;
    }
    ColliderSetting& operator=(const ColliderSetting& other) { return *this = other.value_; }

    operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)
    const T& value() const { return value_; }

  private:
    T value_{};
};

}  // namespace engine
