#include "content/hud/HudArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace hudart {
namespace {

using engine::Color;
using engine::Vector2;

// Coverage of a point in 0..1 picture space (origin bottom-left): inside or not. Plain data with a
// box around it, so painting tests only the shapes a row of samples crosses.
struct Shape {
    enum class Kind { Circle, Ring, Box, Stroke, Polygon, RoundBox, Custom };
    Kind kind;
    float p[6] = {};
    std::vector<Vector2> points;                       // Polygon
    bool (*custom)(float, float) = nullptr;            // Custom
    float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;  // nothing is covered outside
    // Up to two boxes (x0, y0, x1, y1) wholly covered, with room to spare for rounding: a pixel
    // inside one needs no test of its samples.
    float inner[2][4] = {{1, 1, 0, 0}, {1, 1, 0, 0}};

    bool Contains(float x, float y) const {
        switch (kind) {
            case Kind::Circle: {
                const float cx = p[0], cy = p[1], radius = p[2];
                return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
            }
            case Kind::Ring: {
                const float cx = p[0], cy = p[1], outer = p[2], inner = p[3];
                const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                return d <= outer * outer && d >= inner * inner;
            }
            case Kind::Box:
                return x >= p[0] && x <= p[2] && y >= p[1] && y <= p[3];
            case Kind::Stroke: {
                const Vector2 a{p[0], p[1]}, b{p[2], p[3]};
                const float half = p[4];
                const Vector2 ab{b.x - a.x, b.y - a.y};
                const Vector2 ap{x - a.x, y - a.y};
                const float t =
                    std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
                const float dx = ap.x - ab.x * t, dy = ap.y - ab.y * t;
                return dx * dx + dy * dy <= half * half;
            }
            case Kind::Polygon: {
                // Even-odd.
                const std::vector<Vector2>& pts = points;
                bool inside = false;
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    if ((pts[i].y > y) != (pts[j].y > y) &&
                        x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                        inside = !inside;
                }
                return inside;
            }
            case Kind::RoundBox: {
                // In pixel units of a w x h picture.
                const float w = p[0], h = p[1], r = p[2];
                const float px = x * w, py = y * h;
                const float qx = std::max(std::abs(px - w * 0.5f) - (w * 0.5f - r), 0.0f);
                const float qy = std::max(std::abs(py - h * 0.5f) - (h * 0.5f - r), 0.0f);
                return qx * qx + qy * qy <= r * r;
            }
            case Kind::Custom:
                return custom(x, y);
        }
        return false;
    }

