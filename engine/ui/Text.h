#pragma once
// A text label: text, font, size (canvas units), colour, alignment, wrapping and inline sprites
// ("<sprite=0> 125" draws sprite 0 of the label's sprite sheet, then the number). The layout is
// computed when read and kept until the text, the settings or the rectangle change.
//
//   label->SetText("Reach 120 meters to level up");
//   label->SetFontSize(48);
//   label->SetAlignment(TextAnchor::MiddleCenter);
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

enum class FontStyle { Normal, Bold };

class Text : public Graphic, public ComponentKindTag<ComponentKind::Text> {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string_view t);
    float fontSize() const { return settings_.fontSize; }
    void SetFontSize(float s);
    // Bold picks the default bold font when no font of the label's own is set.
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s);
    const std::shared_ptr<Font>& font() const;
    void SetFont(std::shared_ptr<Font> f);
    TextAnchor alignment() const { return settings_.alignment; }
    void SetAlignment(TextAnchor a);
    // Wrapping on: lines break at the rectangle's width; off: lines run past it.
    bool wrapping() const { return settings_.wrap; }
    void SetWrapping(bool w);
    float lineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float s);
    // The sheet "<sprite=N>" tags draw from; shared so many labels can use one.
    const std::shared_ptr<const SpriteSheet>& spriteSheet() const { return sheet_; }
    void SetSpriteSheet(std::shared_ptr<const SpriteSheet> sheet);
    // An outline `width` canvas units wide around the glyphs, in `color` (its alpha follows the
    // label's); width 0 draws none. It keeps a label readable over any background.
    const Color& outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    void SetOutline(const Color& color, float width);

    const TextLayout& layout() const;
    float preferredWidth() const { return layout().preferredWidth; }
    float preferredHeight() const { return layout().preferredHeight; }

  private:
    std::string text_;
    TextSettings settings_;
    FontStyle fontStyle_ = FontStyle::Normal;
    std::shared_ptr<Font> font_;
    std::shared_ptr<const SpriteSheet> sheet_;
    Color outlineColor_ = Color::black();
    float outlineWidth_ = 0.0f;

    mutable TextLayout layout_;
    mutable bool dirty_ = true;
    mutable Rect laidOutRect_;
};

}  // namespace engine
