#pragma once
// Immediate-mode drawing over everything else, for debug readouts such as a frame-rate counter. A
// GUIBehaviour's OnGUI runs once per drawn frame; the labels it asks for are drawn that frame only.
// GUI rectangles are in screen pixels with the origin at the top-left, y going down.
//
//   class FPSScript : public GUIBehaviour {
//       void OnGUI() override {
//           if (printFps) GUI::Label(Rect(Screen::width() - 200, 0, 200, 50), text, _GuiStyle);
//       }
//   };
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {

struct GUIStyleState {
    Color textColor = Color::white();
};

struct GUIStyle {
    GUIStyleState normal;
    int fontSize = 0;  // 0: 24 pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    bool wordWrap = false;
};

struct GUILabel {
    Rect position;  // top-left origin, as given
    std::string text;
    GUIStyle style;
};

// A subclass that overrides OnEnable or OnDisable calls these too: they sign it up for the pass.
class GUIBehaviour : public Component {
  public:
    virtual void OnGUI() = 0;
    void OnEnable() override;
    void OnDisable() override;
};

namespace GUI {
// Adds a label to this frame's list; only valid inside OnGUI.
void Label(const Rect& position, std::string_view text, const GUIStyle& style = {});
}  // namespace GUI

}  // namespace engine
