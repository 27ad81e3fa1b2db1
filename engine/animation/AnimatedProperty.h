#pragma once
// The properties an animation clip can drive, by the type name of what holds them and the
// property's name: ("Transform", "localPosition.x"), ("GameObject", "active"). Engine modules
// register their own (a UI group's "alpha", a renderer's "enabled") from code that surely runs,
// such as the constructor of their world service; a static initializer in a library may be left
// out by the linker.
//
// Built in: Transform "localPosition.x|y|z", "localEulerAngles.x|y|z" (degrees), "localScale.x|y|z";
// the same under "RectTransform", with its "anchoredPosition.x|y"; GameObject "active" (on above
// 0.5); CanvasGroup "alpha"; Graphic (also as "Image" and "Text") "color.r|g|b|a"; Renderer (also
// as "MeshRenderer") "enabled" (on above 0.5).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

struct AnimatedProperty {
    std::string type;
    std::string property;
    // Both get the object the curve points at. `get` returns false when the object lacks what
    // holds the property; `set` then does nothing.
    std::function<bool(GameObject&, float&)> get;
    std::function<void(GameObject&, float)> set;
    // 0, 1, 2 for the local Euler angles, which are written together as one rotation; else -1.
    int eulerAxis = -1;
};

namespace AnimatedProperties {
// Registering a (type, property) pair again replaces it.
void Register(std::string type, std::string property, std::function<bool(GameObject&, float&)> get,
              std::function<void(GameObject&, float)> set);
// nullptr when nothing is registered under the pair. The pointer stays valid for the program.
const AnimatedProperty* Find(std::string_view type, std::string_view property);
}  // namespace AnimatedProperties

}  // namespace engine
