#pragma once
// The level-up popup, celebrating a level that is saved already: plays "LevelUp" on the podium,
// swaps the shown level number from the old level to the new one when the animation's event calls
// AnimateLevelNumber, raises PlayLevelUpAnimation (the new bat shows its unlock), and after five
// more seconds hands back to GameManager::CheckForOnBoarding and goes (the podium stays for the
// onboarding popup).
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Animator;
class CanvasGroup;
class Text;
}  // namespace engine

class UiLvelUpgrade : public engine::Component {
  public:
    // Once per level-up, when the new number shows.
    static inline engine::Event<> PlayLevelUpAnimation;

    engine::Ref<engine::GameObject> levelPodium;
    int32_t nextLevel = 0;  // counted from 1
    engine::Ref<engine::CanvasGroup> _CanvasGroupparent;
    engine::Ref<engine::Text> _NumberText;

    // The old and the new level, counted from 0.
    void ShowLelelUpgrade(int32_t prevLevel_, int32_t Nextlevel_);
    // Called by the event of the "LevelUp" animation.
    void AnimateLevelNumber();
    // A tap after the first kSkippableAfter seconds: the new number shows, the new bat unlocks if it
    // has not yet, and the popup hands back kUnlockGlimpse seconds after the unlock began. True
    // when it shortened the ceremony.
    bool SkipCeremony();
    // Whether a tap now would shorten the ceremony.
    bool Skippable() const;
    static constexpr float kSkippableAfter = 1.5f;
    static constexpr float kUnlockGlimpse = 1.2f;

    engine::Animator* animator() const { return manim.get(); }

    void Awake() override;

  private:
    engine::Sequence AniamateCoroutine();
    engine::Sequence AniamateNumberCoroutine();
    engine::Sequence FinishAfter(float seconds);
    void RaiseUnlock();
    void HandBack();

    engine::Ref<engine::Animator> manim;
    bool mOpen = false;
    bool mUnlockRaised = false;
    bool mSkipped = false;
    float mOpenedAt = 0.0f;    // game time
    float mUnlockedAt = 0.0f;  // game time of PlayLevelUpAnimation
};