    // Whether every sample between the corner samples (xa, ya) and (xb, yb) is covered: for the
    // convex kinds when all four corners are.
    bool Covers(float xa, float ya, float xb, float yb) const {
        if (xa < x0 || xb > x1 || ya < y0 || yb > y1) return false;
        for (const float* b : inner)
            if (xa >= b[0] && xb <= b[2] && ya >= b[1] && yb <= b[3]) return true;
        switch (kind) {
            case Kind::Circle:
            case Kind::Box:
            case Kind::Stroke:
            case Kind::RoundBox:
                return Contains(xa, ya) && Contains(xb, ya) && Contains(xa, yb) && Contains(xb, yb);
            case Kind::Ring:
            case Kind::Polygon:
            case Kind::Custom:
                return false;
        }
        return false;
    }
};

// A box a little larger than the shape, so rounding at its edge never cuts a covered sample off.
Shape Bounded(Shape s, float x0, float y0, float x1, float y1) {
    constexpr float kMargin = 1e-3f;
    s.x0 = x0 - kMargin;
    s.y0 = y0 - kMargin;
    s.x1 = x1 + kMargin;
    s.y1 = y1 + kMargin;
    return s;
}

struct Layer {
    Shape shape;
    Color color;
};

// Four by four samples per pixel, later layers over earlier ones. Row by row of samples, only the
// layers whose box the row crosses are tested, and only inside their boxes. A pixel whose samples
// all fall inside the topmost layer that reaches it (the inside of a panel, most of a picture) takes
// that layer's colour without testing its samples one by one: the same bytes, far fewer tests.
std::vector<uint8_t> Rasterise(int w, int h, const std::vector<Layer>& layers) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    constexpr int kSamples = 4;
    std::vector<const Layer*> crossing;
    std::vector<float> sums(static_cast<size_t>(w) * 4);
    // Per pixel of the row: the layer it lies wholly inside, kEmpty when no layer covers any of its
    // samples, or nullptr when its samples are tested.
    std::vector<const Layer*> solid(static_cast<size_t>(w));
    const Layer kEmpty{};
    const auto sample = [](int pixel, int s, int size) {
        return (static_cast<float>(pixel) + (static_cast<float>(s) + 0.5f) / kSamples) /
               static_cast<float>(size);
    };
    // A pixel's colour from its samples' sums.
    const auto resolve = [](const float* sum, uint8_t* out) {
        const float r = sum[0], g = sum[1], b = sum[2], a = sum[3];
        const float alpha = a / (kSamples * kSamples);
        auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        out[0] = byte(alpha > 0 ? r / a : 0);
        out[1] = byte(alpha > 0 ? g / a : 0);
        out[2] = byte(alpha > 0 ? b / a : 0);
        out[3] = byte(alpha);
    };
    // What a pixel wholly inside each layer comes to, summed sample by sample as below.
    std::vector<uint8_t> solidBytes(layers.size() * 4);
    for (size_t i = 0; i < layers.size(); ++i) {
        const Color& c = layers[i].color;
        float sum[4] = {};
        for (int n = 0; n < kSamples * kSamples; ++n) {
            sum[0] += c.r * c.a;
            sum[1] += c.g * c.a;
            sum[2] += c.b * c.a;
            sum[3] += c.a;
        }
        resolve(sum, &solidBytes[i * 4]);
    }
    for (int py = 0; py < h; ++py) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        const float ya = sample(py, 0, h), yb = sample(py, kSamples - 1, h);
        for (int px = 0; px < w; ++px) {
            const float xa = sample(px, 0, w), xb = sample(px, kSamples - 1, w);
            const Layer* seen = &kEmpty;
            for (size_t i = layers.size(); i-- > 0;) {
                const Shape& shape = layers[i].shape;
                if (xb < shape.x0 || xa > shape.x1 || yb < shape.y0 || ya > shape.y1) continue;
                seen = shape.Covers(xa, ya, xb, yb) ? &layers[i] : nullptr;
                break;
            }
            solid[static_cast<size_t>(px)] = seen;
        }
        for (int sy = 0; sy < kSamples; ++sy) {
            const float y = sample(py, sy, h);
            crossing.clear();
            for (const Layer& layer : layers)
                if (y >= layer.shape.y0 && y <= layer.shape.y1) crossing.push_back(&layer);
            if (crossing.empty()) continue;
            for (int px = 0; px < w; ++px) {
                if (solid[static_cast<size_t>(px)]) continue;
                float* sum = &sums[static_cast<size_t>(px) * 4];
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = sample(px, sx, w);
                    // The last layer that covers the sample is the one seen.
                    for (size_t i = crossing.size(); i-- > 0;) {
                        const Layer& layer = *crossing[i];
                        if (x < layer.shape.x0 || x > layer.shape.x1 || !layer.shape.Contains(x, y)) continue;
                        const Color& c = layer.color;
                        sum[0] += c.r * c.a;
                        sum[1] += c.g * c.a;
                        sum[2] += c.b * c.a;
                        sum[3] += c.a;
                        break;
                    }
                }
            }
        }
        for (int px = 0; px < w; ++px) {
            const size_t at =
                (static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 4;
            if (const Layer* layer = solid[static_cast<size_t>(px)]) {
                if (layer != &kEmpty)
                    std::memcpy(&rgba[at], &solidBytes[static_cast<size_t>(layer - layers.data()) * 4], 4);
                continue;  // an empty pixel stays clear
            }
            resolve(&sums[static_cast<size_t>(px) * 4], &rgba[at]);
        }
    }
    return rgba;
}

