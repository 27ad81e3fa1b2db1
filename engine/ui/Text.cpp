/*
 * Records what a label shows and lays it out only when layout() is read. Setters whose values feed
 * the layout mark it stale, and layout() rebuilds if that mark is set or the rectangle differs
 * from the one last used. Several changes between two reads therefore cost one rebuild.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetText(std::string_view t) {
    if (text_ == t) return;
    text_.assign(t.data(), t.size());
    dirty_ = true;
}

void Text::SetFontSize(float s) {
    settings_.fontSize = s;
    dirty_ = true;
}

void Text::SetFontStyle(FontStyle s) {
    fontStyle_ = s;
    dirty_ = true;
}

const std::shared_ptr<Font>& Text::font() const {
    if (font_) return font_;
    return fontStyle_ == FontStyle::Bold ? Font::DefaultBold() : Font::Default();
}

void Text::SetFont(std::shared_ptr<Font> f) {
    font_ = std::move(f);
    dirty_ = true;
}

void Text::SetAlignment(TextAnchor a) {
    settings_.alignment = a;
    dirty_ = true;
}

void Text::SetWrapping(bool w) {
    settings_.wrap = w;
    dirty_ = true;
}

void Text::SetLineSpacing(float s) {
    settings_.lineSpacing = s;
    dirty_ = true;
}

void Text::SetSpriteSheet(std::shared_ptr<const SpriteSheet> sheet) {
    sheet_ = std::move(sheet);
    dirty_ = true;
}

// Leaves dirty_ alone because Build takes no outline; a negative or NaN width is stored as 0.
void Text::SetOutline(const Color& color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width > 0.0f ? width : 0.0f;
}

const TextLayout& Text::layout() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    if (dirty_ || r.x != laidOutRect_.x || r.y != laidOutRect_.y || r.width != laidOutRect_.width ||
        r.height != laidOutRect_.height) {
        TextSettings s = settings_;
        // Filled into a copy, so settings_ holds neither the fallback font nor the raw sheet
        // pointer, and each rebuild resolves both afresh.
        s.font = font();
        s.spriteSheet = sheet_.get();
        layout_.Build(text_, s, r);
        laidOutRect_ = r;
        dirty_ = false;
    }
    return layout_;
}

}  // namespace engine
