/*
 * Declares static helpers that write bool, trigger, float and integer parameters of an animation
 * controller. The setters come in three forms: one takes a list of parameter names, one takes
 * none, and one has IfExists in its name. The class has no fields, so the caller owns the list,
 * fills it through AddAnimatorParamaterIfExists and passes it back on later calls.
 * HasParameterOfType puts the question of existence to the controller itself, for one name and one
 * kind.
 */
#pragma once
// Safe setters for an animation controller's parameters: only names known to exist are set.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"

namespace Quorvane::Tools {

using ParameterType = engine::AnimatorControllerParameterType;

// Holds no state and needs no instance: whatever a call works on comes in through its arguments.
class QVNAnimator {
  public:
    // The list is taken by non-const reference because this is the one method here that can add to
    // it. It holds bare names without their kinds, so the kind counts only at this point: a setter
    // cannot tell from the list whether "Speed" was added as a float or as a bool.
    static void AddAnimatorParamaterIfExists(engine::Animator* animator, const std::string& parameterName,
                                             ParameterType type, std::vector<std::string>& parameterList);

    // In this form the list is const, so a setter cannot add a name to it. The list has to be
    // filled before the first call.
    static void UpdateAnimatorBool(engine::Animator* animator, const std::string& parameterName, bool value,
                                   const std::vector<std::string>& parameterList);
    static void UpdateAnimatorTrigger(engine::Animator* animator, const std::string& parameterName,
                                      const std::vector<std::string>& parameterList);
    static void SetAnimatorTrigger(engine::Animator* animator, const std::string& parameterName,
                                   const std::vector<std::string>& parameterList);
    static void UpdateAnimatorFloat(engine::Animator* animator, const std::string& parameterName, float value,
                                    const std::vector<std::string>& parameterList);
    static void UpdateAnimatorInteger(engine::Animator* animator, const std::string& parameterName, int value,
                                      const std::vector<std::string>& parameterList);

    // No list comes in with this form, so a list the caller has built has no influence on these
    // calls.
    static void UpdateAnimatorBool(engine::Animator* animator, const std::string& parameterName, bool value);
    static void UpdateAnimatorTrigger(engine::Animator* animator, const std::string& parameterName);
    static void SetAnimatorTrigger(engine::Animator* animator, const std::string& parameterName);
    static void UpdateAnimatorFloat(engine::Animator* animator, const std::string& parameterName,
                                    float value);
    static void UpdateAnimatorInteger(engine::Animator* animator, const std::string& parameterName,
                                      int value);

    // Names are taken as std::string, so a literal builds a temporary string on each call; a
    // caller that runs every frame can keep the string instead.
    static void UpdateAnimatorBoolIfExists(engine::Animator* animator, const std::string& parameterName,
                                           bool value);
    static void UpdateAnimatorTriggerIfExists(engine::Animator* animator, const std::string& parameterName);
    static void SetAnimatorTriggerIfExists(engine::Animator* animator, const std::string& parameterName);
    static void UpdateAnimatorFloatIfExists(engine::Animator* animator, const std::string& parameterName,
                                            float value);
    static void UpdateAnimatorIntegerIfExists(engine::Animator* animator, const std::string& parameterName,
                                              int value);
};

}  // namespace Quorvane::Tools

namespace ExtensionMethods {
// False for an empty name without asking the controller; else true at the first parameter of that
// kind and name.
bool HasParameterOfType(const engine::Animator* animator, std::string_view name,
                        engine::AnimatorControllerParameterType type);
}  // namespace ExtensionMethods
