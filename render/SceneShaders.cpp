#include "render/SceneShaders.h"

namespace render::shaders {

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
    // Pieces are turned and scaled, never sheared: dividing by each axis' squared scale is the
    // inverse transpose, without a matrix inverse per vertex.
    mat3 m = mat3(aModel);
    vNormal = m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])));
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

const char* const kModelFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vec4(shade(vColor.rgb, normalize(vNormal), vWorld), vColor.a);
}
)";

} // namespace render::shaders
