#include "content/hud/HudArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace hudart {
namespace {

using engine::Color;
using engine::Vector2;

// Coverage of a point in 0..1 picture space (origin bottom-left): inside or not.
using Shape = std::function<bool(float x, float y)>;

struct Layer {
    Shape shape;
    Color color;
};

// Four by four samples per pixel, later layers over earlier ones.
engine::Sprite Paint(int w, int h, const std::vector<Layer>& layers, const char* name) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    constexpr int kSamples = 4;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                                    static_cast<float>(w);
                    const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                    static_cast<float>(h);
                    Color c = Color::clear();
                    for (const Layer& layer : layers)
                        if (layer.shape(x, y)) c = layer.color;
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            const float n = kSamples * kSamples;
            const size_t at =
                (static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 4;
            const float alpha = a / n;
            auto byte = [](float v) {
                return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            rgba[at + 0] = byte(alpha > 0 ? r / a : 0);
            rgba[at + 1] = byte(alpha > 0 ? g / a : 0);
            rgba[at + 2] = byte(alpha > 0 ? b / a : 0);
            rgba[at + 3] = byte(alpha);
        }
    }
    auto texture = std::make_shared<engine::Texture2D>(w, h, std::move(rgba));
    texture->name = name;
    return engine::Sprite::Create(texture, {}, name);
}

Shape Circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}
Shape Ring(float cx, float cy, float outer, float inner) {
    return [=](float x, float y) {
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    };
}
Shape Box(float x0, float y0, float x1, float y1) {
    return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}
// A segment with round ends, `half` thick on each side.
Shape Stroke(Vector2 a, Vector2 b, float half) {
    return [=](float x, float y) {
        const Vector2 ab{b.x - a.x, b.y - a.y};
        const Vector2 ap{x - a.x, y - a.y};
        const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
        const float dx = ap.x - ab.x * t, dy = ap.y - ab.y * t;
        return dx * dx + dy * dy <= half * half;
    };
}
// Even-odd fill of a closed outline.
Shape Polygon(std::vector<Vector2> points) {
    return [pts = std::move(points)](float x, float y) {
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            if ((pts[i].y > y) != (pts[j].y > y) &&
                x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                inside = !inside;
        }
        return inside;
    };
}
Shape RoundBox(float w, float h, float r) {
    // In pixel units of a w x h picture.
    return [=](float x, float y) {
        const float px = x * w, py = y * h;
        const float qx = std::max(std::abs(px - w * 0.5f) - (w * 0.5f - r), 0.0f);
        const float qy = std::max(std::abs(py - h * 0.5f) - (h * 0.5f - r), 0.0f);
        return qx * qx + qy * qy <= r * r;
    };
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
                      {[](float x, float y) {
                           const float dx = (x - 0.5f) / 0.38f, dy = (y - 0.08f) / 0.4f;
                           return y >= 0.08f && dx * dx + dy * dy <= 1.0f;
                       },
                       kWhite}},
                     "Avatar");
    });
}

engine::Sprite Settings() {
    return Cached("Settings", [] {
        const Shape gear = [](float x, float y) {
            const float dx = x - 0.5f, dy = y - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::atan2(dy, dx);
            const float tooth = std::cos(a * 8.0f) > 0.2f ? 0.44f : 0.34f;
            return r <= tooth && r >= 0.14f;
        };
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
        const Shape waves = [](float x, float y) {
            const float dx = x - 0.5f, dy = y - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            return dx > 0.08f && std::abs(dy) < dx * 1.1f &&
                   ((r > 0.18f && r < 0.25f) || (r > 0.33f && r < 0.4f));
        };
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

}  // namespace hudart
