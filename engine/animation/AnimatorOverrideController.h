#pragma once
// A controller that plays another's states with some clips replaced, each replacement found by
// the name of the clip it replaces:
//
//   auto overrides = std::make_shared<AnimatorOverrideController>(batsmanController);
//   overrides->Set("PlayerIdle", heavyBatIdle);
//   animator->SetController(overrides);
//
// Changing a replacement while an animator plays it takes effect on that animator's next update.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

class AnimatorOverrideController {
  public:
    explicit AnimatorOverrideController(AnimatorControllerPtr base) : base_(std::move(base)) {}

    const AnimatorControllerPtr& runtimeAnimatorController() const { return base_; }
    // An empty replacement restores the original clip.
    void Set(std::string_view originalClipName, AnimationClipPtr replacement);
    // The replacement for a clip name, empty when there is none.
    AnimationClipPtr Get(std::string_view originalClipName) const;
    // The clip that plays in place of `original`.
    AnimationClipPtr Resolve(const AnimationClipPtr& original) const;
    // The same without taking a share of the clip (per-frame lookups).
    const AnimationClip* ResolveRaw(const AnimationClip* original) const;
    int overridesCount() const { return static_cast<int>(overrides_.size()); }
    // Counts changes, so animators notice them cheaply.
    unsigned version() const { return version_; }

  private:
    struct Override {
        std::string original;
        AnimationClipPtr replacement;
    };
    AnimatorControllerPtr base_;
    std::vector<Override> overrides_;
    unsigned version_ = 0;
};

}  // namespace engine
