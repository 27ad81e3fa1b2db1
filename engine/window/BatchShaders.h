#pragma once
// GLSL sources of coloured, textured triangles (the UI and the particles), without their version
// line (see GlShader.h).
namespace engine::gl::shaders {

inline constexpr const char* kBatchVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// With TINT the colour is mapped by uTint (rgb * scale + offset): what translucent rectangles over
// the whole screen drawn later would have done to it (UiRenderer folds such dims into the picture).
inline constexpr const char* kBatchFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
#ifdef TINT
uniform vec3 uTintScale;
uniform vec3 uTintOffset;
#endif
out vec4 oColor;
void main() {
    oColor = vColor * texture(uTexture, vUv);
#ifdef TINT
    oColor.rgb = oColor.rgb * uTintScale + uTintOffset;
#endif
}
)";

}  // namespace engine::gl::shaders
