// The page's icons (the web-app manifest's, the favicon), drawn by the game's own code art: its gold
// coin on the loading screen's green. Run at build time under node:
//   node sixer_web_icons.js DIR SIZE...   writes DIR/icon-SIZE.rgba (SIZE x SIZE, top row first)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/hud/HudArt.h"

namespace {

// Straight alpha over `dst`, from `sprite` sampled bilinearly into the box (x0, y0, w, h) of a
// size x size picture (top row first).
void Over(std::vector<uint8_t>& dst, int size, const engine::Sprite& sprite, float x0, float y0, float w,
          float h) {
    const engine::Texture2D& t = *sprite.texture;
    const std::vector<uint8_t>& src = t.pixels();
    const auto texel = [&](int x, int y, int c) {
        x = std::clamp(x, 0, t.width() - 1);
        y = std::clamp(y, 0, t.height() - 1);
        return static_cast<float>(
                   src[(static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) *
                           4 +
                       static_cast<size_t>(c)]) /
               255.0f;
    };
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const float u = (static_cast<float>(px) + 0.5f - x0) / w,
                        v = (static_cast<float>(py) + 0.5f - y0) / h;
            if (u < 0.0f || u >= 1.0f || v < 0.0f || v >= 1.0f) continue;
            // Texture rows are bottom first.
            const float tx = u * static_cast<float>(t.width()) - 0.5f,
                        ty = (1.0f - v) * static_cast<float>(t.height()) - 0.5f;
            const int ix = static_cast<int>(std::floor(tx)), iy = static_cast<int>(std::floor(ty));
            const float fx = tx - static_cast<float>(ix), fy = ty - static_cast<float>(iy);
            float rgba[4];
            for (int c = 0; c < 4; ++c) {
                // Premultiplied while filtering, so clear texels do not darken the edges.
                const auto pm = [&](int x, int y) {
                    return c == 3 ? texel(x, y, 3) : texel(x, y, c) * texel(x, y, 3);
                };
                rgba[c] = (pm(ix, iy) * (1 - fx) + pm(ix + 1, iy) * fx) * (1 - fy) +
                          (pm(ix, iy + 1) * (1 - fx) + pm(ix + 1, iy + 1) * fx) * fy;
            }
            uint8_t* d =
                &dst[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>(
                    std::clamp(rgba[c] * 255.0f + static_cast<float>(d[c]) * (1.0f - rgba[3]), 0.0f, 255.0f) +
                    0.5f);
        }
}

std::vector<uint8_t> Icon(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 0x0b;
        px[i + 1] = 0x3d;
        px[i + 2] = 0x1e;
        px[i + 3] = 255;
    }
    const float s = static_cast<float>(size);
    // Inside the middle 80 %, so a launcher's round or squircle mask cuts nothing.
    const int coinPixels = std::max(16, size * 5 / 8);
    Over(px, size, hudart::Coin(coinPixels), 0.1875f * s, 0.1875f * s, 0.625f * s, 0.625f * s);
    return px;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sixer_web_icons DIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "sixer_web_icons: %s is not a size from 16 to 1024\n", argv[i]);
            return 2;
        }
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".rgba";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const std::vector<uint8_t> px = Icon(size);
        if (!f || std::fwrite(px.data(), 1, px.size(), f) != px.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "sixer_web_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
