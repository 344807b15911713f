/*
 * Holds the GLSL body that turns a model vertex into a lit, shadowed and projected one. Each
 * vertex gets one model-to-world matrix and one tint, read from instance attributes or blended
 * from the bone palette, and both cases then share the same path.
 */
#include "render/models/ModelShaders.h"

namespace render::models::shaders {

// Needs a prelude in front that defines lightVertex() and shadowCoord(). The four weights must sum
// to 1, or world.w leaves 1 and the lighting reads a shifted world.xyz. The mat4 aPlacement fills
// locations 5 to 8, so the tint starts at 9.
const char* const kSkinnedVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in uvec4 aBones;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in mat4 aPlacement;
layout(location = 9) in vec4 aPlacedTint;
uniform mat4 uViewProjection;
uniform bool uStill;
uniform mat4 uBones[40]; // kMaxBones; each bone's pose with the model's placement: model space to world
uniform vec4 uTint;
out vec3 vLit;
out vec3 vSunlit;
out vec3 vShadow;
out float vAlpha;
void main() {
    mat4 toWorld;
    vec4 tint;
    if (uStill) {
        toWorld = aPlacement;
        tint = aPlacedTint;
    } else {
        toWorld = uBones[aBones.x] * aWeights.x + uBones[aBones.y] * aWeights.y +
                  uBones[aBones.z] * aWeights.z + uBones[aBones.w] * aWeights.w;
        tint = uTint;
    }
    vec4 world = toWorld * vec4(aPosition, 1.0);
    vec4 color = aColor * tint;
    lightVertex(world.xyz, normalize(mat3(toWorld) * aNormal), color.rgb, vLit, vSunlit);
    vShadow = shadowCoord(world.xyz);
    vAlpha = color.a;
    gl_Position = uViewProjection * world;
}
)";

} // namespace render::models::shaders
