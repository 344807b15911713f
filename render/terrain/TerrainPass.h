#pragma once
// The ground of the scene (planes and height fields), coloured by height and slope: grass on the
// level, dry grass in patches and higher up, dirt where it steepens, rock on steep slopes
// (baked per ground, GroundTextures), and a fine grain near the camera, so that no two metres
// look alike; lit and shadowed as the models are. Needs a current GL 3.3 context.
#include "render/InstancedMesh.h"
#include "render/SceneDrawList.h"
#include "render/shadow/ShadowView.h"
#include "render/sky/SceneLight.h"
#include "render/terrain/GroundTextures.h"

#include <memory>

namespace render {

class GlProgram;

class TerrainPass {
public:
    TerrainPass();
    ~TerrainPass();
    TerrainPass(const TerrainPass&) = delete;
    TerrainPass& operator=(const TerrainPass&) = delete;

    // Bakes the colour of grounds new to the pass, a slice a frame (GroundTextures), or all of
    // it at once for a frame that is not shown; a ground not baked yet is coloured per pixel.
    void prepare(const std::vector<GroundInstance>& grounds, bool whole = false);
    // Sets up the terrain program for the frame; then draw each prepared ground with draw().
    void begin(const engine::Mat4& viewProjection, engine::Vec3 eye, const SceneLight& light,
               const ShadowView& shadow, GLuint shadowTexture);
    void draw(const InstancedMesh& mesh, const GroundInstance& ground);

private:
    std::unique_ptr<GlProgram> baked_, perPixel_;
    GroundTextures textures_;
    std::vector<const engine::GroundCollider*> seen_;
    std::vector<ModelInstance> one_;
};

} // namespace render
