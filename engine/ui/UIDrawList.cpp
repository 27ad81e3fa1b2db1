/*
 * Turns the canvas trees and immediate-mode labels into triangles and draw commands.
 * BuildUIDrawList first updates the UI, then a Builder walks the active root canvases depth first
 * and adds the labels last, so they paint on top. Alpha and clip travel down the walk as
 * arguments, while the canvas and clip of the current object sit in members that Begin copies into
 * new commands. An emitter must call Begin before it appends geometry, because a command is a
 * contiguous run of the shared index buffer.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Keeps "no mask above" apart from "the masks leave nothing": in the second case `on` is set and
// the rect has zero width or height.
struct Clip {
    bool on = false;
    Rect rect;
};

// Disjoint inputs give an empty rect, not a negative one: x ranges 0..10 and 20..30 give x0 = 20
// and x1 = 10, so the result runs from 20 to 20.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

class Builder {
  public:
    Builder(UIDrawList& out, TextLayout& scratch) : out_(out), guiLayout_(scratch) {}

    // Alpha and clip come by value, so what a group or mask changes here reaches this object and
    // its descendants but not its siblings. An inactive object ends the walk for its whole
    // subtree.
    void Walk(Transform& t, const Canvas& canvas, float parentAlpha, Clip clip) {
        GameObject& go = *t.gameObject();
        if (!go.activeInHierarchy()) return;
        float alpha = parentAlpha;
        // Kinds stored when the components were attached: no cast per component per frame.
        if (go.MayHave(ComponentKind::CanvasGroup))
            for (const auto& c : go.components()) {
                if (!c->Is(ComponentKind::CanvasGroup)) continue;
                const auto& g = static_cast<const CanvasGroup&>(*c);
                // With 0.5 from above, a group of 0.4 yields 0.2, or 0.4 when it ignores its
                // parents. Several enabled groups on one object are applied in component order.
                if (g.enabled()) alpha = (g.ignoreParentGroups() ? 1.0f : alpha) * g.alpha();
            }
        const RectTransform* rt = GetRectTransform(&go);
        // Masks count in overlay canvases alone, where world corners are screen pixels, the unit
        // clipRect is given in.
        if (rt && canvas.renderMode() == RenderMode::ScreenSpaceOverlay &&
            go.MayHave(ComponentKind::RectMask2D)) {
            for (const auto& c : go.components()) {
                if (!c->enabled() || !c->Is(ComponentKind::RectMask2D)) continue;
                // The clip is the axis-aligned box round the four corners, so a rotated mask clips
                // wider than its shape: a 100 by 100 square turned by 45 degrees clips to about
                // 141 by 141.
                const auto corners = rt->GetWorldCorners();
                Rect r = Rect::MinMax(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
                for (const Vector3& p : corners)
                    r = Rect::MinMax(std::min(r.xMin(), p.x), std::min(r.yMin(), p.y),
                                     std::max(r.xMax(), p.x), std::max(r.yMax(), p.y));
                // The first mask on the path sets the rect and deeper ones can just narrow it.
                // This happens before the object's own graphics are emitted, so a mask clips those
                // too.
                clip.rect = clip.on ? Intersect(clip.rect, r) : r;
                clip.on = true;
            }
        }
        // Begin reads these two members. They must be set again here because the subtree walked
        // before this one left its own values in them.
        canvas_ = &canvas;
        clip_ = clip;
        if (rt && (go.MayHave(ComponentKind::Image) || go.MayHave(ComponentKind::Text))) {
            // Component order is paint order within one object: an Image listed before a Text lies
            // under it.
            for (size_t i = 0; i < go.components().size(); ++i) {
                const Component* c = go.components()[i].get();
                if (!c->enabled()) continue;
                if (c->Is(ComponentKind::Image))
                    EmitImage(static_cast<const Image&>(*c), *rt, alpha);
                else if (c->Is(ComponentKind::Text))
                    EmitText(static_cast<const Text&>(*c), *rt, alpha);
            }
        }
        // Children come after the object's own graphics and so cover them. They get the local
        // `clip`, since clip_ may already hold what an earlier child's subtree left there.
        for (size_t i = 0; i < t.children().size(); ++i) Walk(*t.children()[i], canvas, alpha, clip);
    }

    // Labels come after the walks, so the canvas and clip left by the last object are reset first.
    // Without that a label would be tied to that canvas and cut by its mask.
    void EmitGUILabel(const GUILabel& label, int screenHeight) {
        canvas_ = nullptr;
        clip_ = Clip{};
        TextSettings s;
        s.font = label.style.fontStyle == FontStyle::Bold ? Font::DefaultBold() : Font::Default();
        // A size of zero or less means unset and becomes 24.
        s.fontSize = label.style.fontSize > 0 ? static_cast<float>(label.style.fontSize) : 24.0f;
        s.alignment = label.style.alignment;
        s.wrap = label.style.wordWrap;
        // Label positions count down from the top of the screen, the draw list counts up from the
        // bottom. On a 600 pixel high screen, y = 10 with height 20 becomes a bottom edge at 570.
        const Rect screenRect(label.position.x,
                              static_cast<float>(screenHeight) - label.position.y - label.position.height,
                              label.position.width, label.position.height);
        // The layout object is shared by the labels and rebuilt for each, so its glyphs must be
        // emitted before the next label is laid out.
        guiLayout_.Build(label.text, s, screenRect);
        EmitGlyphs(guiLayout_, *s.font, s.fontSize, static_cast<int>(std::lround(s.fontSize)),
                   Matrix4x4::identity(), label.style.normal.textColor, nullptr);
    }

  private:
    // Opens a command at the current end of the index buffer. Its indices must be appended before
    // the next Begin, and the returned reference is good just until then, because another
    // push_back may move the commands.
    UIDrawCommand& Begin(const Texture2D* texture, const Component* source) {
        UIDrawCommand cmd;
        cmd.texture = texture;
        cmd.source = source;
        cmd.canvas = canvas_;
        cmd.worldSpace = canvas_ && canvas_->renderMode() == RenderMode::WorldSpace;
        cmd.clip = clip_.on;
        cmd.clipRect = clip_.rect;
        cmd.firstIndex = static_cast<uint32_t>(out_.indices.size());
        out_.commands.push_back(cmd);
        return out_.commands.back();
    }

    // Returns the vertex's position in the whole shared buffer, so indices are absolute and need
    // no base offset per command.
    uint32_t Vertex(const Matrix4x4& m, float x, float y, float u, float v, const Color& color) {
        out_.vertices.push_back({m.MultiplyPoint3x4(Vector3(x, y, 0.0f)), Vector2(u, v), color});
        return static_cast<uint32_t>(out_.vertices.size() - 1);
    }

    // Corners run bottom left, top left, top right, bottom right, and the two triangles share the
    // diagonal a to c. The count is added to, not set, so many quads can share one command.
    void Quad(UIDrawCommand& cmd, const Matrix4x4& m, const Rect& r, const Rect& uv, const Color& color) {
        const uint32_t a = Vertex(m, r.xMin(), r.yMin(), uv.xMin(), uv.yMin(), color);
        const uint32_t b = Vertex(m, r.xMin(), r.yMax(), uv.xMin(), uv.yMax(), color);
        const uint32_t c = Vertex(m, r.xMax(), r.yMax(), uv.xMax(), uv.yMax(), color);
        const uint32_t d = Vertex(m, r.xMax(), r.yMin(), uv.xMax(), uv.yMin(), color);
        for (uint32_t i : {a, b, c, a, c, d}) out_.indices.push_back(i);
        cmd.indexCount += 6;
    }

    void EmitImage(const Image& image, const RectTransform& rt, float alpha) {
        Color color = image.color() * image.tint();
        color.a *= alpha;
        // A fully faded image leaves before Begin and costs no command.
        if (color.a <= 0.0f) return;
        const Sprite& sprite = image.activeSprite();
        // Without a sprite the white texture leaves the vertex colour unchanged, which gives a
        // plain coloured rectangle.
        const Texture2D* texture = sprite ? sprite.texture.get() : Texture2D::whiteTexture().get();
        const Rect uv = sprite ? sprite.uvRect() : Rect(0, 0, 1, 1);
        Rect r = rt.rect();
        // Shrinks the rect about its centre until it has the sprite's proportions. A 200 by 100
        // rect with a square sprite has ratio 2 against 1, so the width drops to 100 and the left
        // edge moves in by 50. The height tests keep the divisions away from zero.
        if (image.preserveAspect() && sprite && r.height > 0.0f && sprite.rect.height > 0.0f) {
            const float want = sprite.aspect();
            if (r.width / r.height > want) {
                const float w = r.height * want;
                r = Rect(r.center().x - w * 0.5f, r.y, w, r.height);
            } else {
                const float h = r.width / want;
                r = Rect(r.x, r.center().y - h * 0.5f, r.width, h);
            }
        }
        const Matrix4x4 m = rt.localToWorldMatrix();
        // Checked before Begin, so an empty fill leaves no command without indices.
        if (image.type() == Image::Type::Filled && image.fillAmount() <= 0.0f) return;
        UIDrawCommand& cmd = Begin(texture, &image);
        // Past this branch the fill amount lies strictly between 0 and 1.
        if (image.type() != Image::Type::Filled || image.fillAmount() >= 1.0f) {
            Quad(cmd, m, r, uv, color);
            return;
        }
        const float f = image.fillAmount();
        switch (image.fillMethod()) {
            case Image::FillMethod::Horizontal: {
                const bool fromRight = image.fillOrigin() == 1;
                // The rect and its texture part are cut by the same fraction, so the picture is
                // cropped, not squeezed. A width of 200 at 0.25 leaves 50, measured from the right
                // edge when the origin is 1 and from the left otherwise.
                const float w = r.width * f, du = uv.width * f;
                Quad(cmd, m, fromRight ? Rect(r.xMax() - w, r.y, w, r.height) : Rect(r.x, r.y, w, r.height),
                     fromRight ? Rect(uv.xMax() - du, uv.y, du, uv.height) : Rect(uv.x, uv.y, du, uv.height),
                     color);
                break;
            }
            case Image::FillMethod::Vertical: {
                const bool fromTop = image.fillOrigin() == 1;
                // Same cut along the height: origin 1 keeps the top part, other values keep the
                // bottom.
                const float h = r.height * f, dv = uv.height * f;
                Quad(cmd, m, fromTop ? Rect(r.x, r.yMax() - h, r.width, h) : Rect(r.x, r.y, r.width, h),
                     fromTop ? Rect(uv.x, uv.yMax() - dv, uv.width, dv) : Rect(uv.x, uv.y, uv.width, dv),
                     color);
                break;
            }
            case Image::FillMethod::Radial360:
                Radial(cmd, m, r, uv, color, image.fillOrigin(), image.fillClockwise(), f);
                break;
        }
    }

    // A pie of the rectangle from the centre: `amount` of the full turn, starting at the origin edge.
    void Radial(UIDrawCommand& cmd, const Matrix4x4& m, const Rect& r, const Rect& uv, const Color& color,
                int origin, bool clockwise, float amount) {
        static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        // The clamp keeps an origin outside 0 to 3 from reading past the table.
        const float start = kStart[std::clamp(origin, 0, 3)] * kPi / 180.0f;
        // Angles grow counterclockwise with y pointing up, so a clockwise fill sweeps through
        // negative angles.
        const float sweep = 2.0f * kPi * amount * (clockwise ? -1.0f : 1.0f);
        const Vector2 c = r.center();
        const float hw = r.width * 0.5f, hh = r.height * 0.5f;
        // Where a ray from the centre leaves the rectangle: the nearer of the vertical and
        // horizontal sides wins. With half sizes 100 and 50 and angle 0, tx is 100 and ty is
        // infinite, so the point is the middle of the right side. The threshold avoids dividing by
        // a sine or cosine near zero.
        const auto edgePoint = [&](float a) {
            const float dx = std::cos(a), dy = std::sin(a);
            const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : Mathf::Infinity;
            const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : Mathf::Infinity;
            const float t = std::min(tx, ty);
            return Vector2(c.x + dx * t, c.y + dy * t);
        };
        // Texture coordinates come from the point's place in the full rect, so the picture stays
        // still while the pie grows.
        const auto vertexAt = [&](const Vector2& p) {
            const float u = uv.x + (r.width > 0 ? (p.x - r.x) / r.width : 0.0f) * uv.width;
            const float v = uv.y + (r.height > 0 ? (p.y - r.y) / r.height : 0.0f) * uv.height;
            return Vertex(m, p.x, p.y, u, v, color);
        };
        // Break the sweep at the corners so each triangle's outer edge lies on one side.
        std::array<float, 6> cuts{};
        // Six slots suffice: the start, at most four corners and the end.
        int n = 0;
        cuts[static_cast<size_t>(n++)] = 0.0f;
        // Top right, top left, bottom left and bottom right, as angles from the centre. They
        // depend on the proportions and are 45 degrees off the axes for a square alone.
        const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                       std::atan2(-hh, hw)};
        for (float corner : cornerAngles) {
            // Distance along the sweep direction from the start to this corner.
            float d = (corner - start) * (clockwise ? -1.0f : 1.0f);
            while (d <= 0.0f) d += 2.0f * kPi;
            while (d > 2.0f * kPi) d -= 2.0f * kPi;
            // Corners at or beyond the end of the sweep add no cut. For a square filled clockwise
            // from the bottom by 0.25, the sweep is 90 degrees and the corners lie 45, 135, 225
            // and 315 degrees along it, so one stays and the pie has two triangles.
            if (d >= std::fabs(sweep)) continue;
            // Insertion into ascending order; stopping at 1 keeps the start in slot 0.
            int at = n++;
            while (at > 1 && cuts[static_cast<size_t>(at) - 1] > d) {
                cuts[static_cast<size_t>(at)] = cuts[static_cast<size_t>(at) - 1];
                --at;
            }
            cuts[static_cast<size_t>(at)] = d;
        }
        // The kept corners are all smaller than the sweep, so appending its end keeps the cuts
        // sorted.
        cuts[static_cast<size_t>(n++)] = std::fabs(sweep);
        const uint32_t centre = vertexAt(c);
        const float dir = clockwise ? -1.0f : 1.0f;
        // A fan round one shared centre vertex: n cuts make n - 1 triangles, and neighbours repeat
        // their common edge point as separate vertices.
        for (int i = 0; i + 1 < n; ++i) {
            const uint32_t a = vertexAt(edgePoint(start + dir * cuts[static_cast<size_t>(i)]));
            const uint32_t b = vertexAt(edgePoint(start + dir * cuts[static_cast<size_t>(i) + 1]));
            for (uint32_t k : {centre, a, b}) out_.indices.push_back(k);
            cmd.indexCount += 3;
        }
    }

    // Paints back to front: outline copies, then the glyphs, then the inline sprites.
    void EmitText(const Text& text, const RectTransform& rt, float alpha) {
        Color color = text.color() * text.tint();
        color.a *= alpha;
        if (color.a <= 0.0f || text.text().empty()) return;
        const TextLayout& layout = text.layout();
        Font& font = *text.font();
        const bool overlay = canvas_ && canvas_->renderMode() == RenderMode::ScreenSpaceOverlay;
        // Overlay glyphs are rasterised at their size on screen: font size 20 under a scale of 2
        // asks for 40 pixel glyphs. Elsewhere the font size itself is used.
        const float scale = overlay ? std::fabs(rt.lossyScale().x) : 1.0f;
        // The clamp bounds the raster size alone. The quads are still measured with the unclamped
        // font size, so very large text keeps its size and is stretched from 256 pixel glyphs.
        const int pixelSize = std::clamp(static_cast<int>(std::lround(text.fontSize() * scale)), 4, 256);
        if (const float w = text.outlineWidth(); w > 0.0f) {
            // The glyphs again under the label, shifted round a circle of the outline's width.
            Color outline = text.outlineColor() * text.tint();
            outline.a *= color.a;
            constexpr int kCopies = 8;
            // Eight copies, 45 degrees apart. Width 2 gives shifts of (2, 0), about (1.41, 1.41),
            // (0, 2) and so on, in the label's local units, so the outline scales with the label.
            for (int i = 0; i < kCopies; ++i) {
                const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(kCopies);
                EmitGlyphs(layout, font, text.fontSize(), pixelSize, rt.localToWorldMatrix(), outline, &text,
                           Vector2(std::cos(a) * w, std::sin(a) * w));
            }
        }
        EmitGlyphs(layout, font, text.fontSize(), pixelSize, rt.localToWorldMatrix(), color, &text);
        const SpriteSheet* sheet = text.spriteSheet().get();
        for (const TextElement& e : layout.elements) {
            // Without a sheet the icons are skipped and the glyphs stay.
            if (e.kind != TextElement::Kind::Sprite || !sheet) continue;
            const Sprite* s = sheet->Get(e.spriteIndex);
            if (!s || !*s) continue;
            // Icons keep their own colours; only the alpha follows the label.
            Color iconColor = Color::white() * text.tint();
            iconColor.a = color.a;
            // An icon uses its own texture, not the font atlas, so it gets a command to itself.
            UIDrawCommand& cmd = Begin(s->texture.get(), &text);
            Quad(cmd, rt.localToWorldMatrix(), e.box, s->uvRect(), iconColor);
        }
    }

    void EmitGlyphs(const TextLayout& layout, Font& font, float fontSize, int pixelSize, const Matrix4x4& m,
                    const Color& color, const Component* source, const Vector2& offset = Vector2()) {
        // Rasterise first: the atlas may grow, which moves every texture coordinate.
        for (const TextElement& e : layout.elements)
            if (e.kind == TextElement::Kind::Glyph) font.Image(e.codepoint, pixelSize);
        // The atlas and its size are read after the first loop, because the division below needs
        // the size the atlas has once the glyphs are in it.
        const Texture2D& atlas = *font.atlas();
        const float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
        // Opened at the first visible glyph, so text made of blanks adds no command. The pointer
        // stays valid because nothing else calls Begin within this loop.
        UIDrawCommand* cmd = nullptr;
        for (const TextElement& e : layout.elements) {
            if (e.kind != TextElement::Kind::Glyph) continue;
            const Font::GlyphImage& g = font.Image(e.codepoint, pixelSize);
            if (g.empty) continue;
            if (!cmd) cmd = &Begin(&atlas, source);
            // Glyph metrics are fractions of the font size: a left of 0.1 at size 20 shifts the
            // quad by 2. Across, it starts from the element's box; vertically, from the baseline.
            const Rect quad(e.box.x + g.left * fontSize + offset.x,
                            e.baseline + g.bottom * fontSize + offset.y, g.width * fontSize,
                            g.height * fontSize);
            // From atlas pixels to the 0..1 range: x = 64 in an atlas 256 wide becomes 0.25.
            const Rect uv(g.atlasRect.x / aw, g.atlasRect.y / ah, g.atlasRect.width / aw,
                          g.atlasRect.height / ah);
            Quad(*cmd, m, quad, uv, color);
        }
    }

    UIDrawList& out_;
    const Canvas* canvas_ = nullptr;
    Clip clip_;
    TextLayout& guiLayout_;
};

}  // namespace

void BuildUIDrawList(World& world, UIDrawList& out) {
    UISystem& ui = world.GetService<UISystem>();
    ui.UpdateCanvases();
    // Kept outside the retry loop, so another attempt reuses the collected labels and does not run
    // OnGUI twice in one build.
    ui.RunGUIPass();
    // A glyph first drawn this frame can grow an atlas; then the list is made again with the final
    // texture coordinates (the glyphs are cached by then).
    for (int attempt = 0; attempt < 3; ++attempt) {
        const unsigned growths = Font::atlasGrowths();
        out.Clear();
        out.screenWidth = world.input().screenWidth();
        out.screenHeight = world.input().screenHeight();
        // One layout serves all calls, so two builds must not run at the same time.
        static TextLayout scratch;  // kept, so GUI labels lay out without allocating
        Builder builder(out, scratch);
        for (Canvas* canvas : ui.canvases())
            if (canvas->isActiveAndEnabled()) builder.Walk(*canvas->transform(), *canvas, 1.0f, {});
        for (const GUILabel& label : ui.guiLabels()) builder.EmitGUILabel(label, out.screenHeight);
        // An unchanged count means no atlas grew during this attempt, so its coordinates agree
        // with each other. The loop ends after three attempts at the latest.
        if (Font::atlasGrowths() == growths) break;
    }
}

}  // namespace engine
