#pragma once
// The ground of the scene (planes and height fields), coloured by height and slope: grass on the
// level, dry grass in patches and higher up, dirt where it steepens, rock on steep slopes, and
// noise at three scales so that no two metres look alike; lit and shadowed as the models are.
// Needs a current GL 3.3 context.
#include "render/InstancedMesh.h"
#include "render/shadow/ShadowView.h"
#include "render/sky/SceneLight.h"

#include <memory>

namespace render {

class GlProgram;

// The terrain's four grounds, before light and noise (tests compare pictures with them).
struct TerrainPalette {
    static constexpr engine::Color kGrass{0.33f, 0.47f, 0.2f, 1};
    static constexpr engine::Color kDryGrass{0.58f, 0.55f, 0.3f, 1};
    static constexpr engine::Color kDirt{0.45f, 0.35f, 0.23f, 1};
    static constexpr engine::Color kRock{0.47f, 0.46f, 0.44f, 1};
};

class TerrainPass {
public:
    TerrainPass();
    ~TerrainPass();
    TerrainPass(const TerrainPass&) = delete;
    TerrainPass& operator=(const TerrainPass&) = delete;

    // Sets up the terrain program for the frame; then draw each ground's mesh with draw().
    void begin(const engine::Mat4& viewProjection, engine::Vec3 eye, const SceneLight& light,
               const ShadowView& shadow, GLuint shadowTexture);
    void draw(const InstancedMesh& mesh, const engine::Mat4& transform);

private:
    std::unique_ptr<GlProgram> program_;
    std::vector<ModelInstance> one_;
};

} // namespace render
