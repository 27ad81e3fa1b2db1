#pragma once
// An animation clip: curves that drive properties of the animated object and of objects under it,
// and events that call a method by name on the animated object's components.
//
//   auto swing = std::make_shared<AnimationClip>("Swing");
//   swing->SetCurve("Bat", "Transform", "localEulerAngles.y", AnimationCurve::Linear(0, 0, 1.2f, 160));
//   swing->AddEvent(0.3f, "OnContact");
//
// A curve's path names the object from the animated one: "" is the object itself, "Body/Bat" a
// child by path. Clips are shared, read-only assets once made.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"

namespace engine {

class GameObject;

struct AnimationEvent {
    float time = 0.0f;  // seconds from the clip's start
    std::string functionName;
};

struct AnimationCurveBinding {
    std::string path;
    std::string type;  // see AnimatedProperty.h
    std::string property;
    AnimationCurve curve;
};

class AnimationClip {
  public:
    explicit AnimationClip(std::string name = {}, float frameRate = 60.0f)
        : name_(std::move(name)), frameRate_(frameRate) {}

    const std::string& name() const { return name_; }
    float frameRate() const { return frameRate_; }
    void SetFrameRate(float fps) { frameRate_ = fps; }
    // Seconds: as set, or else the time of the last key or event.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }
    // A clip's duration as a state plays it at speed 1; the same as length.
    float averageDuration() const { return length(); }

    void SetCurve(std::string path, std::string type, std::string property, AnimationCurve curve);
    // Events are kept sorted by time; several may share a time.
    void AddEvent(float time, std::string functionName);
    const std::vector<AnimationCurveBinding>& curves() const { return curves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Writes the clip's values at `time` (clamped to the clip) on `root` and the objects under it.
    // Fires no events. Curves naming a missing object or an unknown property are skipped.
    void SampleAnimation(GameObject& root, float time) const;

  private:
    std::string name_;
    float frameRate_ = 60.0f;
    float length_ = -1.0f;  // -1: from the keys
    std::vector<AnimationCurveBinding> curves_;
    std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
