#pragma once
// Plays an animation controller on its object: the state machine, the clips' curves (blended
// while a cross-fade runs) and the clips' events.
//
//   animator->SetController(controller);          // enters the default state
//   animator->CrossFade("Swing", 0.1f);          // over a tenth of the current state's length
//   animator->SetTrigger("distanceMarker");
//   animator->SetSpeed(0.0f);                     // holds the pose; events wait too
//
// Animators advance once per frame in the Animation phase (after tweens), in game time unless
// `unscaledTime` is set. An event fires once each time playback passes its time, also when a
// long frame jumps over it; it calls the method of that name on the components of this object
// (GameObject::SendMessage). Deactivating the object returns the animator to its default state
// with default parameters, unless keepAnimatorStateOnDisable is set.
//
// Layer arguments: -1 or 0 (only layer 0 runs).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

struct AnimatorStateInfo {
    std::string_view name;  // empty when there is no such state
    // Seconds played over the clip's length: 2.5 is halfway through the third loop.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
  public:
    // Settings.
    bool keepAnimatorStateOnDisable = false;
    bool unscaledTime = false;

    void SetController(AnimatorControllerPtr controller);
    void SetController(std::shared_ptr<AnimatorOverrideController> overrides);
    // The controller that runs (the base of an override), nullptr without one.
    const AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    AnimatorOverrideController* overrideController() const { return overrides_.get(); }

    // Jumps to a state, from a normalised time.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = 0.0f);
    // Blends from the current pose into a state over a fraction of the current state's length,
    // or over seconds. The destination plays from the offset during the blend.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);

    // Parameters by name. A missing name, or one of another kind, logs a warning and changes
    // nothing (the getters then return 0 / false).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    // The controller's parameters with their kinds, in order; empty without a controller.
    const std::vector<AnimatorControllerParameter>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }

    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const { return layer <= 0 && next_.state >= 0; }
    // The clip a state plays here, overrides applied.
    AnimationClipPtr ClipOfState(std::string_view stateName) const;

    // Moves playback on by `deltaTime` seconds (before the speed). The Animation phase calls it.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Playing {
        int state = -1;
        float time = 0.0f;  // seconds into the state, not wrapped
        bool fresh = true;  // an event at the very start time still fires
        AnimationClipPtr clip;
        const AnimatorState* def = nullptr;  // the controller's state, kept while controllerVersion_ holds
    };
    // What advancing a state's time did: nothing else, ran event handlers, ran one that changed
    // what plays, or ran one that destroyed the animator.
    enum class Step { Quiet, Fired, Changed, Gone };
    struct Slot {
        Ref<GameObject> object;
        const AnimatedProperty* property = nullptr;
        const AnimationCurve* a = nullptr;  // current state's curve
        const AnimationCurve* b = nullptr;  // next state's curve
        float rest = 0.0f;                  // the value before, for a side without a curve
        int rotation = -1;                  // index into rotations_ for Euler channels
    };
    // The last rotation made from a set of angles: a held pose asks for the same one every frame.
    struct EulerMemo {
        Vector3 euler;
        Quaternion rotation;
        bool known = false;
        const Quaternion& Of(const Vector3& degrees);
    };
    struct RotationSlot {
        Ref<GameObject> object;
        Vector3 rest;
        Vector3 a;
        Vector3 b;
        EulerMemo fromA;
        EulerMemo fromB;
    };
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    void Bind(AnimatorControllerPtr controller, std::shared_ptr<AnimatorOverrideController> overrides);
    void ResetToDefault();
    const AnimatorState* StateAt(int index) const;
    float StateLength(int index) const;
    float LengthOf(const AnimatorState* state) const;
    // The kept state pointers again, after the controller changed.
    void KeepStates();
    // A value for every parameter of the controller, also one added after it was given.
    void KeepParameters() const;
    AnimatorStateInfo StateInfo(const Playing& p) const;
    AnimationClipPtr ResolveClip(int index) const;
    int StateOrWarn(std::string_view name, int layer, const char* operation) const;
    void Enter(Playing& p, int state, float seconds);
    void StartTransition(int state, float durationSeconds, float offsetSeconds);
    Step AdvanceState(Playing& p, float delta);
    // The events of p's clip between `from` and its time now, handlers called.
    Step FireEvents(const Playing& p, float from, bool fresh);
    // `length` is the current state's, as StateLength gives it now.
    void CheckTransitions(float prevNormalized, float length);
    // The controller's transitions with the names they hold looked up: the destination state and
    // each condition's parameter. Made when the controller is given and when it changes, so a
    // frame compares numbers, not names.
    struct ResolvedTransition {
        int destination = -1;
        uint32_t firstCondition = 0;  // into conditionParams_
        uint32_t conditionCount = 0;
    };
    void ResolveTransitions();
    const ResolvedTransition& Resolved(size_t index, const AnimatorStateTransition& t);
    bool ConditionsHold(const AnimatorStateTransition& t, const ResolvedTransition& r) const;
    void ConsumeTriggers(const ResolvedTransition& r);
    bool ExitTimeReached(const AnimatorStateTransition& t, float prevNormalized, float normalized) const;
    // Index of the controller's parameter of that name, -1 when none.
    int FindParameter(std::string_view name) const;
    int ParamIndex(std::string_view name, AnimatorControllerParameterType type, const char* operation) const;
    // Room in the pose lists for the two states with the most curves (controller and overrides).
    void ReserveSlots();
    void RebuildSlots();
    void AddSlots(const AnimationClip& clip, bool sideB);
    // Most states drive nothing (no clip, or no curve this object answers to): Advance calls it
    // only when there are slots or they are to be found again.
    void ApplyPose();

    AnimatorControllerPtr controller_;
    std::shared_ptr<AnimatorOverrideController> overrides_;
    unsigned overridesVersion_ = 0;
    unsigned controllerVersion_ = 0;
    mutable std::vector<ParamValue> params_;    // grown by KeepParameters
    std::vector<ResolvedTransition> resolved_;  // any-state transitions first, then each state's
    std::vector<uint32_t> stateTransitions_;    // per state, where its own begin in resolved_
    std::vector<int> conditionParams_;          // per condition, its parameter (-1: none)
    Playing current_;
    Playing next_;
    float transitionElapsed_ = 0.0f;
    float transitionDuration_ = 0.0f;
    float speed_ = 1.0f;
    unsigned playSerial_ = 0;  // bumped by every change of state, so event loops notice
    bool resetPending_ = false;
    bool slotsDirty_ = true;
    std::vector<Slot> slots_;
    std::vector<RotationSlot> rotations_;
};

}  // namespace engine
