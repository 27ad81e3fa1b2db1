/*
 * Keeps replacement clips in a list keyed by the original clip's name, which Set edits and the
 * lookups scan from the front, passing clips without an entry through unchanged.
 */
#include "engine/animation/AnimatorOverrideController.h"

#include <algorithm>

namespace engine {

void AnimatorOverrideController::Set(std::string_view originalClipName, AnimationClipPtr replacement) {
    // Counts each call, even one that removes a name that was not there, so a new version does not
    // prove that a clip changed.
    ++version_;
    const auto it = std::find_if(overrides_.begin(), overrides_.end(),
                                 [&](const Override& o) { return o.original == originalClipName; });
    // Erasing here keeps the list free of empty replacements. ResolveRaw relies on that: it
    // returns an entry's pointer without a null check.
    if (!replacement) {
        if (it != overrides_.end()) overrides_.erase(it);
        return;
    }
    if (it != overrides_.end()) {
        it->replacement = std::move(replacement);
        return;
    }
    overrides_.push_back({std::string(originalClipName), std::move(replacement)});
}

AnimationClipPtr AnimatorOverrideController::Get(std::string_view originalClipName) const {
    for (const Override& o : overrides_)
        if (o.original == originalClipName) return o.replacement;
    return nullptr;
}

AnimationClipPtr AnimatorOverrideController::Resolve(const AnimationClipPtr& original) const {
    if (!original) return original;
    AnimationClipPtr replacement = Get(original->name());
    return replacement ? replacement : original;
}

const AnimationClip* AnimatorOverrideController::ResolveRaw(const AnimationClip* original) const {
    if (!original) return original;
    for (const Override& o : overrides_)
        if (o.original == original->name()) return o.replacement.get();
    return original;
}

}  // namespace engine
