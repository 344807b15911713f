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
const char* const kBakedFragment = R"(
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

// The same colour worked out per pixel (GroundPattern's, and the grain's noise), for the few
// frames until a new ground's bake is done: dearer, but the ground looks the same from the
// first frame on. The noise repeats as the bake's does: a plane's tile, the grain's.
const char* const kPerPixelFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
out vec4 outColor;
uniform vec3 uGrass;
uniform vec3 uDryGrass;
uniform vec3 uDirt;
uniform vec3 uRock;
uniform vec2 uPeriods;
uniform float uGrainPeriod;
float tiledNoise(vec2 p, float period) {
    vec2 i = floor(p), f = fract(p), j = i + 1.0;
    if (period > 0.0) {
        i = mod(i, period);
        j = mod(j, period);
    }
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(vec2(j.x, i.y)), u.x), mix(hash(vec2(i.x, j.y)), hash(j), u.x),
               u.y);
}
void main() {
    vec3 n = normalize(vNormal);
    vec2 p = vWorld.xz;
    float slope = 1.0 - n.y;
    float broad = tiledNoise(p * 0.03, uPeriods.x);
    float middle = tiledNoise(p * 0.45 + broad * 3.0, uPeriods.y);
    float distance = length(vWorld - uCamera);
    float fine = 0.5;
    if (distance < 90.0)
        fine = mix(tiledNoise(p * 3.1, uGrainPeriod), 0.5, smoothstep(30.0, 90.0, distance));
    vec3 c = mix(uGrass, uDryGrass,
                 smoothstep(0.5, 0.72, broad * 0.8 + middle * 0.2 + vWorld.y * 0.004));
    c = mix(c, uDirt, smoothstep(0.74, 0.86, middle * 0.5 + broad * 0.5) * 0.8);
    c = mix(c, uDirt, smoothstep(0.05, 0.14, slope + (middle - 0.5) * 0.06));
    c = mix(c, uRock, smoothstep(0.16, 0.3, slope + (middle - 0.5) * 0.12));
    c *= 0.84 + 0.12 * middle + 0.2 * fine;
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

std::unique_ptr<GlProgram> terrainProgram(const char* body) {
    return std::make_unique<GlProgram>(shaders::kModelVertex, litFragment(body).c_str());
}
} // namespace

TerrainPass::TerrainPass()
    : baked_(terrainProgram(kBakedFragment)), perPixel_(terrainProgram(kPerPixelFragment)),
      grain_(grainTexture()) {
    baked_->use();
    glUniform1i(baked_->uniform("uGround"), kGroundUnit);
    glUniform1i(baked_->uniform("uGrain"), kGrainUnit);
    glUniform1f(baked_->uniform("uGrainScale"), kGrainCellsPerMetre / float(kGrainCells));
    perPixel_->use();
    perPixel_->setRgb("uGrass", TerrainPalette::kGrass);
    perPixel_->setRgb("uDryGrass", TerrainPalette::kDryGrass);
    perPixel_->setRgb("uDirt", TerrainPalette::kDirt);
    perPixel_->setRgb("uRock", TerrainPalette::kRock);
    glUniform1f(perPixel_->uniform("uGrainPeriod"), float(kGrainCells));
    glUseProgram(0);
}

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
    auto setUp = [&](const GlProgram& program) {
        program.use();
        glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        applyLight(program, light, shadow, shadowTexture, eye);
    };
    if (textures_.baking()) setUp(*perPixel_);
    setUp(*baked_);
    glActiveTexture(GL_TEXTURE0 + kGrainUnit);
    glBindTexture(GL_TEXTURE_2D, grain_);
    glActiveTexture(GL_TEXTURE0);
}

void TerrainPass::draw(const InstancedMesh& mesh, const GroundInstance& ground) {
    GroundTextures::Placed placed = textures_.of(*ground.ground);
    if (placed.texture) {
        baked_->use();
        glActiveTexture(GL_TEXTURE0 + kGroundUnit);
        glBindTexture(GL_TEXTURE_2D, placed.texture);
        glActiveTexture(GL_TEXTURE0);
        glUniform4fv(baked_->uniform("uGroundBox"), 1, glm::value_ptr(placed.box));
    } else {
        perPixel_->use();
        engine::Vec2 periods =
            GroundPattern::periods(ground.ground->isHeightField() ? 0 : GroundBake::kPlaneTile);
        glUniform2f(perPixel_->uniform("uPeriods"), periods.x, periods.y);
    }
    one_.assign(1, {ground.transform, {1, 1, 1, 1}});
    mesh.draw(one_);
}

} // namespace render
