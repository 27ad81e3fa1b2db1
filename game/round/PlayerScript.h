#pragma once
// The batsman. Wears the bat, ball and avatar chosen for the coming shot, idles and celebrates with
// the round, and times his swing so the contact frame of the swing clip meets the bowled ball.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/round/GameManager.h"

namespace engine {
class AnimationClip;
class Animator;
class AnimatorOverrideController;
}  // namespace engine

class PlayerCutomization;
enum class SlotType : int;

class PlayerScript : public engine::Component {
  public:
    // After an item is equipped: its index and slot.
    static inline engine::Event<int32_t, SlotType> ChangePlayerProps;
    // The player chose a random item for a slot.
    static inline engine::Event<SlotType> OnRandomSelected;

    // Fractions of the swing clips at which the bat meets the ball.
    float _NormalHitPerc = 0.251f;
    float _PerfectHitPerc = 0.439f;
    engine::Ref<engine::Animator> mAnim;  // found at creation
    engine::Ref<engine::GameObject> _NormalBallHitPoint;
    engine::Ref<engine::GameObject> _PerfectBallHitPoint;
    engine::Ref<engine::GameObject> _ParticleBat;
    std::shared_ptr<const engine::AnimationClip> _NormalClip;
    std::shared_ptr<const engine::AnimationClip> _PerfectClip;
    std::string ANIM_IDLE_STATE;
    std::string ANIM_PERFECT_STATE;
    std::string ANIM_NORMAL_STATE;
    std::vector<std::string> _CelebrationAnimList;
    // Installed on mAnim at creation; its "PlayerIdle" clip is replaced per bat.
    std::shared_ptr<engine::AnimatorOverrideController> _animatorOverrideController;

    PlayerScript();
    ~PlayerScript() override;

    void InitWeapon(int32_t levelNo_);
    void InitBal(int32_t levelNo_);
    void InitCharacter(int32_t levelNo_);
    // Starts the swing timing; `timetotarget_` is the seconds the ball needs to reach the bat.
    void OnBallVelocityLaunch(float timetotarget_);
    // Where the ball meets the bat on this shot.
    engine::GameObject* GetHitPoint() const;
    void ActivateParicle();
    void DeActivateParicle();
    void PlayWeaponIdle();
    void PlayIdle();
    void PlayTapIdle();
    void UpdateIdleAnimation(std::shared_ptr<const engine::AnimationClip> clip_);
    void OnCharacterSlectionEnter();
    void OnCharacterSlectionExit();
    void CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_);

    bool characterSelectionOpen() const { return _isCharacterScelcitonScreenIsOpen; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Sequence PlayHitAnimation(float waitTime_, float remTime_);

    engine::Ref<PlayerCutomization> playerCutomization;
    bool _isCharacterScelcitonScreenIsOpen = false;
};
