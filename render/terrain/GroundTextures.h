#pragma once
// The baked colour (GroundBake) of each ground the terrain pass draws, as a mipmapped texture.
// A ground seen for the first time is baked over the next frames, a bounded slice a frame, so
// that a level with large grounds never stalls a frame; until its texture is whole the pass
// works its colour out per pixel. Needs a current GL 3.3 context.
#include "engine/core/Ref.h"
#include "render/terrain/GroundBake.h"

#include <epoxy/gl.h>

#include <memory>
#include <vector>

namespace render {

class GroundTextures {
public:
    // The bake's texel in metres (4 a cell of the middle noise) and the widest texture.
    static constexpr float kTexel = 0.5f;
    static constexpr int kMaxSide = 4096;
    // Texels baked a frame drawn (GroundBake::bake's units): a few milliseconds of one core.
    static constexpr long kTexelsPerFrame = 60'000;

    GroundTextures() = default;
    ~GroundTextures();
    GroundTextures(const GroundTextures&) = delete;
    GroundTextures& operator=(const GroundTextures&) = delete;

    // Starts the bakes of grounds not seen before (or whose heights changed), frees the
    // textures of grounds gone, and bakes the next `texels` of the bakes still running.
    void prepare(const std::vector<const engine::GroundCollider*>& grounds,
                 long texels = kTexelsPerFrame);

    struct Placed {
        GLuint texture = 0;
        engine::Vec4 box{0, 0, 1, 1}; // world XZ of the texture's corner, and 1 / its size
    };
    // The ground's texture once its bake is done; none while it runs or for a ground never
    // prepared.
    Placed of(const engine::GroundCollider& ground) const;
    // True while a bake is still running.
    bool baking() const;

private:
    struct Entry {
        engine::Ref<engine::GroundCollider> ground;
        std::size_t samples = 0;
        GLuint texture = 0;               // filled band by band
        std::unique_ptr<GroundBake> bake; // until it is done
        engine::Vec4 box{0, 0, 1, 1};
    };
    static GLuint allocate(const GroundBake& bake);
    static void upload(GLuint texture, const GroundBake& bake,
                       const std::vector<GroundBake::Band>& bands);
    void start(Entry& entry, const engine::GroundCollider& ground);

    std::vector<Entry> entries_;
};

} // namespace render
