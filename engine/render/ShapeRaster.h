#pragma once
// Pictures drawn by code from a few shapes, in 0..1 picture space (origin bottom-left): each
// layer's shape covers points in its colour, later layers over earlier ones, four by four samples a
// pixel so curved edges come out smooth.
//
//   const std::vector<raster::Layer> layers = {{raster::Circle(0.5f, 0.5f, 0.4f), Color::white()},
//                                              {raster::Box(0.4f, 0.4f, 0.6f, 0.6f), Color::clear()}};
//   std::vector<uint8_t> rgba = raster::Rasterise(64, 64, layers);  // bottom row first
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine::raster {

// Coverage of a point: inside or not. Plain data with a box around it, so painting tests only the
// shapes a row of samples crosses. Made by the functions below.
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

    bool Contains(float x, float y) const;
    // Whether every sample between the corner samples (xa, ya) and (xb, yb) is covered.
    bool Covers(float xa, float ya, float xb, float yb) const;
};

struct Layer {
    Shape shape;
    Color color;
};

Shape Circle(float cx, float cy, float radius);
Shape Ring(float cx, float cy, float outer, float inner);
Shape Box(float x0, float y0, float x1, float y1);
// A segment with round ends, `half` thick on each side.
Shape Stroke(Vector2 a, Vector2 b, float half);
// Even-odd fill of a closed outline.
Shape Polygon(std::vector<Vector2> points);
// The whole of a `w` x `h` pixel picture with corners of radius `r` pixels rounded off.
Shape RoundBox(float w, float h, float r);
// Any other outline, tested over the whole picture.
Shape Custom(bool (*inside)(float x, float y));

// The `w` x `h` picture's RGBA bytes, bottom row first; what no layer covers is clear. A layer of a
// clear colour cuts a hole in those below it.
std::vector<uint8_t> Rasterise(int w, int h, const std::vector<Layer>& layers);

}  // namespace engine::raster
