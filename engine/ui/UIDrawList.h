#pragma once
// Everything the UI draws this frame, ready for a backend: one vertex and index buffer and a list of
// draw commands in painter's order (screen-space canvases by sorting order, each in hierarchy order,
// then the immediate-mode labels). Quads of images (fills cut to shape), glyphs of text and inline
// sprites all become textured triangles; the texture's pixels multiply the vertex colour, which
// already holds the colour, the tint and the canvas groups' alpha.
//
//   UIDrawList list;                       // keep it: rebuilding reuses its buffers
//   BuildUIDrawList(world, list);
//   for (const UIDrawCommand& cmd : list.commands) ...
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Canvas;
class Component;
class Texture2D;
class World;

struct UIVertex {
    Vector3 position;  // screen pixels (origin bottom-left) for overlay; world units for WorldSpace
    Vector2 uv;
    Color color;
};

struct UIDrawCommand {
    const Texture2D* texture = nullptr;  // never null: plain colour uses the white texture
    const Component* source = nullptr;   // the Image, Text or nullptr (a GUI label)
    const Canvas* canvas = nullptr;      // nullptr for GUI labels
    bool worldSpace = false;             // draw with the camera instead of the screen projection
    bool clip = false;
    Rect clipRect;  // screen pixels, when clip is set
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UIDrawList {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawCommand> commands;
    int screenWidth = 0;
    int screenHeight = 0;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

// Brings the canvases up to date, runs the OnGUI pass and fills `out`.
void BuildUIDrawList(World& world, UIDrawList& out);

}  // namespace engine
