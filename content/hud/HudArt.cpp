/*
 * Describes the HUD's pictures and item icons as lists of layers, a shape with a colour each, in a
 * 0..1 picture space whose y runs upwards. Paint wraps such a list in a texture whose pixels are
 * rasterised on demand, so building a sprite costs little. The HUD's fixed pictures go through
 * Cached, which keeps one sprite per name, and Panel keeps its own map by size and radius.
 * BatIcon, AvatarIcon and Icon take colours from the caller and build a new sprite at every call,
 * so a caller that needs one repeatedly should hold on to it. Layer order matters throughout: a
 * later layer covers an earlier one, and a clear one cuts a hole.
 */
#include "content/hud/HudArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/ShapeRaster.h"

namespace hudart {
namespace {

using engine::Color;
using engine::Vector2;
using engine::raster::Box;
using engine::raster::Circle;
using engine::raster::Custom;
using engine::raster::Layer;
using engine::raster::Polygon;
using engine::raster::Ring;
using engine::raster::RoundBox;
using engine::raster::Shape;
using engine::raster::Stroke;

// Painted when first drawn: a run that draws nothing never pays for its pictures.
engine::Sprite Paint(int w, int h, std::vector<Layer> layers, const char* name) {
    // The layers are moved into the painter and the sizes copied, so the texture can still be
    // painted long after this call has returned.
    auto texture = std::make_shared<engine::Texture2D>(
        w, h, [w, h, layers = std::move(layers)](std::vector<uint8_t>& rgba) {
            rgba = engine::raster::Rasterise(w, h, layers);
        });
    texture->name = name;
    return engine::Sprite::Create(texture, {}, name);
}

// A point (x, y) of a 64 x 64 picture in 0..1 picture space.
Vector2 At64(float x, float y) {
    // At64(32, 16) is (0.5, 0.25): the middle, a quarter of the way up from the foot.
    return {x / 64.0f, y / 64.0f};
}

// White leaves an image's tint unchanged, so one picture serves every colour the HUD gives it.
const Color kWhite = Color::white();

// `make` runs on a miss only, and its sprite stays for the rest of the run. The name alone decides
// the match: two pictures asking under one name would both get whichever was made first. The map
// copies the name into a string, so the caller's pointer need last no longer than the call.
engine::Sprite Cached(const char* name, const std::function<engine::Sprite()>& make) {
    static std::map<std::string, engine::Sprite> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, make()).first;
    return it->second;
}

}  // namespace

engine::Sprite Panel(int width, int height, int radius) {
    static std::map<std::tuple<int, int, int>, engine::Sprite> cache;
    // The key is the size asked for, not the halved one: widths 224 and 225 both come to 112
    // pixels but keep separate entries.
    const auto key = std::make_tuple(width, height, radius);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Integer halves, so an odd unit is dropped, and never under 2 pixels, so a tiny or zero size
    // still gives a valid texture. A panel of 820 x 36 becomes 410 x 18.
    const int w = std::max(2, width / 2), h = std::max(2, height / 2);
    // Halved as a float to stay in step with the size: radius 55 becomes 27.5, not 27.
    const float r = static_cast<float>(radius) / 2.0f;
    return cache[key] =
               Paint(w, h, {{RoundBox(static_cast<float>(w), static_cast<float>(h), r), kWhite}}, "Panel");
}

