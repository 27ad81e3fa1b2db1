#include "engine/ui/GUI.h"

#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

void GUIBehaviour::OnEnable() {
    world().GetService<UISystem>().Register(this);
}

void GUIBehaviour::OnDisable() {
    if (UISystem* ui = world().FindService<UISystem>()) ui->Unregister(this);
}

namespace GUI {

void Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    World* w = World::Current();
    if (!w) return;
    UISystem* ui = w->FindService<UISystem>();
    // Outside the pass there is no frame to draw the label in.
    if (ui && ui->inGUIPass()) ui->AddGUILabel(position, text, style);
}

}  // namespace GUI

}  // namespace engine