// Painted when first drawn: a run that draws nothing never pays for its pictures.
engine::Sprite Paint(int w, int h, std::vector<Layer> layers, const char* name) {
    auto texture = std::make_shared<engine::Texture2D>(
        w, h,
        [w, h, layers = std::move(layers)](std::vector<uint8_t>& rgba) { rgba = Rasterise(w, h, layers); });
    texture->name = name;
    return engine::Sprite::Create(texture, {}, name);
}

void SetInner(Shape& s, int i, float x0, float y0, float x1, float y1) {
    s.inner[i][0] = x0;
    s.inner[i][1] = y0;
    s.inner[i][2] = x1;
    s.inner[i][3] = y1;
}

Shape Circle(float cx, float cy, float radius) {
    Shape s =
        Bounded({Shape::Kind::Circle, {cx, cy, radius}}, cx - radius, cy - radius, cx + radius, cy + radius);
    const float half = radius * 0.7f;  // under the inscribed square's radius / sqrt(2)
    SetInner(s, 0, cx - half, cy - half, cx + half, cy + half);
    return s;
}
Shape Ring(float cx, float cy, float outer, float inner) {
    return Bounded({Shape::Kind::Ring, {cx, cy, outer, inner}}, cx - outer, cy - outer, cx + outer,
                   cy + outer);
}
Shape Box(float x0, float y0, float x1, float y1) {
    Shape s = Bounded({Shape::Kind::Box, {x0, y0, x1, y1}}, x0, y0, x1, y1);
    SetInner(s, 0, x0, y0, x1, y1);  // the same test as Contains
    return s;
}
// A segment with round ends, `half` thick on each side.
Shape Stroke(Vector2 a, Vector2 b, float half) {
    return Bounded({Shape::Kind::Stroke, {a.x, a.y, b.x, b.y, half}}, std::min(a.x, b.x) - half,
                   std::min(a.y, b.y) - half, std::max(a.x, b.x) + half, std::max(a.y, b.y) + half);
}
// Even-odd fill of a closed outline.
Shape Polygon(std::vector<Vector2> points) {
    float x0 = 1.0f, y0 = 1.0f, x1 = 0.0f, y1 = 0.0f;
    for (const Vector2& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Shape s{Shape::Kind::Polygon};
    s.points = std::move(points);
    return Bounded(std::move(s), x0, y0, x1, y1);
}
Shape RoundBox(float w, float h, float r) {
    Shape s = Bounded({Shape::Kind::RoundBox, {w, h, r}}, 0, 0, 1, 1);
    // The cross between the corners, a pixel in from every edge.
    SetInner(s, 0, (r + 1.0f) / w, 1.0f / h, 1.0f - (r + 1.0f) / w, 1.0f - 1.0f / h);
    SetInner(s, 1, 1.0f / w, (r + 1.0f) / h, 1.0f - 1.0f / w, 1.0f - (r + 1.0f) / h);
    return s;
}
// Any other outline, tested over the whole picture.
Shape Custom(bool (*inside)(float x, float y)) {
    Shape s{Shape::Kind::Custom};
    s.custom = inside;
    return Bounded(std::move(s), 0, 0, 1, 1);
}

// A point (x, y) of a 64 x 64 picture in 0..1 picture space.
Vector2 At64(float x, float y) {
    return {x / 64.0f, y / 64.0f};
}

const Color kWhite = Color::white();

engine::Sprite Cached(const char* name, const std::function<engine::Sprite()>& make) {
    static std::map<std::string, engine::Sprite> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, make()).first;
    return it->second;
}

}  // namespace

engine::Sprite Panel(int width, int height, int radius) {
    static std::map<std::tuple<int, int, int>, engine::Sprite> cache;
    const auto key = std::make_tuple(width, height, radius);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const int w = std::max(2, width / 2), h = std::max(2, height / 2);
    const float r = static_cast<float>(radius) / 2.0f;
    return cache[key] =
               Paint(w, h, {{RoundBox(static_cast<float>(w), static_cast<float>(h), r), kWhite}}, "Panel");
}

