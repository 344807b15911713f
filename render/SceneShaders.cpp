#include "render/SceneShaders.h"

namespace render::shaders {

// One triangle covering the screen; the fragment finds its view direction from the inverse
// view-projection and shades it as SkyColors::along does, with a sun disc and glow.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.999999, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 outColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uSun;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - uCamera);
    vec3 c = d.y < 0.0 ? mix(uHorizon, uBelow, min(-d.y * 4.0, 1.0))
                       : mix(uHorizon, uZenith, sqrt(min(d.y, 1.0)));
    float sun = max(dot(d, uSun), 0.0);
    c += vec3(1.0, 0.95, 0.8) * (pow(sun, 600.0) * 0.8 + pow(sun, 24.0) * 0.12);
    outColor = vec4(c, 1.0);
}
)";

const char* const kModelVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Sun from one side plus a sky-and-ground ambient; squared exponential fog into the horizon.
const char* const kModelFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 outColor;
uniform vec3 uCamera;
uniform vec3 uSun;
uniform vec3 uFogColor;
uniform float uFogDistance;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uSun), 0.0);
    vec3 ambient = mix(vec3(0.30, 0.28, 0.25), vec3(0.56, 0.62, 0.70), 0.5 + 0.5 * n.y);
    vec3 lit = vColor.rgb * (ambient * 0.75 + vec3(1.0, 0.96, 0.88) * diffuse * 0.7);
    float x = length(vWorld - uCamera) / uFogDistance;
    outColor = vec4(mix(lit, uFogColor, 1.0 - exp(-x * x)), vColor.a);
}
)";

} // namespace render::shaders
