#include "render/terrain/TerrainPass.h"

#include "render/GlProgram.h"
#include "render/LitShading.h"
#include "render/SceneShaders.h"

#include <glm/gtc/type_ptr.hpp>

#include <limits>

namespace render {

namespace {
// The grain's tile: 64 cells of 0.32 m (20 m, no repeat to be seen under the baked patches),
// each 8 texels a side so that it stays smooth at the player's feet.
constexpr int kGrainCells = 64, kGrainTexelsPerCell = 8;
constexpr float kGrainCellsPerMetre = 3.1f;
constexpr GLint kGroundUnit = 2, kGrainUnit = 3;

// Two texture reads a pixel: the ground's baked colour, and the grain, faded out between 30
// and 90 m where it would only shimmer. The terrain covers half the screen, and on a software
// renderer every instruction counts.
const char* const kTerrainFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
out vec4 outColor;
uniform sampler2D uGround;
uniform vec4 uGroundBox;
uniform sampler2D uGrain;
uniform float uGrainScale;
void main() {
    vec3 n = normalize(vNormal);
    vec4 ground = texture(uGround, (vWorld.xz - uGroundBox.xy) * uGroundBox.zw);
    float distance = length(vWorld - uCamera);
    float fine = mix(texture(uGrain, vWorld.xz * uGrainScale).r, 0.5,
                     smoothstep(30.0, 90.0, distance));
    vec3 c = ground.rgb * (0.84 + 0.12 * ground.a + 0.2 * fine);
    outColor = vec4(shade(c, n, vWorld), 1.0);
}
)";

GLuint grainTexture() {
    GLuint id = 0;
    int side = kGrainCells * kGrainTexelsPerCell;
    std::vector<std::uint8_t> texels = grainTile(kGrainCells, kGrainTexelsPerCell);
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}
} // namespace

TerrainPass::TerrainPass()
    : program_(std::make_unique<GlProgram>(shaders::kModelVertex,
                                           litFragment(kTerrainFragment).c_str())),
      grain_(grainTexture()) {}

TerrainPass::~TerrainPass() {
    glDeleteTextures(1, &grain_);
}

void TerrainPass::prepare(const std::vector<GroundInstance>& grounds, bool whole) {
    seen_.clear();
    for (const GroundInstance& g : grounds)
        seen_.push_back(g.ground);
    textures_.prepare(seen_,
                      whole ? std::numeric_limits<long>::max() : GroundTextures::kTexelsPerFrame);
}

void TerrainPass::begin(const engine::Mat4& viewProjection, engine::Vec3 eye,
                        const SceneLight& light, const ShadowView& shadow, GLuint shadowTexture) {
    program_->use();
    glUniformMatrix4fv(program_->uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    applyLight(*program_, light, shadow, shadowTexture, eye);
    glUniform1i(program_->uniform("uGround"), kGroundUnit);
    glUniform1i(program_->uniform("uGrain"), kGrainUnit);
    glUniform1f(program_->uniform("uGrainScale"), kGrainCellsPerMetre / float(kGrainCells));
    glActiveTexture(GL_TEXTURE0 + kGrainUnit);
    glBindTexture(GL_TEXTURE_2D, grain_);
    glActiveTexture(GL_TEXTURE0);
}

void TerrainPass::draw(const InstancedMesh& mesh, const GroundInstance& ground) {
    GroundTextures::Placed placed = textures_.of(*ground.ground);
    glActiveTexture(GL_TEXTURE0 + kGroundUnit);
    glBindTexture(GL_TEXTURE_2D, placed.texture);
    glActiveTexture(GL_TEXTURE0);
    glUniform4fv(program_->uniform("uGroundBox"), 1, glm::value_ptr(placed.box));
    one_.assign(1, {ground.transform, {1, 1, 1, 1}});
    mesh.draw(one_);
}

} // namespace render