engine::Sprite Strength() {
    return Cached("Strength", [] {
        return Paint(64, 64,
                     {{Box(0.22f, 0.46f, 0.78f, 0.54f), kWhite},
                      {Box(0.12f, 0.28f, 0.26f, 0.72f), kWhite},
                      {Box(0.74f, 0.28f, 0.88f, 0.72f), kWhite},
                      {Box(0.04f, 0.36f, 0.14f, 0.64f), kWhite},
                      {Box(0.86f, 0.36f, 0.96f, 0.64f), kWhite}},
                     "Strength");
    });
}

engine::Sprite Speed() {
    return Cached("Speed", [] {
        return Paint(64, 64,
                     {{Polygon({{0.58f, 0.96f},
                                {0.2f, 0.44f},
                                {0.46f, 0.44f},
                                {0.36f, 0.04f},
                                {0.8f, 0.58f},
                                {0.54f, 0.58f}}),
                       kWhite}},
                     "Speed");
    });
}

engine::Sprite Bounce() {
    return Cached("Bounce", [] {
        return Paint(64, 64,
                     {{Circle(0.5f, 0.66f, 0.24f), kWhite},
                      {Stroke({0.12f, 0.14f}, {0.88f, 0.14f}, 0.04f), kWhite},
                      {Stroke({0.3f, 0.3f}, {0.22f, 0.22f}, 0.03f), kWhite},
                      {Stroke({0.7f, 0.3f}, {0.78f, 0.22f}, 0.03f), kWhite}},
                     "Bounce");
    });
}

engine::Sprite Offline() {
    return Cached("Offline", [] {
        return Paint(64, 64,
                     {{Ring(0.5f, 0.5f, 0.44f, 0.34f), kWhite},
                      {Stroke({0.5f, 0.5f}, {0.5f, 0.78f}, 0.045f), kWhite},
                      {Stroke({0.5f, 0.5f}, {0.7f, 0.42f}, 0.045f), kWhite}},
                     "Offline");
    });
}

engine::Sprite Bat() {
    return Cached("Bat", [] {
        return Paint(64, 64,
                     {{Stroke({0.3f, 0.3f}, {0.72f, 0.72f}, 0.12f), kWhite},
                      {Stroke({0.1f, 0.1f}, {0.3f, 0.3f}, 0.045f), kWhite}},
                     "Bat");
    });
}

engine::Sprite Ball() {
    return Cached("Ball", [] {
        return Paint(64, 64,
                     {{Circle(0.5f, 0.5f, 0.4f), kWhite},
                      {Ring(0.22f, 0.5f, 0.3f, 0.25f), Color::clear()},
                      {Ring(0.78f, 0.5f, 0.3f, 0.25f), Color::clear()}},
                     "Ball");
    });
}

engine::Sprite Avatar() {
    return Cached("Avatar", [] {
        return Paint(64, 64,
                     {{Circle(0.5f, 0.68f, 0.2f), kWhite},
                      {Custom([](float x, float y) {
                           const float dx = (x - 0.5f) / 0.38f, dy = (y - 0.08f) / 0.4f;
                           return y >= 0.08f && dx * dx + dy * dy <= 1.0f;
                       }),
                       kWhite}},
                     "Avatar");
    });
}

engine::Sprite Settings() {
    return Cached("Settings", [] {
        const Shape gear = Custom([](float x, float y) {
            const float dx = x - 0.5f, dy = y - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::atan2(dy, dx);
            const float tooth = std::cos(a * 8.0f) > 0.2f ? 0.44f : 0.34f;
            return r <= tooth && r >= 0.14f;
        });
        return Paint(64, 64, {{gear, kWhite}}, "Settings");
    });
}

