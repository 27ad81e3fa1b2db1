#pragma once
// Draws the UI's draw list: world-space canvases with the camera (behind nearer surfaces), then the
// screen-space canvases and the immediate-mode labels over everything, in the list's order, each
// command with its texture and clip rectangle. Small pictures are drawn from the UI atlas, so runs of
// commands with different pictures still go to the driver in one call.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIDrawList.h"
#include "engine/window/UiAtlas.h"
#include "engine/window/WorldRenderer.h"

namespace engine::gl {

class ShaderProgram;

class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(std::string& error);
    // Builds the world's draw list (which also runs the OnGUI pass) and draws it.
    void Draw(const OverlayContext& ctx);
    // Draws a list already built.
    void Draw(const OverlayContext& ctx, const UIDrawList& list);
    // The same in three steps for a frame whose 3D view is drawn apart from the screen: builds the
    // list, draws its world-space canvases (in the view's layer, when the view is drawn), then draws
    // the rest over the screen (in the screen's layer).
    void Build(World& world);
    void DrawView(const OverlayContext& ctx);
    void DrawScreen(const OverlayContext& ctx);
    // Whether the built list hides the whole screen under an opaque rectangle (a loading screen):
    // nothing under it, the 3D view included, can show.
    bool hidesScreen() const { return cover_ != kNoCover; }
    // Dims (plain translucent rectangles over the whole screen, unclipped) folded into what is
    // drawn before them instead of drawn as a blended pass over every pixel: the screen's commands
    // under a dim are drawn with its colour map, and viewTint() is what the view under all of them
    // takes as it is scaled into the window. Only for a frame whose view is drawn apart (its
    // composite applies the map); set after Build.
    void FoldDims(bool on) { foldDims_ = on && !dims_.empty(); }
    Tint viewTint() const { return foldDims_ ? TintAfter(0, true) : Tint{}; }

    const UIDrawList& lastList() const { return list_; }
    int drawCalls() const { return drawCalls_; }
    long long uploadedBytes() const { return uploaded_; }

  private:
    // Finds each command's picture (in the atlas or on its own) unless it cannot show, moves the
    // texture coordinates of atlas pictures to their place, and uploads the vertices if they changed.
    void Prepare(const OverlayContext& ctx, const UIDrawList& list);
    void Upload(const std::vector<UIVertex>& vertices, const std::vector<uint32_t>& indices);
    void BeginPass();
    void EndPass();
    void DrawCommands(const OverlayContext& ctx, const UIDrawList& list, bool worldSpace);
    // The index of the last command that hides everything before it, or kNoCover.
    static constexpr size_t kNoCover = static_cast<size_t>(-1);
    static size_t FindCover(const UIDrawList& list);
    // Whether any of the command's triangles can show on the screen, inside its clip.
    static bool OnScreen(const UIDrawList& list, const UIDrawCommand& cmd, const Rect& screen);
    // The list's dims, in order (their command indices and colours).
    void FindDims(const UIDrawList& list);
    // The map of the dims after command i (with `all`, every dim).
    Tint TintAfter(size_t i, bool all = false) const;
    void SetTint(const Tint& t);

    std::unique_ptr<ShaderProgram> program_;
    int uViewProjection_ = -1, uTexture_ = -1, uTintScale_ = -1, uTintOffset_ = -1;
    struct Dim {
        size_t command;
        Color color;
    };
    std::vector<Dim> dims_;
    bool foldDims_ = false;
    Tint tint_;  // the one last set
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    UIDrawList list_;
    std::vector<UiPlacement> places_;  // per command of the list last prepared
    size_t cover_ = kNoCover;
    bool prepared_ = false;
    std::vector<UIVertex> staged_;
    std::vector<uint8_t> moved_;
    std::vector<UIVertex> lastVertices_;
    std::vector<uint32_t> lastIndices_;
    int drawCalls_ = 0;
    long long uploaded_ = 0;
};

}  // namespace engine::gl
