/*
 * Plays the states of a controller's first layer: current_ is the state that runs, and next_ the
 * one being faded in, if any. Advance is the step that does the work: it picks up changes to the
 * controller or overrides, moves the state times, fires clip events, finishes or starts a
 * transition and writes the pose. Play, CrossFade and the controller's transitions change current_
 * and next_ and mark the slots dirty, so the pose rebuilds its list of driven properties before it
 * next writes. Event handlers may call back in here, so playSerial_ counts each restart or
 * transition and lets Advance notice.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

const std::vector<AnimatorControllerParameter>& NoParameters() {
    static const std::vector<AnimatorControllerParameter> none;
    return none;
}

// Turns a state's running time into a time inside its clip. For a clip of 2 seconds, time 5 gives
// 1 when looping and 2 when not.
float SampleTime(const AnimationClip* clip, float time, bool loop) {
    if (!clip) return 0.0f;
    const float length = clip->length();
    if (length <= 0.0f) return 0.0f;
    if (loop) {
        const float t = std::fmod(time, length);
        // fmod keeps the sign of the time, so playing backwards needs the shift: -0.5 in a clip of
        // 2 seconds becomes 1.5.
        return t < 0.0f ? t + length : t;
    }
    return Mathf::Clamp(time, 0.0f, length);
}

}  // namespace

// Controller.

void Animator::SetController(AnimatorControllerPtr controller) {
    Bind(std::move(controller), nullptr);
}

void Animator::SetController(std::shared_ptr<AnimatorOverrideController> overrides) {
    AnimatorControllerPtr base = overrides ? overrides->runtimeAnimatorController() : nullptr;
    Bind(std::move(base), std::move(overrides));
}

// Both SetController forms end here. The versions are noted so that the next Advance sees no
// change, and the tables are built before the default state is entered.
void Animator::Bind(AnimatorControllerPtr controller, std::shared_ptr<AnimatorOverrideController> overrides) {
    controller_ = std::move(controller);
    overrides_ = std::move(overrides);
    if (controller_) controller_->Validate();
    controllerVersion_ = controller_ ? controller_->version() : 0;
    overridesVersion_ = overrides_ ? overrides_->version() : 0;
    ResolveTransitions();
    ReserveSlots();
    ResetToDefault();
}

void Animator::ResetToDefault() {
    // Tells a FireEvents further up the call stack that the state it was playing is gone.
    ++playSerial_;
    params_.clear();
    next_ = Playing{};
    current_ = Playing{};
    transitionElapsed_ = transitionDuration_ = 0.0f;
    slotsDirty_ = true;
    if (!controller_) return;
    KeepParameters();
    const auto& layers = controller_->layers();
    if (layers.empty()) return;
    const int start = controller_->FindState(layers[0].defaultState);
    if (start >= 0) Enter(current_, start, 0.0f);
}

const AnimatorState* Animator::StateAt(int index) const {
    if (!controller_ || index < 0 || controller_->layers().empty()) return nullptr;
    const auto& states = controller_->layers()[0].states;
    return index < static_cast<int>(states.size()) ? &states[static_cast<size_t>(index)] : nullptr;
}

AnimationClipPtr Animator::ResolveClip(int index) const {
    const AnimatorState* s = StateAt(index);
    if (!s) return nullptr;
    return overrides_ ? overrides_->Resolve(s->motion) : s->motion;
}

float Animator::StateLength(int index) const {
    return LengthOf(StateAt(index));
}

// The result is always above zero, so callers divide by it without a check; a clip of zero length
// counts as one second too.
float Animator::LengthOf(const AnimatorState* s) const {
    // Asked several times a frame: no share of the clip taken.
    const AnimationClip* motion = s ? s->motion.get() : nullptr;
    const AnimationClip* clip = overrides_ ? overrides_->ResolveRaw(motion) : motion;
    const float length = clip ? clip->length() : 0.0f;
    return length > 0.0f ? length : 1.0f;  // a state without a clip lasts a second
}

AnimationClipPtr Animator::ClipOfState(std::string_view stateName) const {
    return controller_ ? ResolveClip(controller_->FindState(stateName)) : nullptr;
}

// Returns -1 after a warning, so callers only have to stop on a negative index. A negative layer
// is taken as layer 0.
int Animator::StateOrWarn(std::string_view name, int layer, const char* operation) const {
    if (!controller_) {
        Debug::LogWarning(std::string("Animator on ") + gameObject()->name + ": " + operation +
                          " without a controller");
        return -1;
    }
    if (layer > 0) {
        Debug::LogWarning(std::string("Animator on ") + gameObject()->name + ": " + operation + " on layer " +
                          std::to_string(layer) + ", only layer 0 runs");
        return -1;
    }
    const int index = controller_->FindState(name);
    if (index < 0)
        Debug::LogWarning(std::string("Animator on ") + gameObject()->name + ": " + operation +
                          " found no state \"" + std::string(name) + "\"");
    return index;
}

// Playback.

void Animator::KeepStates() {
    // With an unchanged version this costs one comparison. Otherwise the state indices stay and
    // the pointers are fetched again from them; parameters, transitions and slot room are brought
    // up to date as well.
    if (!controller_ || controller_->version() == controllerVersion_) return;
    controllerVersion_ = controller_->version();
    current_.def = StateAt(current_.state);
    next_.def = StateAt(next_.state);
    KeepParameters();
    ResolveTransitions();
    ReserveSlots();
}

void Animator::KeepParameters() const {
    // Parameters the controller gained since start with their defaults.
    const auto& defs = parameters();
    // params_ runs parallel to the controller's parameter list by index, so values already set are
    // kept and only the tail is added.
    for (size_t i = params_.size(); i < defs.size(); ++i) {
        const AnimatorControllerParameter& p = defs[i];
        ParamValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.type != AnimatorControllerParameterType::Trigger && p.defaultBool;
        params_.push_back(v);
    }
}

// Marks the state as fresh, which lets an event at exactly the starting time fire. Callers mark
// the slots dirty themselves, since the clip changes here.
void Animator::Enter(Playing& p, int state, float seconds) {
    p.state = state;
    p.def = StateAt(state);
    p.time = seconds;
    p.fresh = true;
    p.clip = ResolveClip(state);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const int index = StateOrWarn(stateName, layer, "Play");
    if (index < 0) return;
    PlayInFixedTime(stateName, layer, normalizedTime * StateLength(index));
}

void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
    const int index = StateOrWarn(stateName, layer, "Play");
    if (index < 0) return;
    ++playSerial_;
    next_ = Playing{};
    Enter(current_, index, fixedTime);
    slotsDirty_ = true;
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    const int index = StateOrWarn(stateName, layer, "CrossFade");
    if (index < 0) return;
    // The duration is a fraction of the current state's length, the offset one of the
    // destination's. With 0.25 from a state of 2 seconds the blend takes 0.5 seconds; with nothing
    // playing it is zero and the change is immediate.
    const float from = current_.state >= 0 ? StateLength(current_.state) : 0.0f;
    StartTransition(index, normalizedTransitionDuration * from, normalizedTimeOffset * StateLength(index));
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    const int index = StateOrWarn(stateName, layer, "CrossFade");
    if (index < 0) return;
    StartTransition(index, fixedTransitionDuration, fixedTimeOffset);
}

void Animator::StartTransition(int state, float durationSeconds, float offsetSeconds) {
    ++playSerial_;
    slotsDirty_ = true;
    // A blend already running ends where it is headed; the new one starts from there.
    if (next_.state >= 0) {
        current_ = next_;
        next_ = Playing{};
    }
    // With nothing to fade from or no time to fade in, the state is entered at once and next_
    // stays empty.
    if (current_.state < 0 || durationSeconds <= 0.0f) {
        Enter(current_, state, offsetSeconds);
        return;
    }
    Enter(next_, state, offsetSeconds);
    transitionElapsed_ = 0.0f;
    transitionDuration_ = durationSeconds;
}

void Animator::Advance(float deltaTime) {
    if (!controller_ || current_.state < 0) return;
    KeepStates();
    if (overrides_ && overrides_->version() != overridesVersion_) {
        overridesVersion_ = overrides_->version();
        current_.clip = ResolveClip(current_.state);
        if (next_.state >= 0) next_.clip = ResolveClip(next_.state);
        ReserveSlots();
        slotsDirty_ = true;
    }
    const float delta = deltaTime * speed_;
    const float length = LengthOf(current_.def);
    // The position before this step, kept for the exit-time test, which asks whether the step
    // crossed the exit time.
    const float prevNormalized = current_.time / length;

    Step step = AdvanceState(current_, delta * current_.def->speed);
    // The animator no longer exists here, so no member may be touched.
    if (step == Step::Gone) return;
    // A handler may have changed anything (even the controller): what was read before is read again.
    bool handlersRan = step != Step::Quiet;
    // After a Changed step next_ may be a state the handler has just started, so it is not moved
    // in this frame.
    if (step != Step::Changed && next_.state >= 0) {
        if (handlersRan) KeepStates();
        step = AdvanceState(next_, delta * next_.def->speed);
        if (step == Step::Gone) return;
        handlersRan = handlersRan || step != Step::Quiet;
    }
    if (handlersRan) KeepStates();
    // When a handler has switched states, neither the blend nor the transitions are looked at
    // until the next frame; the pose below is still written.
    if (step != Step::Changed) {
        // The length read at the top holds only while the current state is the same one and no
        // handler ran.
        bool sameState = !handlersRan;
        if (next_.state >= 0) {
            transitionElapsed_ += delta;
            if (transitionElapsed_ >= transitionDuration_) {
                current_ = next_;
                next_ = Playing{};
                slotsDirty_ = true;
                sameState = false;
            }
        }
        // Most states wait for nothing (no transitions here, none from any state).
        if (next_.state < 0 &&
            (!current_.def->transitions.empty() || !controller_->layers()[0].anyStateTransitions.empty()))
            CheckTransitions(prevNormalized, sameState ? length : LengthOf(current_.def));
    }
    if (slotsDirty_ || !slots_.empty()) ApplyPose();
}

Animator::Step Animator::AdvanceState(Playing& p, float delta) {
    const float from = p.time;
    const bool fresh = p.fresh;
    // Leaves `fresh` set, so an animator paused at speed 0 still fires an event at its starting
    // time once it moves.
    if (delta == 0.0f) return Step::Quiet;
    p.time = from + delta;
    p.fresh = false;
    if (delta < 0.0f) return Step::Quiet;  // events fire forwards only
    if (!p.clip || p.clip->events().empty()) return Step::Quiet;
    return FireEvents(p, from, fresh);
}

// Fires the events passed on the way from `from` to p.time, and reports whether the caller can go
// on. Everything needed later is copied first, because a handler may replace the state behind `p`
// or destroy the animator.
Animator::Step Animator::FireEvents(const Playing& p, float from, bool fresh) {
    const unsigned serial = playSerial_;
    const AnimationClipPtr clip = p.clip;  // kept alive through the handlers
    const AnimatorState* state = p.def;
    const float length = clip->length();
    const float to = p.time;
    // Held here so it can still be read after the animator is destroyed.
    const std::shared_ptr<LifeToken> life = lifeToken();
    Step step = Step::Quiet;

    auto fire = [&](const AnimationEvent& e) {
        step = Step::Fired;
        if (!gameObject()->SendMessage(e.functionName))
            Debug::LogError("AnimationEvent '" + e.functionName + "' of clip '" + clip->name() + "' on " +
                            gameObject()->name + " has no receiver");
        // Tested before playSerial_, which is a member and can only be read while the animator
        // lives.
        if (!life->alive)
            step = Step::Gone;
        else if (playSerial_ != serial)
            step = Step::Changed;
        return step == Step::Fired;
    };
    // The start is left out and the end counts, so an event is not fired twice: a step from 0.2 to
    // 0.3 fires one at 0.3, and the next step from 0.3 does not. A fresh state also counts its
    // start.
    auto due = [&](float at) { return (from < at || (fresh && from == at)) && at <= to; };

    if (!state->loop || length <= 0.0f) {
        for (const AnimationEvent& e : clip->events())
            if (due(e.time) && !fire(e)) return step;
        return step;
    }
    // A long frame over a looping clip passes every loop's events in turn.
    const long first = static_cast<long>(std::floor(from / length));
    const long last = static_cast<long>(std::floor(to / length));
    // With a length of 1, a step from 0.9 to 2.1 visits loops 0, 1 and 2: an event at 0 fires at 1
    // and at 2, an event at 0.5 fires once, at 1.5.
    for (long k = first; k <= last; ++k) {
        const float base = static_cast<float>(k) * length;
        for (const AnimationEvent& e : clip->events())
            if (due(base + e.time) && !fire(e)) return step;
    }
    return step;
}

// Transitions.

bool Animator::ExitTimeReached(const AnimatorStateTransition& t, float prevNormalized,
                               float normalized) const {
    // A looping state gets a chance in every loop. With an exit time of 0.75, a step from 1.6 to
    // 1.8 gives m = 1 and passes 1.75; the step from 1.8 to 1.9 gives m = 2 and has to wait for
    // 2.75.
    if (current_.def->loop && t.exitTime < 1.0f) {
        // The first m + exitTime after the previous time; reached if this frame got there.
        const float m = std::floor(prevNormalized - t.exitTime) + 1.0f;
        return m + t.exitTime <= normalized;
    }
    // Otherwise the time counts from the start over all loops and stays reached, so the transition
    // can still be taken later when its conditions come true. An exit time of 1.5 on a looping
    // state waits for one and a half loops.
    return normalized >= t.exitTime;
}

// Looks the names in transitions up once and stores them as indices, in one flat list: the
// any-state transitions first, then those of each state in order. With 2 any-state transitions and
// states that own 3 and 1, the states' entries start at 2 and 5. CheckTransitions counts in the
// same order.
void Animator::ResolveTransitions() {
    resolved_.clear();
    stateTransitions_.clear();
    conditionParams_.clear();
    if (!controller_ || controller_->layers().empty()) return;
    const AnimatorControllerLayer& layer = controller_->layers()[0];
    auto add = [&](const AnimatorStateTransition& t) {
        ResolvedTransition r;
        r.destination = controller_->FindState(t.destinationState);
        // The transition's conditions occupy a run of conditionParams_ starting here; an unknown
        // parameter is stored as -1 and holds its place.
        r.firstCondition = static_cast<uint32_t>(conditionParams_.size());
        r.conditionCount = static_cast<uint32_t>(t.conditions.size());
        for (const AnimatorCondition& c : t.conditions)
            conditionParams_.push_back(FindParameter(c.parameter));
        resolved_.push_back(r);
    };
    for (const AnimatorStateTransition& t : layer.anyStateTransitions) add(t);
    for (const AnimatorState& state : layer.states) {
        stateTransitions_.push_back(static_cast<uint32_t>(resolved_.size()));
        for (const AnimatorStateTransition& t : state.transitions) add(t);
    }
}

const Animator::ResolvedTransition& Animator::Resolved(size_t index, const AnimatorStateTransition& t) {
    // A condition added to a transition kept from its controller does not change the version.
    if (index >= resolved_.size() || resolved_[index].conditionCount != t.conditions.size())
        ResolveTransitions();
    static const ResolvedTransition kNone;  // no destination: never taken
    return index < resolved_.size() ? resolved_[index] : kNone;
}

// All conditions must hold, and a transition with none passes, which is how one with only an exit
// time is taken.
bool Animator::ConditionsHold(const AnimatorStateTransition& t, const ResolvedTransition& r) const {
    const auto& defs = controller_->parameters();
    for (uint32_t k = 0; k < r.conditionCount; ++k) {
        const AnimatorCondition& c = t.conditions[k];
        const int index = conditionParams_[r.firstCondition + k];
        if (index < 0) return false;
        const ParamValue& v = params_[static_cast<size_t>(index)];
        bool ok = false;
        switch (defs[static_cast<size_t>(index)].type) {
            case AnimatorControllerParameterType::Bool:
            case AnimatorControllerParameterType::Trigger:
                ok = (c.mode == AnimatorConditionMode::If && v.b) ||
                     (c.mode == AnimatorConditionMode::IfNot && !v.b);
                break;
            case AnimatorControllerParameterType::Float:
                ok = (c.mode == AnimatorConditionMode::Greater && v.f > c.threshold) ||
                     (c.mode == AnimatorConditionMode::Less && v.f < c.threshold);
                break;
            // Equality drops the fraction of the threshold, so 2.9 matches the value 2, while
            // greater and less compare with the threshold as it is.
            case AnimatorControllerParameterType::Int: {
                const float i = static_cast<float>(v.i);
                ok = (c.mode == AnimatorConditionMode::Greater && i > c.threshold) ||
                     (c.mode == AnimatorConditionMode::Less && i < c.threshold) ||
                     (c.mode == AnimatorConditionMode::Equals && v.i == static_cast<int>(c.threshold)) ||
                     (c.mode == AnimatorConditionMode::NotEqual && v.i != static_cast<int>(c.threshold));
                break;
            }
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const ResolvedTransition& r) {
    const auto& defs = controller_->parameters();
    for (uint32_t k = 0; k < r.conditionCount; ++k) {
        const int index = conditionParams_[r.firstCondition + k];
        if (index >= 0 && defs[static_cast<size_t>(index)].type == AnimatorControllerParameterType::Trigger)
            params_[static_cast<size_t>(index)].b = false;
    }
}

// Takes at most one transition: those from any state come before the state's own, and in each list
// the first that passes every test wins.
void Animator::CheckTransitions(float prevNormalized, float length) {
    if (next_.state >= 0) return;  // a running blend is not interrupted
    const AnimatorControllerLayer& layer = controller_->layers()[0];
    const float normalized = current_.time / length;
    auto take = [&](const AnimatorStateTransition& t, size_t index, bool fromAny) {
        // One that could never wait for anything would fire every frame.
        if (!t.hasExitTime && t.conditions.empty()) return false;
        // The cheap tests first: most transitions wait for a time or a parameter most frames.
        if (t.hasExitTime && !ExitTimeReached(t, prevNormalized, normalized)) return false;
        const ResolvedTransition& r = Resolved(index, t);
        if (!ConditionsHold(t, r)) return false;
        const int dest = r.destination;
        if (dest < 0) return false;
        // Without this, an any-state transition whose conditions stay true would keep restarting
        // its own destination.
        if (fromAny && !t.canTransitionToSelf && dest == current_.state) return false;
        // Done after the last test, so a transition that is turned down leaves its triggers set.
        ConsumeTriggers(r);
        const float duration = t.hasFixedDuration ? t.duration : t.duration * length;
        StartTransition(dest, duration, t.offset * StateLength(dest));
        return true;
    };
    const auto& any = layer.anyStateTransitions;
    for (size_t k = 0; k < any.size(); ++k)
        if (take(any[k], k, true)) return;
    const auto& own = current_.def->transitions;
    const size_t first = static_cast<size_t>(current_.state) < stateTransitions_.size()
                             ? stateTransitions_[static_cast<size_t>(current_.state)]
                             : resolved_.size();
    for (size_t k = 0; k < own.size(); ++k)
        if (take(own[k], first + k, false)) return;
}

// Parameters.

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    return controller_ ? controller_->parameters() : NoParameters();
}

int Animator::FindParameter(std::string_view name) const {
    const auto& defs = parameters();
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].name == name) return static_cast<int>(i);
    return -1;
}

// Adds missing values first, so that the index it returns is good for params_ even if the
// controller gained the parameter since the last Advance. The type must match exactly: SetBool on
// a trigger is refused with a warning.
int Animator::ParamIndex(std::string_view name, AnimatorControllerParameterType type,
                         const char* operation) const {
    KeepParameters();
    const int i = FindParameter(name);
    if (i >= 0) {
        const AnimatorControllerParameterType found = parameters()[static_cast<size_t>(i)].type;
        if (found == type) return i;
        Debug::LogWarning(std::string("Animator on ") + gameObject()->name + ": " + operation +
                          " on parameter \"" + std::string(name) + "\", which is a " +
                          ParameterTypeName(found));
        return -1;
    }
    Debug::LogWarning(std::string("Animator on ") + gameObject()->name + ": " + operation +
                      " found no parameter \"" + std::string(name) + "\"");
    return -1;
}

// The trigger stays set until a transition that names it is taken, ResetTrigger clears it or the
// animator is reset.
void Animator::SetTrigger(std::string_view name) {
    const int i = ParamIndex(name, AnimatorControllerParameterType::Trigger, "SetTrigger");
    if (i >= 0) params_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = ParamIndex(name, AnimatorControllerParameterType::Trigger, "ResetTrigger");
    if (i >= 0) params_[static_cast<size_t>(i)].b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = ParamIndex(name, AnimatorControllerParameterType::Bool, "SetBool");
    if (i >= 0) params_[static_cast<size_t>(i)].b = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = ParamIndex(name, AnimatorControllerParameterType::Float, "SetFloat");
    if (i >= 0) params_[static_cast<size_t>(i)].f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int i = ParamIndex(name, AnimatorControllerParameterType::Int, "SetInteger");
    if (i >= 0) params_[static_cast<size_t>(i)].i = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParamIndex(name, AnimatorControllerParameterType::Bool, "GetBool");
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParamIndex(name, AnimatorControllerParameterType::Float, "GetFloat");
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = ParamIndex(name, AnimatorControllerParameterType::Int, "GetInteger");
    return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}

// State queries.

AnimatorStateInfo Animator::StateInfo(const Playing& p) const {
    AnimatorStateInfo info;
    const AnimatorState* s = StateAt(p.state);
    if (!s) return info;
    info.name = s->name;
    info.length = p.clip ? p.clip->length() : 0.0f;
    // Not wrapped: 2.5 means the middle of the third loop.
    info.normalizedTime = p.time / StateLength(p.state);
    info.speed = s->speed;
    info.loop = s->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return layer <= 0 ? StateInfo(current_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return layer <= 0 ? StateInfo(next_) : AnimatorStateInfo{};
}

// Pose.

void Animator::AddSlots(const AnimationClip& clip, bool sideB) {
    // Adds a clip's curves to the slots, one slot for each object and property. A property that
    // both clips drive shares a slot, with one curve on each side, so it is blended and written
    // once.
    for (const AnimationCurveBinding& c : clip.curves()) {
        Transform* t = c.path.empty() ? transform() : transform()->Find(c.path);
        const AnimatedProperty* p = AnimatedProperties::Find(c.type, c.property);
        if (!t || !p) continue;
        GameObject* go = t->gameObject();
        Slot* slot = nullptr;
        for (Slot& s : slots_)
            if (s.object.get() == go && s.property == p) slot = &s;
        if (!slot) {
            Slot fresh;
            // The present value becomes the rest value, which stands in for the side that has no
            // curve.
            if (!p->get(*go, fresh.rest)) continue;  // the object lacks what holds the property
            fresh.object = go;
            fresh.property = p;
            if (p->eulerAxis >= 0) {
                // The three angles of an object share one rotation slot; angles without a curve
                // keep the value read into its rest.
                for (size_t r = 0; r < rotations_.size(); ++r)
                    if (rotations_[r].object.get() == go) fresh.rotation = static_cast<int>(r);
                if (fresh.rotation < 0) {
                    RotationSlot rs;
                    rs.object = go;
                    rs.rest = t->localEulerAngles();
                    rotations_.push_back(rs);
                    fresh.rotation = static_cast<int>(rotations_.size()) - 1;
                }
            }
            slots_.push_back(fresh);
            slot = &slots_.back();
        }
        (sideB ? slot->b : slot->a) = &c.curve;
    }
}

void Animator::ReserveSlots() {
    // Room for the most a cross-fade between any two states can drive, so that playing a state
    // with more curves than any before does not grow the lists in the middle of a round.
    size_t most = 0, second = 0;
    if (controller_ && !controller_->layers().empty())
        for (const AnimatorState& state : controller_->layers()[0].states) {
            const AnimationClip* motion = state.motion.get();
            const AnimationClip* clip = overrides_ ? overrides_->ResolveRaw(motion) : motion;
            const size_t curves = clip ? clip->curves().size() : 0;
            // Keeps the two largest counts: for 4, 9 and 6 curves, `most` ends as 9 and `second`
            // as 6, so 15 slots are reserved.
            if (curves > most) {
                second = most;
                most = curves;
            } else if (curves > second) {
                second = curves;
            }
        }
    slots_.reserve(most + second);
    rotations_.reserve(most + second);
}

void Animator::RebuildSlots() {
    // Clearing keeps the reserved room. The rest values are read again from the objects as they
    // are now, in the middle of whatever pose they hold.
    slots_.clear();
    rotations_.clear();
    if (current_.clip) AddSlots(*current_.clip, false);
    if (next_.state >= 0 && next_.clip) AddSlots(*next_.clip, true);
    slotsDirty_ = false;
}

// Remembers the last conversion, so a rotation that holds still skips the Euler conversion. Each
// side of a blend has its own memo.
const Quaternion& Animator::EulerMemo::Of(const Vector3& degrees) {
    // Bit for bit (a zero's sign reaches the result), so the rotation is the one Euler gives.
    if (!known || std::memcmp(&degrees, &euler, sizeof euler) != 0) {
        euler = degrees;
        rotation = Quaternion::Euler(degrees);
        known = true;
    }
    return rotation;
}

void Animator::ApplyPose() {
    // Must come first: old slots may point at curves of a clip that is no longer held.
    if (slotsDirty_) RebuildSlots();
    // Nothing plays after an event handler took the controller away.
    if (slots_.empty() || !current_.def) return;
    const bool blending = next_.state >= 0;
    const float tA = SampleTime(current_.clip.get(), current_.time, current_.def->loop);
    const float tB = blending ? SampleTime(next_.clip.get(), next_.time, next_.def->loop) : 0.0f;
    const float w = blending && transitionDuration_ > 0.0f
                        ? Mathf::Clamp01(transitionElapsed_ / transitionDuration_)
                        : 0.0f;
    for (RotationSlot& r : rotations_) r.a = r.b = r.rest;
    for (const Slot& s : slots_) {
        GameObject* go = s.object.get();
        if (!go) continue;
        // With a rest of 2, a curve value of 10 on the incoming side and a weight of 0.25, the
        // property is set to 4.
        const float a = s.a ? s.a->Evaluate(tA) : s.rest;
        const float b = s.b ? s.b->Evaluate(tB) : s.rest;
        if (s.rotation >= 0) {
            RotationSlot& r = rotations_[static_cast<size_t>(s.rotation)];
            r.a[s.property->eulerAxis] = a;
            r.b[s.property->eulerAxis] = b;
            continue;
        }
        s.property->set(*go, blending ? Mathf::LerpUnclamped(a, b, w) : a);
    }
    for (RotationSlot& r : rotations_) {
        GameObject* go = r.object.get();
        if (!go) continue;
        const Quaternion q =
            blending ? Quaternion::Slerp(r.fromA.Of(r.a), r.fromB.Of(r.b), w) : r.fromA.Of(r.a);
        const Quaternion& now = go->transform()->localRotation();
        if (now.x != q.x || now.y != q.y || now.z != q.z || now.w != q.w)
            go->transform()->SetLocalRotation(q);
    }
}

// Life.

void Animator::OnEnable() {
    world().GetService<AnimatorSystem>().Add(*this);
    // Resetting waits for the next enable, so the state can still be queried while the animator is
    // disabled. Parameters set in the meantime go back to their defaults.
    if (resetPending_) {
        resetPending_ = false;
        ResetToDefault();
    }
}

void Animator::OnDisable() {
    if (AnimatorSystem* s = world().FindService<AnimatorSystem>()) s->Remove(*this);
    if (!keepAnimatorStateOnDisable) resetPending_ = true;
}

}  // namespace engine