engine::Sprite Strength() {
    return Cached("Strength", [] {
        // The bar and the plates overlap a little (the outer left plate ends at 0.14, the inner
        // one starts at 0.12), so no seam shows between them.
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
        // The ring's band runs from radius 0.34 to 0.44; both hands start at its centre and stay
        // inside the band.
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
        // The two clear rings cut the seams out of the white disc. Across the middle row the left
        // one clears x from 0.47 to 0.52 and the right one from 0.48 to 0.53, so the curves touch
        // at the centre.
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
                           // The upper half of an ellipse centred on (0.5, 0.08). Its top is at
                           // 0.08 + 0.4 = 0.48, just where the head's circle ends (0.68 - 0.2), so
                           // moving one means moving the other.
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
            // The cosine of eight times the angle peaks eight times a turn, which makes eight
            // teeth. At angle 0 it is 1 and the rim reaches 0.44; at 22.5 degrees it is -1 and the
            // rim falls back to 0.34. The threshold 0.2 makes a tooth a little narrower than the
            // gap beside it.
            const float tooth = std::cos(a * 8.0f) > 0.2f ? 0.44f : 0.34f;
            return r <= tooth && r >= 0.14f;
        });
        return Paint(64, 64, {{gear, kWhite}}, "Settings");
    });
}

namespace {
// Shared by both sound pictures. The cone ends at x = 0.5, which leaves the right half free for
// the waves or the cross.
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
            // Two bands of distance from the centre, cut to a wedge opening right: |dy| < 1.1 dx
            // is about 48 degrees to either side.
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
    // The size is part of the cache's name, since a coin of 128 pixels ("Coin128") must not be
    // answered with the one of 64.
    const std::string name = pixels == 64 ? "Coin" : "Coin" + std::to_string(pixels);
    return Cached(name.c_str(), [pixels] {
        // The brighter disc covers the dark one except for a rim 0.08 wide, and the upright bar
        // takes the rim's colour.
        return Paint(pixels, pixels,
                     {{Circle(0.5f, 0.5f, 0.46f), Color(0.85f, 0.6f, 0.08f, 1.0f)},
                      {Circle(0.5f, 0.5f, 0.38f), Color(1.0f, 0.82f, 0.2f, 1.0f)},
                      {Box(0.44f, 0.28f, 0.56f, 0.72f), Color(0.85f, 0.6f, 0.08f, 1.0f)}},
                     "Coin");
    });
}

