/*
 * Holds the GLSL source of four shader pairs, which work together through their uniforms and
 * attribute slots. The surface pair places instanced meshes in the world and lights them, with
 * shadow lookups, fog and a per-instance flag vector choosing the path through the fragment
 * shader. The shadow pair draws the same geometry for depth, and the surface pair compares against
 * that depth, so both must use the same light matrix. The sky pair turns each pixel into a view
 * ray and colours it, and the sprite pair draws world-space vertices unlit.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

// Slots 3 to 6 are the columns of the instance's model matrix and 10 to 12 those of a separate
// normal matrix, so the caller must keep the two in step. A mesh uv of 0.5 with scale 2 and offset
// 0.25 becomes 1.25. The scale and offset also travel on, because the fragment shader applies them
// afresh when it maps the texture by world position. In aFlags, x above 0.5 means lit, y receives
// shadows, z maps by world position, and w is the strength of the brightness noise, off at 0.
const char* const surfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvScaleOffset;
layout(location = 9) in vec4 aFlags;
layout(location = 10) in vec4 aNormal0;
layout(location = 11) in vec4 aNormal1;
layout(location = 12) in vec4 aNormal2;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vUvScaleOffset;
out vec4 vColor;
out vec4 vFlags;
out vec4 vShadowPosition;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
    vWorld = world.xyz;
    vUv = aUv * aUvScaleOffset.xy + aUvScaleOffset.zw;
    vUvScaleOffset = aUvScaleOffset;
    vColor = aColor;
    vFlags = aFlags;
    vShadowPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Colours and textures are sRGB; light is added up in linear terms and written back as sRGB
// (gamma 2 instead of 2.2: a square and a square root cost phones and the software renderer far
// less than two powers, and look the same).
const char* const surfaceFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vUvScaleOffset;
in vec4 vColor;
in vec4 vFlags;
in vec4 vShadowPosition;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCameraPosition;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform float uShadowSoft;
uniform float uShadowTexel;
out vec4 fragColor;

vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToSrgb(vec3 c) { return sqrt(c); }

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

float ShadowAt(vec3 p, float ndl) {
    float bias = 0.0012 + 0.003 * (1.0 - ndl);
    if (uShadowSoft < 0.5) return texture(uShadowMap, vec3(p.xy, p.z - bias));
    // Four filtered taps a texel out, each already a 2 x 2 comparison: an edge that ramps over
    // three texels instead of a staircase.
    vec2 o = vec2(uShadowTexel, -uShadowTexel);
    float sum = texture(uShadowMap, vec3(p.xy + o.xx, p.z - bias)) + texture(uShadowMap, vec3(p.xy + o.yy, p.z - bias)) +
                texture(uShadowMap, vec3(p.xy + o.xy, p.z - bias)) + texture(uShadowMap, vec3(p.xy + o.yx, p.z - bias));
    return sum * 0.25;
}

void main() {
    vec2 uv = vUv;
    vec3 n = normalize(vNormal);
    if (vFlags.z > 0.5) {
        // Along the axis the surface faces most: the top of a box takes x and z, a wall the other two.
        vec3 a = abs(n);
        vec2 w = a.y >= max(a.x, a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
        uv = w * vUvScaleOffset.xy + vUvScaleOffset.zw;
    }
    vec4 base = texture(uTexture, uv) * vColor;
    if (vFlags.x < 0.5) {
        fragColor = base;
        return;
    }
    vec3 albedo = ToLinear(base.rgb);
    if (vFlags.w > 0.0) {
        vec2 q = vWorld.xz + vWorld.y * vec2(0.61, -0.37);
        float v = Noise(q * 0.15);
        albedo *= 1.0 + vFlags.w * (v - 0.5) * 1.6;
    }
    float ndl = max(dot(n, -uLightDirection), 0.0);
    float lit = 1.0;
    if (uShadowOn > 0.5 && vFlags.y > 0.5 && ndl > 0.0) {
        vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
        if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0)
            lit = mix(1.0, ShadowAt(p, ndl), uShadowStrength);
    }
    vec3 ambient = mix(ToLinear(uGroundAmbient), ToLinear(uAmbient), n.y * 0.5 + 0.5);
    vec3 color = albedo * (ambient + ToLinear(uLightColor) * ndl * lit);
    if (uFogDensity > 0.0) {
        float d = distance(vWorld, uCameraPosition) * uFogDensity;
        color = mix(color, ToLinear(uFogColor), 1.0 - exp(-d * d));
    }
    fragColor = vec4(ToSrgb(color), base.a);
}
)";

// A triangle over the whole view at the far plane, drawn after the opaque surfaces so only
// the pixels they left show sky.
const char* const skyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vFar = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Below the horizon the blend reaches the ground colour, darkened to 0.8, once d.y falls to -0.2,
// since 0.2 * 5 is 1. The dot product s is the cosine of the angle to the sun: the disc is full
// within about 1.6 degrees of its centre and gone by 2.3, with the wide glow from the twelfth
// power around it. Clamping s at 0 keeps the half of the sky facing away from the sun free of
// glow, which an even power would otherwise mirror there.
const char* const skyFragment = R"(
in vec3 vFar;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundAmbient;
out vec4 fragColor;
vec3 ToLinear(vec3 c) { return c * c; }
void main() {
    vec3 d = normalize(vFar - uCameraPosition);
    vec3 sky = ToLinear(uSkyColor), horizon = ToLinear(uHorizonColor);
    vec3 color = d.y >= 0.0 ? mix(horizon, sky, pow(d.y, 0.6))
                            : mix(horizon, ToLinear(uGroundAmbient) * 0.8, min(-d.y * 5.0, 1.0));
    float s = max(dot(d, -uLightDirection), 0.0);
    vec3 sun = ToLinear(uLightColor);
    color += sun * (smoothstep(0.9992, 0.9996, s) * 3.0 + pow(s, 12.0) * 0.18);
    fragColor = vec4(sqrt(color), 1.0);
}
)";

// Position and model matrix sit in the same slots as in surfaceVertex, so one vertex layout can
// feed both. The uViewProjection given here must equal the uLightViewProjection of the surface
// pass, or shadows land away from their casters.
const char* const shadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// The depth comes from gl_Position, not from this shader; the constant colour carries no
// information.
const char* const shadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Slots 1 and 2 mean uv and colour here, but normal and uv in surfaceVertex, so the two vertex
// layouts are not interchangeable. There is no model matrix: moving a sprite means writing new
// vertices.
const char* const spriteVertex = R"(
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

// The product stays in sRGB, with no light or fog, and its alpha goes out unchanged for blending.
const char* const spriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace engine::shaders
