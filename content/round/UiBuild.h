/*
 * Rect and Stretch create an element and place it, and Picture adds an image to one that exists.
 * Label and ButtonAt combine these steps and return the component, so the caller can go on setting
 * it up.
 */
#pragma once
// Code-made UI: rectangles, pictures, labels and buttons under a canvas, in canvas units of the
// 1080 x 1920 reference screen.
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

// An element of `size` whose centre sits at `position` from the anchor point `anchor` (0..1 of
// the parent).
inline engine::GameObject* Rect(engine::World& world, std::string name, engine::Transform* parent,
                                engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* go = world.CreateGameObject<engine::RectTransform>(std::move(name), parent);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    // Equal anchors pin the element to one point, which makes the size delta its full size. Anchor
    // (0.5, 1), position (0, -110) and size (800, 120) span 50 to 170 units below the parent's
    // top.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

// Covers its parent.
inline engine::GameObject* Stretch(engine::World& world, std::string name, engine::Transform* parent) {
    engine::GameObject* go = world.CreateGameObject<engine::RectTransform>(std::move(name), parent);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    // With anchors at opposite corners the size delta is added to the parent's size, so zero means
    // an exact fit that follows the parent.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return go;
}

// Taps pass through unless asked for, so decoration can't cover a button by accident.
inline engine::Image* Picture(engine::GameObject* go, const engine::Color& color, bool catchesTaps = false) {
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(catchesTaps);
    return image;
}

inline engine::Text* Label(engine::World& world, std::string name, engine::Transform* parent,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                           std::string_view text, float fontSize,
                           const engine::Color& color = engine::Color::white(), bool bold = true) {
    engine::GameObject* go = Rect(world, std::move(name), parent, anchor, position, size);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Text laid over a button must let the tap through to the button's own picture.
    label->SetRaycastTarget(false);
    if (bold) label->SetFontStyle(engine::FontStyle::Bold);
    return label;
}

// The picture has to catch taps, as it is what the button is hit by. The button comes without a
// caption or listener; the caller adds both.
inline engine::Button* ButtonAt(engine::World& world, std::string name, engine::Transform* parent,
                                engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                const engine::Color& color) {
    engine::GameObject* go = Rect(world, std::move(name), parent, anchor, position, size);
    Picture(go, color, true);
    return go->AddComponent<engine::Button>();
}

}  // namespace content
