/*
 * Holds the models pass's GLSL in pieces and joins the vertex stage. The bodies carry no version
 * line and use names they don't declare, such as lightVertex and uShadowMap, so they compile only
 * once wrapped by litVertex or litFragment.
 */
#include "render/SceneShaders.h"

#include "render/LitShading.h"

namespace render::shaders {

// With a scale of (2, 1, 1), the normal (1, 1, 0) is divided to (0.25, 1, 0) and multiplied back
// to (0.5, 1, 0), still square to the stretched surface.
const char* const kPlaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
// Sets gl_Position; returns the world position and the unit normal.
vec3 placeVertex(out vec3 normal) {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Pieces are turned and scaled, never sheared: dividing by each axis' squared scale is the
    // inverse transpose, without a matrix inverse per vertex.
    mat3 m = mat3(aModel);
    normal = normalize(m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
    gl_Position = uViewProjection * world;
    return world.xyz;
}
)";

namespace {
// The mat4 aModel fills locations 2 to 5, so the colour starts at 6.
const char* const kModelVertexBody = R"(
layout(location = 6) in vec4 aColor;
out vec3 vLit;
out vec3 vSunlit;
out vec3 vShadow;
out float vAlpha;
void main() {
    vec3 n;
    vec3 world = placeVertex(n);
    lightVertex(world, n, aColor.rgb, vLit, vSunlit);
    vShadow = shadowCoord(world);
    vAlpha = aColor.a;
}
)";
} // namespace

// The shadow scales only vSunlit; vLit remains in full shadow.
const char* const kModelFragmentBody = R"(
in vec3 vLit;
in vec3 vSunlit;
in vec3 vShadow;
in float vAlpha;
out vec4 outColor;
void main() {
    outColor = vec4(vLit + vSunlit * texture(uShadowMap, vShadow), vAlpha);
}
)";

// Placement goes first, since GLSL needs placeVertex defined before main calls it.
std::string modelVertex() {
    return litVertex(std::string(kPlaceVertex) + kModelVertexBody);
}

} // namespace render::shaders
