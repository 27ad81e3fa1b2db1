#pragma once
// GLSL sources of the world pass, without their version line (see GlShader.h).
namespace engine::gl::shaders {

// Lit, textured, shadowed and fogged surfaces, drawn instanced: every copy brings its own model
// and normal matrices, colour, texture placement and flags (unlit, receives shadows, textured).
// With PER_VERTEX_LIGHT the sun's angle and the fog are worked out at the corners and blended
// across (the same on flat faces, close on the rest), leaving a pixel little more than the shadow.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aTextureScaleOffset;
layout(location = 12) in vec3 aFlags;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uShadowNormalOffset;
#ifdef PER_VERTEX_LIGHT
uniform vec3 uLightDirection;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;
out float vFacing;
out float vFog;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
out vec4 vColor;
flat out vec3 vFlags;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv * aTextureScaleOffset.xy + aTextureScaleOffset.zw;
    vColor = aColor;
    vFlags = aFlags;
    // Looking the shadow up a little off the surface keeps curved surfaces free of speckles.
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    vLight = uLightViewProjection * (world + vec4(n * uShadowNormalOffset, 0.0));
#ifdef PER_VERTEX_LIGHT
    vFacing = max(dot(n, -uLightDirection), 0.0);
    float d = distance(world.xyz, uCameraPosition);
    vFog = uFogRange.y > uFogRange.x ? clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0) : 0.0;
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
in vec4 vColor;
flat in vec3 vFlags;  // unlit, receives shadows, textured
#ifdef PER_VERTEX_LIGHT
in float vFacing;
in float vFog;
#endif
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 oColor;

float Lit() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float z = p.z - uShadowBias;
#ifdef ONE_SHADOW_TAP
    // The filtered lookup alone already blends four texels. Shadows fade out towards the map's rim,
    // so where the map ends shows no line.
    vec2 rim = abs(p.xy * 2.0 - 1.0);
    return mix(texture(uShadowMap, vec3(p.xy, z)), 1.0, smoothstep(0.8, 1.0, max(rim.x, rim.y)));
#else
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float s = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, z));
    return s * 0.25;
#endif
}

void main() {
    vec4 base = vColor;
    if (vFlags.z > 0.5) base *= texture(uTexture, vUv);
#ifdef PER_VERTEX_LIGHT
    float facing = vFacing;
    float fog = vFog;
#else
    vec3 n = normalize(vNormal);
    float facing = max(dot(n, -uLightDirection), 0.0);
    float d = distance(vWorld, uCameraPosition);
    float fog = uFogRange.y > uFogRange.x ? clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0) : 0.0;
#endif
    float shade = vFlags.y > 0.5 && uShadowStrength > 0.0 && facing > 0.0 ? mix(1.0, Lit(), uShadowStrength) : 1.0;
    vec3 lit = base.rgb * (uAmbient + uLightColor * facing * shade);
    vec3 c = mix(lit, base.rgb, vFlags.x);
    oColor = vec4(mix(c, uFogColor, fog), base.a);
}
)";

// Depth only, from the light; instanced like the surfaces.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kShadowFragment = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// The sky: a grid over the whole viewport (SKY_COLUMNS x SKY_ROWS cells, two triangles each, made
// from the vertex index), coloured by the height of the view direction at its corners and blended
// across: on a software renderer the gradient's normalize and pow a pixel cost more than the rest
// of the sky's drawing, and the grid is too fine to show.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
out vec3 vColor;
void main() {
    const int kCorner[6] = int[6](0, 1, 2, 2, 1, 3);
    int cell = gl_VertexID / 6, corner = kCorner[gl_VertexID - cell * 6];
    vec2 grid = vec2(float(cell % SKY_COLUMNS + (corner & 1)), float(cell / SKY_COLUMNS + (corner >> 1)));
    vec2 p = grid / vec2(float(SKY_COLUMNS), float(SKY_ROWS)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float up = clamp(dir.y, 0.0, 1.0);
    vColor = mix(uHorizonColor, uTopColor, pow(up, 0.6));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

// The 3D view drawn at a reduced size, scaled up into the game's rectangle of the window: one
// rectangle (two triangles) over it, in place of the window's clear. A software renderer copies a
// rectangle that only samples one texture (no tint) by its own fast path, not a shader a pixel.
inline constexpr const char* kCompositeVertex = R"(
out vec2 vUv;
void main() {
    const int kCorner[6] = int[6](0, 1, 2, 2, 1, 3);
    int c = kCorner[gl_VertexID];
    vec2 p = vec2(float(c & 1), float(c >> 1));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With TINT, the screen's dims folded in (rgb * scale + offset; see UiRenderer).
inline constexpr const char* kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uView;
#ifdef TINT
uniform vec3 uTintScale;
uniform vec3 uTintOffset;
#endif
out vec4 oColor;
void main() {
#ifdef TINT
    oColor = vec4(texture(uView, vUv).rgb * uTintScale + uTintOffset, 1.0);
#else
    oColor = vec4(texture(uView, vUv).rgb, 1.0);
#endif
}
)";

}  // namespace engine::gl::shaders
