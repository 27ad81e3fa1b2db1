#include "engine/render/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine::raster {

namespace {

// A box a little larger than the shape, so rounding at its edge never cuts a covered sample off.
Shape Bounded(Shape s, float x0, float y0, float x1, float y1) {
    constexpr float kMargin = 1e-3f;
    s.x0 = x0 - kMargin;
    s.y0 = y0 - kMargin;
    s.x1 = x1 + kMargin;
    s.y1 = y1 + kMargin;
    return s;
}

void SetInner(Shape& s, int i, float x0, float y0, float x1, float y1) {
    s.inner[i][0] = x0;
    s.inner[i][1] = y0;
    s.inner[i][2] = x1;
    s.inner[i][3] = y1;
}

}  // namespace

bool Shape::Contains(float x, float y) const {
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
            const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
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

// For the convex kinds, every sample is covered when all four corners are.
bool Shape::Covers(float xa, float ya, float xb, float yb) const {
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
Shape Stroke(Vector2 a, Vector2 b, float half) {
    return Bounded({Shape::Kind::Stroke, {a.x, a.y, b.x, b.y, half}}, std::min(a.x, b.x) - half,
                   std::min(a.y, b.y) - half, std::max(a.x, b.x) + half, std::max(a.y, b.y) + half);
}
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
Shape Custom(bool (*inside)(float x, float y)) {
    Shape s{Shape::Kind::Custom};
    s.custom = inside;
    return Bounded(std::move(s), 0, 0, 1, 1);
}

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

}  // namespace engine::raster