namespace {
Layer Speaker() {
    return {
        Polygon(
            {{0.08f, 0.36f}, {0.26f, 0.36f}, {0.5f, 0.14f}, {0.5f, 0.86f}, {0.26f, 0.64f}, {0.08f, 0.64f}}),
        kWhite};
}
}  // namespace

engine::Sprite SoundOn() {
    return Cached("SoundOn", [] {
        const Shape waves = Custom([](float x, float y) {
            const float dx = x - 0.5f, dy = y - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            return dx > 0.08f && std::abs(dy) < dx * 1.1f &&
                   ((r > 0.18f && r < 0.25f) || (r > 0.33f && r < 0.4f));
        });
        return Paint(64, 64, {Speaker(), {waves, kWhite}}, "SoundOn");
    });
}

engine::Sprite SoundOff() {
    return Cached("SoundOff", [] {
        return Paint(64, 64,
                     {Speaker(),
                      {Stroke({0.62f, 0.34f}, {0.9f, 0.66f}, 0.045f), kWhite},
                      {Stroke({0.62f, 0.66f}, {0.9f, 0.34f}, 0.045f), kWhite}},
                     "SoundOff");
    });
}

engine::Sprite Coin(int pixels) {
    const std::string name = pixels == 64 ? "Coin" : "Coin" + std::to_string(pixels);
    return Cached(name.c_str(), [pixels] {
        return Paint(pixels, pixels,
                     {{Circle(0.5f, 0.5f, 0.46f), Color(0.85f, 0.6f, 0.08f, 1.0f)},
                      {Circle(0.5f, 0.5f, 0.38f), Color(1.0f, 0.82f, 0.2f, 1.0f)},
                      {Box(0.44f, 0.28f, 0.56f, 0.72f), Color(0.85f, 0.6f, 0.08f, 1.0f)}},
                     "Coin");
    });
}

engine::Sprite Diamond() {
    return Cached("Diamond", [] {
        return Paint(
            64, 64,
            {{Polygon({{0.5f, 0.06f}, {0.94f, 0.6f}, {0.76f, 0.86f}, {0.24f, 0.86f}, {0.06f, 0.6f}}),
              Color(0.25f, 0.8f, 1.0f, 1.0f)},
             {Polygon({{0.5f, 0.06f}, {0.7f, 0.6f}, {0.3f, 0.6f}}), Color(0.55f, 0.92f, 1.0f, 1.0f)}},
            "Diamond");
    });
}

engine::Sprite Dice() {
    return Cached("Dice", [] {
        const Color hole = Color::clear();
        return Paint(64, 64,
                     {{RoundBox(64.0f, 64.0f, 12.0f), kWhite},
                      {Circle(0.28f, 0.72f, 0.08f), hole},
                      {Circle(0.72f, 0.72f, 0.08f), hole},
                      {Circle(0.5f, 0.5f, 0.08f), hole},
                      {Circle(0.28f, 0.28f, 0.08f), hole},
                      {Circle(0.72f, 0.28f, 0.08f), hole}},
                     "Dice");
    });
}

engine::Sprite Burst() {
    return Cached("Burst", [] {
        std::vector<Vector2> star;
        for (int i = 0; i < 24; ++i) {
            const float a = static_cast<float>(i) * 3.14159265f / 12.0f;
            const float r = (i % 2 == 0) ? 0.48f : 0.22f;
            star.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
        }
        return Paint(96, 96, {{Polygon(star), kWhite}}, "Burst");
    });
}

