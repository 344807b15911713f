#include "render/terrain/GroundTextures.h"

#include <algorithm>

namespace render {

namespace {
// The coarse bake shown until the full one is done: a few thousand texels.
constexpr float kCoarseTexel = 8;
constexpr int kCoarseMaxSide = 128;
} // namespace

GroundTextures::~GroundTextures() {
    for (Entry& e : entries_) {
        glDeleteTextures(1, &e.placed.texture);
        glDeleteTextures(1, &e.filling);
    }
}

void GroundTextures::prepare(const std::vector<const engine::GroundCollider*>& grounds,
                             long texels) {
    std::erase_if(entries_, [](Entry& e) {
        if (e.ground) return false;
        glDeleteTextures(1, &e.placed.texture);
        glDeleteTextures(1, &e.filling);
        return true;
    });
    std::vector<GroundBake::Band> bands;
    for (const engine::GroundCollider* g : grounds) {
        auto same = [g](const Entry& e) {
            return e.ground.get() == g && e.samples == g->heights.size();
        };
        if (std::any_of(entries_.begin(), entries_.end(), same)) continue;
        Entry e{const_cast<engine::GroundCollider*>(g), g->heights.size(), {}, nullptr, 0};
        GroundBake coarse(*g, kCoarseTexel, kCoarseMaxSide);
        bands.clear();
        coarse.bake(coarse.cost(), bands);
        e.placed = {allocate(coarse), {coarse.origin(), 1.0f / coarse.size()}};
        upload(e.placed.texture, coarse, bands);
        e.full = std::make_unique<GroundBake>(*g, kTexel, kMaxSide);
        e.filling = allocate(*e.full);
        entries_.push_back(std::move(e));
    }
    // The frame's slice goes to the bakes in the order their grounds came; a finished one
    // takes the coarse one's place.
    for (Entry& e : entries_) {
        if (!e.full || texels <= 0) continue;
        bands.clear();
        texels -= e.full->bake(texels, bands);
        upload(e.filling, *e.full, bands);
        if (!e.full->done()) continue;
        glDeleteTextures(1, &e.placed.texture);
        e.placed = {e.filling, {e.full->origin(), 1.0f / e.full->size()}};
        e.filling = 0;
        e.full.reset();
    }
}

GroundTextures::Placed GroundTextures::of(const engine::GroundCollider& ground) const {
    for (const Entry& e : entries_)
        if (e.ground.get() == &ground) return e.placed;
    return {};
}

bool GroundTextures::baking() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.full != nullptr; });
}

// RGBA8 with linear filtering and mipmaps: the fast path of a software renderer's sampler.
GLuint GroundTextures::allocate(const GroundBake& bake) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    for (int level = 0; level < bake.levels(); ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, bake.width(level), bake.height(level), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, bake.levels() - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = bake.repeats() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

void GroundTextures::upload(GLuint texture, const GroundBake& bake,
                            const std::vector<GroundBake::Band>& bands) {
    if (bands.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (const GroundBake::Band& b : bands)
        glTexSubImage2D(GL_TEXTURE_2D, b.level, 0, b.firstRow, bake.width(b.level), b.rows, GL_RGBA,
                        GL_UNSIGNED_BYTE, bake.texels(b.level, b.firstRow));
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace render
