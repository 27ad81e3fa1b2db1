/*
 * Builds clips and samples them: curves are kept one per target, events in time order, and the
 * length follows from both unless it was set. SampleAnimation poses a hierarchy directly, without
 * an Animator, by finding each curve's object by path and its setter in the AnimatedProperties
 * table.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/animation/AnimatedProperty.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

float AnimationClip::length() const {
    // A set length wins even when keys lie beyond it; a negative one means derive it. A last key
    // at 1.2 and an event at 1.5 give 1.5, and an empty clip gives 0.
    if (length_ >= 0.0f) return length_;
    float end = 0.0f;
    for (const AnimationCurveBinding& c : curves_) end = Mathf::Max(end, c.curve.endTime());
    for (const AnimationEvent& e : events_) end = Mathf::Max(end, e.time);
    return end;
}

void AnimationClip::SetCurve(std::string path, std::string type, std::string property, AnimationCurve curve) {
    for (AnimationCurveBinding& c : curves_) {
        // Path, type and property together identify a curve, so setting it again replaces it and
        // keeps its place in the order of writing.
        if (c.path == path && c.type == type && c.property == property) {
            c.curve = std::move(curve);
            return;
        }
    }
    curves_.push_back({std::move(path), std::move(type), std::move(property), std::move(curve)});
}

void AnimationClip::AddEvent(float time, std::string functionName) {
    // The upper bound puts a new event behind those of equal time, so two events at 0.3 fire in
    // the order they were added.
    const auto at = std::upper_bound(events_.begin(), events_.end(), time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, AnimationEvent{time, std::move(functionName)});
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    time = Mathf::Clamp(time, 0.0f, length());
    // Euler channels of one object are gathered and written as one rotation.
    struct Rotation {
        GameObject* object;
        Vector3 euler;
    };
    std::vector<Rotation> rotations;
    for (const AnimationCurveBinding& c : curves_) {
        Transform* t = c.path.empty() ? root.transform() : root.transform()->Find(c.path);
        const AnimatedProperty* p = AnimatedProperties::Find(c.type, c.property);
        if (!t || !p) continue;
        GameObject& go = *t->gameObject();
        const float v = c.curve.Evaluate(time);
        if (p->eulerAxis < 0) {
            p->set(go, v);
            continue;
        }
        auto it = std::find_if(rotations.begin(), rotations.end(),
                               [&](const Rotation& r) { return r.object == &go; });
        if (it == rotations.end()) {
            // Starts from the object's present angles, so an axis without a curve keeps its value
            // when the rotation is written.
            rotations.push_back({&go, t->localEulerAngles()});
            it = rotations.end() - 1;
        }
        it->euler[p->eulerAxis] = v;
    }
    for (const Rotation& r : rotations) r.object->transform()->SetLocalEulerAngles(r.euler);
}

}  // namespace engine