namespace {

constexpr int kItemIcon = 96;  // pixels: shown at 160 canvas units, about as many pixels at 1080 x 1920

// A point of a bat lying on the diagonal: `u` along it from the lower-left end, `v` across it (to the
// upper left), both in picture units.
Vector2 Along(float u, float v) {
    // The bats run from u = 0 to about 1.1, centred on the picture.
    constexpr float k = 0.52f, origin = 0.5f - 0.55f * k;
    return {origin + (u - v) * k, origin + (u + v) * k};
}

Shape Shaft(float u0, float u1, float half) {
    return Stroke(Along(u0, 0), Along(u1, 0), half);
}

// An ellipse on the diagonal, as an outline of 32 points.
Shape Oval(float u, float v, float ru, float rv) {
    std::vector<Vector2> points;
    for (int i = 0; i < 32; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 32.0f;
        points.push_back(Along(u + std::cos(a) * ru, v + std::sin(a) * rv));
    }
    return Polygon(std::move(points));
}

Shape Outline(std::initializer_list<std::pair<float, float>> uv) {
    std::vector<Vector2> points;
    for (const auto& [u, v] : uv) points.push_back(Along(u, v));
    return Polygon(std::move(points));
}

Color Lighter(const Color& c, float t) {
    return Color::Lerp(c, Color::white(), t);
}
Color Darker(const Color& c, float t) {
    return Color::Lerp(c, Color::black(), t);
}

}  // namespace

engine::Sprite BatIcon(BatArt art, const Color& head, const Color& handle) {
    std::vector<Layer> layers;
    switch (art) {
        case BatArt::Pan:  // a handle and a round pan with its rim
            layers = {{Shaft(0.06f, 0.62f, 0.05f), handle},
                      {Circle(Along(0.86f, 0).x, Along(0.86f, 0).y, 0.25f), head},
                      {Circle(Along(0.86f, 0).x, Along(0.86f, 0).y, 0.19f), Lighter(head, 0.18f)}};
            break;
        case BatArt::Drumstick:  // a tapering stick with a round tip, its grip in the handle's colour
            layers = {{Outline({{0.06f, -0.055f}, {1.02f, -0.025f}, {1.02f, 0.025f}, {0.06f, 0.055f}}), head},
                      {Circle(Along(1.06f, 0).x, Along(1.06f, 0).y, 0.055f), head},
                      {Shaft(0.06f, 0.36f, 0.058f), handle}};
            break;
        case BatArt::Banana: {  // a curved fruit, its stalk at the handle's end
            std::vector<Vector2> points;
            for (int i = 0; i <= 16; ++i) {
                const float t = static_cast<float>(i) / 16.0f;
                points.push_back(Along(0.16f + 0.9f * t,
                                       0.2f * std::sin(3.14159265f * t) + 0.09f * std::sin(3.14159265f * t)));
            }
            for (int i = 16; i >= 0; --i) {
                const float t = static_cast<float>(i) / 16.0f;
                points.push_back(Along(0.16f + 0.9f * t,
                                       0.2f * std::sin(3.14159265f * t) - 0.09f * std::sin(3.14159265f * t)));
            }
            layers = {{Polygon(std::move(points)), head},
                      {Shaft(0.04f, 0.2f, 0.035f), handle},
                      {Circle(Along(1.06f, 0).x, Along(1.06f, 0).y, 0.025f), Darker(head, 0.6f)}};
            break;
        }
        case BatArt::Oar:  // a long shaft and a flat blade
            layers = {{Shaft(0.04f, 0.72f, 0.038f), handle}, {Oval(0.88f, 0, 0.3f, 0.13f), head}};
            break;
        case BatArt::Fish: {  // a fish on a stick: tail, body, fin and eye
            layers = {{Shaft(0.04f, 0.34f, 0.035f), handle},
                      {Outline({{0.28f, 0}, {0.16f, 0.17f}, {0.16f, -0.17f}}), head},
                      {Oval(0.66f, 0, 0.38f, 0.17f), head},
                      {Outline({{0.56f, 0.14f}, {0.72f, 0.28f}, {0.78f, 0.13f}}), Darker(head, 0.2f)},
                      {Circle(Along(0.9f, 0.05f).x, Along(0.9f, 0.05f).y, 0.03f), Darker(head, 0.75f)}};
            break;
        }
        case BatArt::HockeyStick:  // a straight shaft that turns into its blade
            layers = {{Shaft(0.04f, 0.86f, 0.038f), handle},
                      {Outline({{0.78f, -0.05f},
                                {1.04f, -0.05f},
                                {1.08f, 0.0f},
                                {1.08f, 0.26f},
                                {0.96f, 0.26f},
                                {0.96f, 0.05f},
                                {0.78f, 0.05f}}),
                       head}};
            break;
        case BatArt::Umbrella: {  // a closed-up view: its canopy, shaft and hooked handle
            std::vector<Vector2> canopy;
            for (int i = 0; i <= 16; ++i) {
                const float a = -1.5707963f + 3.14159265f * static_cast<float>(i) / 16.0f;
                canopy.push_back(Along(0.72f + std::cos(a) * 0.36f, std::sin(a) * 0.36f));
            }
            for (int i = 3; i >= 1; --i)  // the scalloped edge between the ribs
                canopy.push_back(Along(0.76f, -0.36f + 0.18f * static_cast<float>(i)));
            layers = {{Shaft(0.14f, 1.1f, 0.025f), handle},
                      {Polygon(std::move(canopy)), head},
                      {Stroke(Along(0.14f, 0), Along(0.08f, -0.05f), 0.03f), handle},
                      {Stroke(Along(0.08f, -0.05f), Along(0.11f, -0.12f), 0.03f), handle}};
            break;
        }
        case BatArt::CricketBat:  // the blade with its shoulders, the grip above it
            layers = {{Outline({{0.4f, -0.1f},
                                {1.06f, -0.1f},
                                {1.1f, -0.06f},
                                {1.1f, 0.06f},
                                {1.06f, 0.1f},
                                {0.4f, 0.1f},
                                {0.36f, 0.04f},
                                {0.36f, -0.04f}}),
                       head},
                      {Shaft(0.06f, 0.4f, 0.04f), handle},
                      {Shaft(0.5f, 1.0f, 0.012f), Darker(head, 0.15f)}};
            break;
        case BatArt::Crowbar:  // a painted bar with its bent claw
            layers = {{Shaft(0.06f, 0.98f, 0.035f), handle},
                      {Stroke(Along(0.98f, 0), Along(1.08f, 0.1f), 0.035f), head},
                      {Stroke(Along(1.08f, 0.1f), Along(1.04f, 0.2f), 0.03f), head},
                      {Shaft(0.06f, 0.16f, 0.036f), head}};
            break;
        case BatArt::BattleAxe:  // a long haft and a curved blade
            layers = {{Shaft(0.04f, 1.06f, 0.035f), handle},
                      {Outline({{0.68f, 0.02f},
                                {0.6f, 0.3f},
                                {0.72f, 0.38f},
                                {0.86f, 0.4f},
                                {1.0f, 0.38f},
                                {1.12f, 0.3f},
                                {1.04f, 0.02f}}),
                       head},
                      {Outline({{0.72f, 0.3f}, {0.86f, 0.34f}, {1.06f, 0.3f}, {1.04f, 0.26f}, {0.86f, 0.3f}}),
                       Lighter(head, 0.35f)}};
            break;
    }
    return Paint(kItemIcon, kItemIcon, std::move(layers), "BatIcon");
}

