#pragma once
// The baked colour (GroundBake) of each ground the terrain pass draws, as a mipmapped texture.
// A ground seen for the first time gets a coarse bake at once and its full one over the next
// frames, a bounded slice a frame, so that a level with large grounds never stalls a frame.
// Needs a current GL 3.3 context.
#include "engine/core/Ref.h"
#include "render/terrain/GroundBake.h"

#include <epoxy/gl.h>

#include <memory>
#include <vector>

namespace render {

class GroundTextures {
public:
    // The full bake's texel in metres (4 a cell of the middle noise) and the widest texture.
    static constexpr float kTexel = 0.5f;
    static constexpr int kMaxSide = 2048;
    // Texels baked a frame drawn (GroundBake::bake's units): a few milliseconds of one core.
    static constexpr long kTexelsPerFrame = 60'000;

    GroundTextures() = default;
    ~GroundTextures();
    GroundTextures(const GroundTextures&) = delete;
    GroundTextures& operator=(const GroundTextures&) = delete;

    // Makes the textures of grounds not seen before, frees those of grounds gone, and bakes the
    // next `texels` of the full bakes still running.
    void prepare(const std::vector<const engine::GroundCollider*>& grounds,
                 long texels = kTexelsPerFrame);

    struct Placed {
        GLuint texture = 0;
        engine::Vec4 box{0, 0, 1, 1}; // world XZ of the texture's corner, and 1 / its size
    };
    // The ground's texture (after prepare() saw it); none for a ground never prepared.
    Placed of(const engine::GroundCollider& ground) const;
    // True while a full bake is still running.
    bool baking() const;

private:
    struct Entry {
        engine::Ref<engine::GroundCollider> ground;
        std::size_t samples = 0;
        Placed placed;
        std::unique_ptr<GroundBake> full; // until it is done
        GLuint filling = 0;               // the full bake's texture, band by band
    };
    static GLuint allocate(const GroundBake& bake);
    static void upload(GLuint texture, const GroundBake& bake,
                       const std::vector<GroundBake::Band>& bands);

    std::vector<Entry> entries_;
};

} // namespace render
