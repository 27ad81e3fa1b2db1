#pragma once
// An animation controller asset: parameters, states with their clips, transitions between them,
// and the state it starts in. Animators (Animator.h) run it; many animators may share one.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddParameter("distanceMarker", AnimatorControllerParameterType::Trigger);
//   c->AddState("Hidden", hiddenClip);                       // the first state is the default
//   c->AddState("Show", showClip);
//   c->AddTransition("Hidden", "Show").AddCondition(AnimatorConditionMode::If, "distanceMarker");
//
// Only layer 0 runs. References returned by the Add functions are valid until the next Add.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

const char* ParameterTypeName(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or trigger; Greater / Less a float or integer against the threshold;
// Equals / NotEqual an integer.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // With an exit time, the transition waits until the source state's normalised time reaches
    // it (for a looping state and an exit time below 1: each loop, as it passes that fraction).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Blend length: seconds when fixed, else a fraction of the source state's length.
    float duration = 0.0f;
    bool hasFixedDuration = false;
    // Normalised time the destination starts at.
    float offset = 0.0f;
    // For transitions from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = true;

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, std::string parameter,
                                          float threshold = 0.0f);
    AnimatorStateTransition& SetExitTime(float normalizedTime);
    AnimatorStateTransition& SetDuration(float value, bool fixed = false);
};

struct AnimatorState {
    std::string name;
    AnimationClipPtr motion;  // may be empty: the state then lasts 1 s and drives nothing
    float speed = 1.0f;
    bool loop = false;
    std::vector<AnimatorStateTransition> transitions;  // tried in order
};

struct AnimatorControllerLayer {
    std::string name = "Base Layer";
    std::vector<AnimatorState> states;
    std::string defaultState;
    std::vector<AnimatorStateTransition> anyStateTransitions;  // tried before the state's own
};

class AnimatorController {
  public:
    explicit AnimatorController(std::string name = {});

    const std::string& name() const { return name_; }

    AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
    // The first state of a layer becomes its default.
    AnimatorState& AddState(std::string name, AnimationClipPtr motion, bool loop = false, int layer = 0);
    AnimatorStateTransition& AddTransition(std::string_view from, std::string to, int layer = 0);
    AnimatorStateTransition& AddAnyStateTransition(std::string to, int layer = 0);
    void SetDefaultState(std::string name, int layer = 0);

    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
    // Index of a state in its layer, -1 when none has the name.
    int FindState(std::string_view name, int layer = 0) const;
    // Logs an error for every transition to a missing state or on a missing parameter, and for a
    // missing default state; returns how many. Animators check their controller when given it.
    int Validate() const;
    // Every clip the states use, in state order, each once.
    std::vector<AnimationClipPtr> animationClips() const;
    // Counts the Add and Set calls, after which references into the controller may have moved:
    // animators keep pointers to the states they play while it stays the same.
    unsigned version() const { return version_; }

  private:
    AnimatorControllerLayer& Layer(int layer);

    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
    unsigned version_ = 0;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
