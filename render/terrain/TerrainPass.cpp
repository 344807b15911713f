#include "render/terrain/TerrainPass.h"

#include "render/GlProgram.h"
#include "render/LitShading.h"
#include "render/SceneShaders.h"

#include <glm/gtc/type_ptr.hpp>

namespace render {

namespace {
// The sun and the ambient at the vertices (the ground is flat-shaded, so they are exact); the
// shadow's fade and the fog per pixel, as a ground triangle can span hundreds of metres.
const char* const kTerrainVertexBody = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec3 vAmbient;
out vec3 vSun;
out vec3 vShadow;
void main() {
    vWorld = placeVertex(vNormal);
    vAmbient = ambientOn(vNormal);
    vSun = sunOn(vNormal);
    vShadow = shadowCoord(vWorld);
}
)";

// Broad patches (tens of metres) of dry grass and dirt, the slope's dirt and rock with ragged
// edges, and a fine grain near the camera. Three noise reads at most: the terrain covers half
// the screen, and on a software renderer every read counts.
const char* const kTerrainFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vAmbient;
in vec3 vSun;
in vec3 vShadow;
out vec4 outColor;
uniform vec3 uGrass;
uniform vec3 uDryGrass;
uniform vec3 uDirt;
uniform vec3 uRock;
vec3 shade(vec3 albedo, vec3 world) {
    vec3 toPixel = world - uCamera;
    float distance2 = dot(toPixel, toPixel);
    float shadow = shadowStrength(distance2) * (1.0 - texture(uShadowMap, vShadow));
    return mix(uFogColor, albedo * (vAmbient + vSun * (1.0 - shadow)), clearness(distance2));
}
void main() {
    vec3 n = normalize(vNormal);
    vec2 p = vWorld.xz;
    float slope = 1.0 - n.y;
    float broad = noise(p * 0.03);
    float middle = noise(p * 0.45 + broad * 3.0);
    float distance = length(vWorld - uCamera);
    float fine = 0.5;
    if (distance < 90.0) fine = mix(noise(p * 3.1), 0.5, smoothstep(30.0, 90.0, distance));
    vec3 c = mix(uGrass, uDryGrass,
                 smoothstep(0.5, 0.72, broad * 0.8 + middle * 0.2 + vWorld.y * 0.004));
    c = mix(c, uDirt, smoothstep(0.74, 0.86, middle * 0.5 + broad * 0.5) * 0.8);
    c = mix(c, uDirt, smoothstep(0.05, 0.14, slope + (middle - 0.5) * 0.06));
    c = mix(c, uRock, smoothstep(0.16, 0.3, slope + (middle - 0.5) * 0.12));
    c *= 0.9 + 0.2 * fine + 0.12 * (middle - 0.5);
    outColor = vec4(shade(c, vWorld), 1.0);
}
)";

} // namespace

TerrainPass::TerrainPass()
    : program_(std::make_unique<GlProgram>(
          litVertex(std::string(shaders::kPlaceVertex) + kTerrainVertexBody).c_str(),
          litFragment(kTerrainFragment).c_str())) {}

TerrainPass::~TerrainPass() = default;

void TerrainPass::begin(const engine::Mat4& viewProjection, engine::Vec3 eye,
                        const SceneLight& light, const ShadowView& shadow, GLuint shadowTexture) {
    program_->use();
    glUniformMatrix4fv(program_->uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    applyLight(*program_, light, shadow, shadowTexture, eye);
    program_->setRgb("uGrass", TerrainPalette::kGrass);
    program_->setRgb("uDryGrass", TerrainPalette::kDryGrass);
    program_->setRgb("uDirt", TerrainPalette::kDirt);
    program_->setRgb("uRock", TerrainPalette::kRock);
}

void TerrainPass::draw(const InstancedMesh& mesh, const engine::Mat4& transform) {
    one_.assign(1, {transform, {1, 1, 1, 1}});
    mesh.draw(one_);
}

} // namespace render