engine::Sprite Diamond() {
    return Cached("Diamond", [] {
        // The paler facet shares the stone's lower tip and reaches up to its widest line at y =
        // 0.6.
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
        // RoundBox is measured in pixels of the picture, here the full 64 x 64, while the pips'
        // circles are in 0..1. Resizing the picture means changing the box as well. The pips are
        // holes, so whatever lies behind the die shows through.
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
            // Steps of 15 degrees with the radius alternating between 0.48 and 0.22 give a star of
            // twelve points. Point 0 is the tip at (0.98, 0.5); point 1 is a notch at about (0.71,
            // 0.56).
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
    // With k = 0.52 the origin is 0.214, so u = 0 lands on (0.214, 0.214), u = 0.55 on the centre
    // and u = 1.1 on (0.786, 0.786). A length in u or v comes out about 0.735 times as long in the
    // picture, because both x and y move by k.
    return {origin + (u - v) * k, origin + (u + v) * k};
}

// `half`, the half thickness, goes to Stroke as it is and is not scaled as Along scales u and v. A
// half of 0.05 therefore looks thicker than an outline reaching to v = 0.05.
Shape Shaft(float u0, float u1, float half) {
    return Stroke(Along(u0, 0), Along(u1, 0), half);
}

// An ellipse on the diagonal, as an outline of 32 points.
Shape Oval(float u, float v, float ru, float rv) {
    std::vector<Vector2> points;
    // The points stop one step short of the full turn, as the polygon closes itself.
    for (int i = 0; i < 32; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 32.0f;
        points.push_back(Along(u + std::cos(a) * ru, v + std::sin(a) * rv));
    }
    return Polygon(std::move(points));
}

// The corners are joined in the order given, so list them round the edge; a jumbled order makes
// the sides cross.
Shape Outline(std::initializer_list<std::pair<float, float>> uv) {
    std::vector<Vector2> points;
    for (const auto& [u, v] : uv) points.push_back(Along(u, v));
    return Polygon(std::move(points));
}

// `t` runs from 0, the colour unchanged, to 1, plain white; Darker does the same towards black.
Color Lighter(const Color& c, float t) {
    return Color::Lerp(c, Color::white(), t);
}
Color Darker(const Color& c, float t) {
    return Color::Lerp(c, Color::black(), t);
}

}  // namespace

// Every case fills the whole list, back layer first. There is no default, so a new BatArt needs a
// case here or its list of layers stays empty.
engine::Sprite BatIcon(BatArt art, const Color& head, const Color& handle) {
    std::vector<Layer> layers;
    switch (art) {
        case BatArt::Pan:  // a handle and a round pan with its rim
            // The handle runs on under the pan's edge so the two join. The lighter disc is 0.06
            // smaller than the pan, and what is left around it is the rim.
            layers = {{Shaft(0.06f, 0.62f, 0.05f), handle},
                      {Circle(Along(0.86f, 0).x, Along(0.86f, 0).y, 0.25f), head},
                      {Circle(Along(0.86f, 0).x, Along(0.86f, 0).y, 0.19f), Lighter(head, 0.18f)}};
            break;
        case BatArt::Drumstick:  // a tapering stick with a round tip, its grip in the handle's colour
            // The grip comes last and is wider than the stick, so it covers the lower part of it
            // completely.
            layers = {{Outline({{0.06f, -0.055f}, {1.02f, -0.025f}, {1.02f, 0.025f}, {0.06f, 0.055f}}), head},
                      {Circle(Along(1.06f, 0).x, Along(1.06f, 0).y, 0.055f), head},
                      {Shaft(0.06f, 0.36f, 0.058f), handle}};
            break;
        case BatArt::Banana: {  // a curved fruit, its stalk at the handle's end
            std::vector<Vector2> points;
            // Out along the upper edge, then back along the lower one in the next loop, so the
            // outline never crosses itself. The sine is 0 at both ends, where the edges meet in
            // points; half way along they stand at v = 0.29 and v = 0.11, which gives the curve
            // and the thickness.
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
            // The tail's point and the near end of the body meet at u = 0.28 (0.66 - 0.38). The
            // stick runs on to 0.34, hidden under the body.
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
            // Half a circle round u = 0.72, from v = -0.36 over the top at u = 1.08 to v = 0.36.
            for (int i = 0; i <= 16; ++i) {
                const float a = -1.5707963f + 3.14159265f * static_cast<float>(i) / 16.0f;
                canopy.push_back(Along(0.72f + std::cos(a) * 0.36f, std::sin(a) * 0.36f));
            }
            // Counts down because the arc ended at v = 0.36: the points follow at 0.18, 0 and
            // -0.18, and the polygon closes at -0.36.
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
            // The band at the near end has a half thickness of 0.036 against the bar's 0.035, so
            // no fringe of the bar's colour shows beside it.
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
    // In a silhouette whatever is worn turns the same grey, so a tint gives it a darker shade than
    // the white head and shirt.
    const auto worn = [&](const Color& c) { return silhouette ? shade : c; };
    constexpr float hx = 0.5f, hy = 0.68f, hr = 0.19f;  // the head
    // The shirt's circle reaches up to 0.54 and covers the chin, which ends at 0.49; the collar's
    // triangle then puts skin back at the neck. The box below 0.2 carries the shoulders straight
    // down to the picture's foot.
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
            // The angle runs from -0.35 to 3.49, which is half a turn plus 0.35, so the shell
            // comes down equally far past the middle on both sides.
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
    // After the headwear, so the lenses lie over a helmet's grille. They end 0.025 from the middle
    // on either side, and the bridge reaches 0.03 to join them.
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
                // In 64ths of the picture: a sine of height 4 about y = 32.5, 1.4 thick. From x =
                // 10 to 54 it makes slightly more than one full wave and stays inside the ball,
                // which spans 8 to 56 at its middle.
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
