#include "render/terrain/TerrainPass.h"

#include "render/GlProgram.h"
#include "render/LitShading.h"
#include "render/SceneShaders.h"

#include <glm/gtc/type_ptr.hpp>

#include <limits>

namespace render {

namespace {
constexpr GLint kGroundUnit = 2;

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

// What both terrain fragments end with: the ground's colour (and its middle noise, 0..1, which
// brightens it a little) with the fine grain near the camera, faded out between 30 and 90 m
// where it would only shimmer; the vertex's light, and the shadow and fog per pixel.
const char* const kTerrainShade = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vAmbient;
in vec3 vSun;
in vec3 vShadow;
out vec4 outColor;
vec4 groundPixel(vec3 albedo, float middle) {
    vec3 toPixel = vWorld - uCamera;
    float distance2 = dot(toPixel, toPixel);
    float distance = sqrt(distance2);
    float fine = 0.5;
    if (distance < 90.0)
        fine = mix(noise(vWorld.xz * 3.1), 0.5, smoothstep(30.0, 90.0, distance));
    vec3 c = albedo * (0.84 + 0.12 * middle + 0.2 * fine);
    float shadow = shadowStrength(distance2) * (1.0 - texture(uShadowMap, vShadow));
    return vec4(mix(uFogColor, c * (vAmbient + vSun * (1.0 - shadow)), clearness(distance2)), 1.0);
}
)";

// A texture read and, near the camera, one noise call a pixel: the ground's baked colour, and
// the fine grain. The terrain covers half the screen, and on a software renderer every texture
// read and instruction counts (a second read for the grain costs more than the noise).
const char* const kBakedFragment = R"(
uniform sampler2D uGround;
uniform vec4 uGroundBox;
void main() {
    vec4 ground = texture(uGround, (vWorld.xz - uGroundBox.xy) * uGroundBox.zw);
    outColor = groundPixel(ground.rgb, ground.a);
}
)";

// The same colour worked out per pixel (GroundPattern's), for the few frames until a new
// ground's bake is done: dearer, but the ground looks the same from the first frame on. The
// noise repeats as the bake's does on a plane's tile.
const char* const kPerPixelFragment = R"(
uniform vec3 uGrass;
uniform vec3 uDryGrass;
uniform vec3 uDirt;
uniform vec3 uRock;
uniform vec2 uPeriods;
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
    vec3 c = mix(uGrass, uDryGrass,
                 smoothstep(0.5, 0.72, broad * 0.8 + middle * 0.2 + vWorld.y * 0.004));
    c = mix(c, uDirt, smoothstep(0.74, 0.86, middle * 0.5 + broad * 0.5) * 0.8);
    c = mix(c, uDirt, smoothstep(0.05, 0.14, slope + (middle - 0.5) * 0.06));
    c = mix(c, uRock, smoothstep(0.16, 0.3, slope + (middle - 0.5) * 0.12));
    outColor = groundPixel(c, middle);
}
)";

std::unique_ptr<GlProgram> terrainProgram(const char* body) {
    return std::make_unique<GlProgram>(
        litVertex(std::string(shaders::kPlaceVertex) + kTerrainVertexBody).c_str(),
        litFragment((std::string(kTerrainShade) + body).c_str()).c_str());
}
} // namespace

TerrainPass::TerrainPass()
    : baked_(terrainProgram(kBakedFragment)), perPixel_(terrainProgram(kPerPixelFragment)) {
    baked_->use();
    glUniform1i(baked_->uniform("uGround"), kGroundUnit);
    glUseProgram(0);
}

TerrainPass::~TerrainPass() = default;

void TerrainPass::prepare(const std::vector<GroundInstance>& grounds, bool whole) {
    seen_.clear();
    for (const GroundInstance& g : grounds)
        seen_.push_back(g.ground);
    // The per-pixel colour, for grounds not baked yet, takes the scene's palette as the bake does.
    if (!seen_.empty()) {
        const engine::GroundPalette& palette =
            engine::GroundPalette::of(seen_[0]->object().world());
        perPixel_->use();
        perPixel_->setRgb("uGrass", palette.grass);
        perPixel_->setRgb("uDryGrass", palette.dryGrass);
        perPixel_->setRgb("uDirt", palette.dirt);
        perPixel_->setRgb("uRock", palette.rock);
        glUseProgram(0);
    }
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