engine::Sprite AvatarIcon(const AvatarArt& art, bool silhouette) {
    const Color shade(0.75f, 0.75f, 0.75f, 1.0f);
    const Color shirt = silhouette ? Color::white() : art.shirt;
    const Color skin = silhouette ? Color::white() : art.skin;
    const auto worn = [&](const Color& c) { return silhouette ? shade : c; };
    constexpr float hx = 0.5f, hy = 0.68f, hr = 0.19f;  // the head
    std::vector<Layer> layers = {{Circle(hx, hy, hr), skin},
                                 {Circle(0.5f, 0.2f, 0.34f), shirt},
                                 {Box(0.16f, 0.0f, 0.84f, 0.2f), shirt},
                                 // the collar, in the skin's colour
                                 {Polygon({{0.42f, 0.54f}, {0.58f, 0.54f}, {0.5f, 0.43f}}), skin}};
    switch (art.headwear) {
        case Headwear::None:
            break;
        case Headwear::Cap: {
            const Color cap = worn(Color::FromBytes(30, 60, 160));
            std::vector<Vector2> dome;
            for (int i = 0; i <= 16; ++i) {
                const float a = 3.14159265f * static_cast<float>(i) / 16.0f;
                dome.push_back({hx + std::cos(a) * (hr + 0.015f), hy + 0.03f + std::sin(a) * (hr + 0.01f)});
            }
            layers.push_back({Polygon(std::move(dome)), cap});
            layers.push_back({Box(0.5f, hy + 0.0f, 0.84f, hy + 0.05f), cap});  // the visor
            break;
        }
        case Headwear::Helmet: {
            const Color helmet = worn(Color::FromBytes(20, 40, 110));
            std::vector<Vector2> shell;
            for (int i = 0; i <= 20; ++i) {
                const float a = -0.35f + 3.84f * static_cast<float>(i) / 20.0f;
                shell.push_back({hx + std::cos(a) * (hr + 0.04f), hy + std::sin(a) * (hr + 0.04f)});
            }
            layers.push_back({Polygon(std::move(shell)), helmet});
            const Color grille = silhouette ? shade : Color::gray();
            for (int i = 0; i < 3; ++i) {
                const float y = hy - 0.02f - 0.05f * static_cast<float>(i);
                layers.push_back({Stroke({hx - 0.15f, y}, {hx + 0.15f, y}, 0.012f), grille});
            }
            layers.push_back({Stroke({hx, hy - 0.12f}, {hx, hy - 0.0f}, 0.012f), grille});
            break;
        }
        case Headwear::Headband:
            layers.push_back({Box(hx - hr - 0.005f, hy + 0.06f, hx + hr + 0.005f, hy + 0.11f),
                              worn(Color::FromBytes(220, 30, 30))});
            break;
    }
    if (art.glasses) {
        const Color lens = silhouette ? shade : Color::FromBytes(15, 15, 20);
        layers.push_back({Circle(hx - 0.075f, hy - 0.01f, 0.05f), lens});
        layers.push_back({Circle(hx + 0.075f, hy - 0.01f, 0.05f), lens});
        layers.push_back({Stroke({hx - 0.03f, hy}, {hx + 0.03f, hy}, 0.012f), lens});
    }
    return Paint(kItemIcon, kItemIcon, std::move(layers), "AvatarIcon");
}

