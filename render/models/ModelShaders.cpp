#include "render/models/ModelShaders.h"

namespace render::models::shaders {

const char* const kSkinnedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in uvec4 aBones;
layout(location = 4) in vec4 aWeights;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat4 uBones[40];
uniform vec4 uTint;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 skin = uBones[aBones.x] * aWeights.x + uBones[aBones.y] * aWeights.y +
                uBones[aBones.z] * aWeights.z + uBones[aBones.w] * aWeights.w;
    mat4 toWorld = uModel * skin;
    vec4 world = toWorld * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(toWorld) * aNormal;
    vColor = aColor * uTint;
    gl_Position = uViewProjection * world;
}
)";

} // namespace render::models::shaders
