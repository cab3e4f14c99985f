#include "engine/render/Shaders.h"

namespace engine::shaders {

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
out vec2 vUv;
out vec4 vColor;
out vec4 vFlags;
out vec4 vShadowPosition;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
    vUv = aUv * aUvScaleOffset.xy + aUvScaleOffset.zw;
    vColor = aColor;
    vFlags = aFlags;
    vShadowPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

const char* const surfaceFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vFlags;
in vec4 vShadowPosition;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform float uShadowSoft;
uniform float uShadowTexel;
out vec4 fragColor;

float ShadowAt(vec3 p, float ndl) {
    float bias = 0.0008 + 0.002 * (1.0 - ndl);
    if (uShadowSoft < 0.5) return texture(uShadowMap, vec3(p.xy, p.z - bias));
    // Four filtered taps, each already a 2 x 2 comparison.
    float sum = 0.0;
    sum += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
    sum += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
    sum += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
    sum += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
    return sum * 0.25;
}

void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    if (vFlags.x < 0.5) {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, -uLightDirection), 0.0);
    float lit = 1.0;
    if (uShadowOn > 0.5 && vFlags.y > 0.5 && ndl > 0.0) {
        vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
        if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0)
            lit = mix(1.0, ShadowAt(p, ndl), uShadowStrength);
    }
    fragColor = vec4(base.rgb * (uAmbient + uLightColor * ndl * lit), base.a);
}
)";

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

const char* const shadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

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

const char* const spriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace engine::shaders
