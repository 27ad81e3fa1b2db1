/*
 * Builds the state machine that animators run: layers of states, the transitions between them and
 * the parameters those transitions test. The builder calls that change a layer go through Layer,
 * which makes missing layers and raises the version by which an animator knows its kept state
 * pointers are out of date. States and parameters refer to each other by name, so a transition may
 * be added before its destination exists. Validate looks those names up once the build is
 * finished.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Log.h"

namespace engine {

const char* ParameterTypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "Float";
        case AnimatorControllerParameterType::Int:
            return "Int";
        case AnimatorControllerParameterType::Bool:
            return "Bool";
        case AnimatorControllerParameterType::Trigger:
            return "Trigger";
    }
    // Reached only by a value outside the enumerators; the result is still a valid string.
    return "Float";
}

// Conditions accumulate across calls. The parameter name is not looked up here, so it can be added
// to the controller later.
AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode,
                                                               std::string parameter, float threshold) {
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

// The separate flag tells an exit time of 0 from having none.
AnimatorStateTransition& AnimatorStateTransition::SetExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

// Stores the number together with the flag that tells how to read it, so each call replaces both.
AnimatorStateTransition& AnimatorStateTransition::SetDuration(float value, bool fixed) {
    duration = value;
    hasFixedDuration = fixed;
    return *this;
}

// Starts with one layer, so layer 0 exists before any state is added.
AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {
    layers_.emplace_back();
}

// Grows the list up to the index asked for: Layer(2) on a new controller makes layers 1 and 2. A
// negative index gives layer 0 and adds nothing.
AnimatorControllerLayer& AnimatorController::Layer(int layer) {
    ++version_;  // every caller adds to or changes the layer
    while (static_cast<int>(layers_.size()) <= layer) layers_.emplace_back();
    return layers_[static_cast<size_t>(layer < 0 ? 0 : layer)];
}

// A known name keeps its place in the list and only changes its type, so the indices of the other
// parameters stay as they were.
AnimatorControllerParameter& AnimatorController::AddParameter(std::string name,
                                                              AnimatorControllerParameterType type) {
    ++version_;
    for (AnimatorControllerParameter& p : parameters_) {
        if (p.name == name) {
            p.type = type;
            return p;
        }
    }
    parameters_.push_back({std::move(name), type});
    return parameters_.back();
}

AnimatorState& AnimatorController::AddState(std::string name, AnimationClipPtr motion, bool loop, int layer) {
    AnimatorControllerLayer& l = Layer(layer);
    // The first state of a layer becomes its default. The name is copied here because it is moved
    // from below.
    if (l.states.empty()) l.defaultState = name;
    AnimatorState s;
    s.name = std::move(name);
    s.motion = std::move(motion);
    s.loop = loop;
    l.states.push_back(std::move(s));
    return l.states.back();
}

AnimatorStateTransition& AnimatorController::AddTransition(std::string_view from, std::string to, int layer) {
    AnimatorControllerLayer& l = Layer(layer);
    // Looked up after Layer, so the layer exists by now. Both take a negative layer as 0 and so
    // search the same list.
    const int index = FindState(from, layer);
    // A transition from a state not yet made gets the state, without a clip, so the asset stays whole.
    if (index < 0)
        Debug::LogWarning("AnimatorController " + name_ + ": transition from \"" + std::string(from) +
                          "\", a state it did not have; made it without a clip");
    // A state made here also becomes the default if the layer was empty: AddTransition("A", "B")
    // on a new controller makes A and starts there, while B must still be added.
    AnimatorState& s = index >= 0 ? l.states[static_cast<size_t>(index)]
                                  : AddState(std::string(from), nullptr, false, layer);
    AnimatorStateTransition t;
    t.destinationState = std::move(to);
    s.transitions.push_back(std::move(t));
    return s.transitions.back();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string to, int layer) {
    AnimatorStateTransition t;
    t.destinationState = std::move(to);
    AnimatorControllerLayer& l = Layer(layer);
    l.anyStateTransitions.push_back(std::move(t));
    return l.anyStateTransitions.back();
}

void AnimatorController::SetDefaultState(std::string name, int layer) {
    Layer(layer).defaultState = std::move(name);
}

// Logs each unresolved name and returns how many there were; 0 means none. It looks at layer 0
// alone, the one that runs. A transition with a missing destination and two unknown parameters
// counts as 3.
int AnimatorController::Validate() const {
    int problems = 0;
    auto check = [&](const AnimatorStateTransition& t, const std::string& from) {
        if (FindState(t.destinationState) < 0) {
            Debug::LogError("AnimatorController " + name_ + ": transition from " + from + " to \"" +
                            t.destinationState + "\", which is no state");
            ++problems;
        }
        for (const AnimatorCondition& c : t.conditions) {
            bool known = false;
            // Compares names only; the parameter's type is not held against the condition's mode.
            for (const AnimatorControllerParameter& p : parameters_) known = known || p.name == c.parameter;
            if (!known) {
                Debug::LogError("AnimatorController " + name_ + ": transition from " + from + " tests \"" +
                                c.parameter + "\", which is no parameter");
                ++problems;
            }
        }
    };
    if (layers_.empty()) return problems;
    const AnimatorControllerLayer& l = layers_[0];
    // A layer without states needs no default, so an empty controller reports no problem here.
    if (!l.states.empty() && FindState(l.defaultState) < 0) {
        Debug::LogError("AnimatorController " + name_ + ": default state \"" + l.defaultState +
                        "\" is no state");
        ++problems;
    }
    for (const AnimatorStateTransition& t : l.anyStateTransitions) check(t, "any state");
    for (const AnimatorState& st : l.states)
        for (const AnimatorStateTransition& t : st.transitions) check(t, "\"" + st.name + "\"");
    return problems;
}

// Returns the index of the first state with that name, or -1 if the layer or the state is missing.
// Unlike Layer, it never adds a layer.
int AnimatorController::FindState(std::string_view name, int layer) const {
    if (layer < 0) layer = 0;
    if (layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Collects clips from all layers in the order first met, without overrides. Two states sharing one
// clip object give one entry, since pointers are compared, not contents.
std::vector<AnimationClipPtr> AnimatorController::animationClips() const {
    std::vector<AnimationClipPtr> out;
    for (const AnimatorControllerLayer& l : layers_) {
        for (const AnimatorState& s : l.states) {
            if (!s.motion) continue;
            bool seen = false;
            for (const AnimationClipPtr& c : out) seen = seen || c == s.motion;
            if (!seen) out.push_back(s.motion);
        }
    }
    return out;
}

}  // namespace engine