engine::Sprite Icon(IconShape shape, const Color& color, const Color& accent) {
    std::vector<Layer> layers;
    switch (shape) {
        case IconShape::Bat:
            // A bat standing diagonally: the blade, then the handle at its top.
            layers = {
                {Polygon({At64(14, 8), At64(24, 8), At64(63, 47), At64(63, 55), At64(53, 55), At64(14, 16)}),
                 color},
                {Polygon(
                     {At64(46, 40), At64(50, 40), At64(61, 51), At64(61, 55), At64(57, 55), At64(46, 44)}),
                 accent}};
            break;
        case IconShape::Ball: {
            const Shape seam = Custom([](float x, float y) {
                const float px = x * 64.0f, py = y * 64.0f;
                return px >= 10.0f && px <= 54.0f &&
                       std::abs(py - 32.5f - std::sin(px * 0.15f) * 4.0f) <= 0.7f;
            });
            layers = {{Circle(0.5f, 0.5f, 24.0f / 64.0f), color}, {seam, accent}};
            break;
        }
        case IconShape::Avatar:
            // The head, then the shoulders over its lower edge.
            layers = {{Circle(0.5f, 44.0f / 64.0f, 12.0f / 64.0f), accent},
                      {Circle(0.5f, 12.0f / 64.0f, 22.0f / 64.0f), color},
                      {Box(10.0f / 64.0f, 0.0f, 54.0f / 64.0f, 12.0f / 64.0f), color}};
            break;
    }
    return Paint(64, 64, std::move(layers), "Icon");
}

}  // namespace hudart
