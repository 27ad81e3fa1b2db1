/*
 * Sets animator parameters in three ways that differ in what they check first. One group consults
 * a list of names that AddAnimatorParamaterIfExists filled earlier, one writes directly, and the
 * IfExists group searches the animator on every call. The list suits frequent updates, since
 * building it does the search once. A parameter that fails its check is skipped silently.
 */
#include "game/toolkit/QVNAnimator.h"

#include <algorithm>

namespace ExtensionMethods {
// Name and type must both match, so an Int called "Speed" does not count as a Float. A null
// animator or an empty name gives false, which lets the IfExists methods accept both.
bool HasParameterOfType(const engine::Animator* animator, std::string_view name,
                        engine::AnimatorControllerParameterType type) {
    if (name.empty() || !animator) return false;
    for (const auto& p : animator->parameters())
        if (p.type == type && p.name == name) return true;
    return false;
}
}  // namespace ExtensionMethods

namespace Quorvane::Tools {

namespace {
bool Listed(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace

// Meant to run once per parameter before the list is used. A parameter the animator lacks is not
// added, so later updates through the list skip it. Repeated calls add duplicates, which do not
// change the lookup.
void QVNAnimator::AddAnimatorParamaterIfExists(engine::Animator* animator, const std::string& parameterName,
                                               ParameterType type, std::vector<std::string>& parameterList) {
    if (ExtensionMethods::HasParameterOfType(animator, parameterName, type))
        parameterList.push_back(parameterName);
}

// The animator is touched only when the name is listed, so it may be null as long as the list is
// empty. The list must have been built from this same animator, because nothing is checked against
// it again.
void QVNAnimator::UpdateAnimatorBool(engine::Animator* animator, const std::string& parameterName, bool value,
                                     const std::vector<std::string>& parameterList) {
    if (Listed(parameterList, parameterName)) animator->SetBool(parameterName, value);
}
void QVNAnimator::UpdateAnimatorTrigger(engine::Animator* animator, const std::string& parameterName,
                                        const std::vector<std::string>& parameterList) {
    if (Listed(parameterList, parameterName)) animator->SetTrigger(parameterName);
}
void QVNAnimator::SetAnimatorTrigger(engine::Animator* animator, const std::string& parameterName,
                                     const std::vector<std::string>& parameterList) {
    UpdateAnimatorTrigger(animator, parameterName, parameterList);
}
// The list holds names without types, so a name registered as a Bool would pass here too. Callers
// must pair each name with the method for its type.
void QVNAnimator::UpdateAnimatorFloat(engine::Animator* animator, const std::string& parameterName,
                                      float value, const std::vector<std::string>& parameterList) {
    if (Listed(parameterList, parameterName)) animator->SetFloat(parameterName, value);
}
void QVNAnimator::UpdateAnimatorInteger(engine::Animator* animator, const std::string& parameterName,
                                        int value, const std::vector<std::string>& parameterList) {
    if (Listed(parameterList, parameterName)) animator->SetInteger(parameterName, value);
}

// Writes without any check: the animator must not be null, and the caller vouches for the
// parameter.
void QVNAnimator::UpdateAnimatorBool(engine::Animator* animator, const std::string& parameterName,
                                     bool value) {
    animator->SetBool(parameterName, value);
}
void QVNAnimator::UpdateAnimatorTrigger(engine::Animator* animator, const std::string& parameterName) {
    animator->SetTrigger(parameterName);
}
void QVNAnimator::SetAnimatorTrigger(engine::Animator* animator, const std::string& parameterName) {
    animator->SetTrigger(parameterName);
}
void QVNAnimator::UpdateAnimatorFloat(engine::Animator* animator, const std::string& parameterName,
                                      float value) {
    animator->SetFloat(parameterName, value);
}
void QVNAnimator::UpdateAnimatorInteger(engine::Animator* animator, const std::string& parameterName,
                                        int value) {
    animator->SetInteger(parameterName, value);
}

// Walks the animator's parameters on each call, which costs more than the direct form but needs no
// list prepared.
void QVNAnimator::UpdateAnimatorBoolIfExists(engine::Animator* animator, const std::string& parameterName,
                                             bool value) {
    if (ExtensionMethods::HasParameterOfType(animator, parameterName, ParameterType::Bool))
        animator->SetBool(parameterName, value);
}
void QVNAnimator::UpdateAnimatorTriggerIfExists(engine::Animator* animator,
                                                const std::string& parameterName) {
    if (ExtensionMethods::HasParameterOfType(animator, parameterName, ParameterType::Trigger))
        animator->SetTrigger(parameterName);
}
// Same effect as UpdateAnimatorTriggerIfExists, to which it forwards, so a change there applies to
// both names.
void QVNAnimator::SetAnimatorTriggerIfExists(engine::Animator* animator, const std::string& parameterName) {
    UpdateAnimatorTriggerIfExists(animator, parameterName);
}
void QVNAnimator::UpdateAnimatorFloatIfExists(engine::Animator* animator, const std::string& parameterName,
                                              float value) {
    if (ExtensionMethods::HasParameterOfType(animator, parameterName, ParameterType::Float))
        animator->SetFloat(parameterName, value);
}
// Only a parameter of type Int is written; one with the same name but of type Float is left alone.
void QVNAnimator::UpdateAnimatorIntegerIfExists(engine::Animator* animator, const std::string& parameterName,
                                                int value) {
    if (ExtensionMethods::HasParameterOfType(animator, parameterName, ParameterType::Int))
        animator->SetInteger(parameterName, value);
}

}  // namespace Quorvane::Tools
