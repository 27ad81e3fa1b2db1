#pragma once
// What an engine system needs to take part in the frame: a phase hook that lives as long as the
// system, and the list of members (animators, particle systems, sound players) it walks once a frame.
//
//   PhaseHook hook_{world, FramePhase::Animation, [this] { Advance(); }};
//   MemberList<Animator> animators_;
//   animators_.ForEach([&](Animator& a) { a.Advance(dt); });
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

// Removed when destroyed. Added when made, or later with Add when the system must first make the
// services whose hooks run before its own.
class PhaseHook {
  public:
    PhaseHook() = default;
    PhaseHook(World& world, FramePhase phase, std::function<void()> fn) { Add(world, phase, std::move(fn)); }
    ~PhaseHook() {
        if (world_) world_->RemovePhaseHook(id_);
    }
    PhaseHook(const PhaseHook&) = delete;
    PhaseHook& operator=(const PhaseHook&) = delete;

    void Add(World& world, FramePhase phase, std::function<void()> fn) {
        if (world_) world_->RemovePhaseHook(id_);
        world_ = &world;
        id_ = world.AddPhaseHook(phase, std::move(fn));
    }

  private:
    World* world_ = nullptr;
    int id_ = 0;
};

// Members in the order they joined. One that leaves during a walk is skipped from then on and
// dropped after it; one that joins during a walk waits for the next.
template <typename T>
class MemberList {
  public:
    void Add(T& member) {
        if (std::find(members_.begin(), members_.end(), &member) == members_.end())
            members_.push_back(&member);
    }
    void Remove(const T& member) {
        const auto it = std::find(members_.begin(), members_.end(), &member);
        if (it == members_.end()) return;
        if (walking_)
            *it = nullptr;
        else
            members_.erase(it);
    }
    template <typename Fn>
    void ForEach(Fn&& fn) {
        walking_ = true;
        const size_t n = members_.size();
        for (size_t i = 0; i < n; ++i)
            if (T* m = members_[i]) fn(*m);
        walking_ = false;
        members_.erase(std::remove(members_.begin(), members_.end(), nullptr), members_.end());
    }
    int count() const {
        return static_cast<int>(
            std::count_if(members_.begin(), members_.end(), [](const T* m) { return m; }));
    }
    // Outside a walk, every member and no gap.
    const std::vector<T*>& items() const { return members_; }
    void Reserve(size_t n) { members_.reserve(n); }

  private:
    std::vector<T*> members_;
    bool walking_ = false;
};

}  // namespace engine
