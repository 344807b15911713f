/*
 * Keeps one texture per ground and fills it over as many frames as its bake needs. prepare drops
 * the entries of dead grounds, starts the missing bakes, then shares the frame's texel budget
 * among the unfinished ones. An entry that still holds a bake is unfinished, and of gives out its
 * texture only once prepare has reset that bake. The destructor calls GL too, so the context must
 * still be current then.
 */
#include "render/terrain/GroundTextures.h"

#include <algorithm>

namespace render {

GroundTextures::~GroundTextures() {
    for (Entry& e : entries_)
        glDeleteTextures(1, &e.texture);
}

void GroundTextures::prepare(const std::vector<const engine::GroundCollider*>& grounds,
                             long texels) {
    // Entry does not free its texture itself, so the name is deleted before the entry goes.
    std::erase_if(entries_, [](Entry& e) {
        if (e.ground) return false;
        glDeleteTextures(1, &e.texture);
        return true;
    });
    for (const engine::GroundCollider* g : grounds) {
        auto of = [g](const Entry& e) { return e.ground.get() == g; };
        auto found = std::find_if(entries_.begin(), entries_.end(), of);
        if (found == entries_.end())
            start(entries_.emplace_back(), *g);
        else if (found->samples != g->heights.size())
            start(*found, *g);
    }
    // The frame's slice goes to the bakes in the order their grounds came.
    std::vector<GroundBake::Band> bands;
    for (Entry& e : entries_) {
        if (!e.bake || texels <= 0) continue;
        bands.clear();
        // What one bake uses is taken off the budget of the next: of 60,000 texels, a first bake
        // using 45,000 leaves 15,000. At zero the rest wait for a later frame.
        texels -= e.bake->bake(texels, bands);
        upload(e.texture, *e.bake, bands);
        if (e.bake->done()) e.bake.reset();
    }
}

void GroundTextures::start(Entry& e, const engine::GroundCollider& ground) {
    // GL ignores the name 0, so a new entry and a restarted one can take the same path.
    glDeleteTextures(1, &e.texture);
    e.ground = const_cast<engine::GroundCollider*>(&ground);
    e.samples = ground.heights.size();
    e.bake = std::make_unique<GroundBake>(ground, kTexel, kMaxSide);
    e.texture = allocate(*e.bake);
    // Stored as corner and inverse size so that the shader only subtracts and multiplies: with
    // corner -32 and size 64, x = 0 lands at 0.5.
    e.box = {e.bake->origin(), 1.0f / e.bake->size()};
}

GroundTextures::Placed GroundTextures::of(const engine::GroundCollider& ground) const {
    for (const Entry& e : entries_)
        if (e.ground.get() == &ground && !e.bake) return {e.texture, e.box};
    return {};
}

bool GroundTextures::baking() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.bake != nullptr; });
}

// RGBA8 with linear filtering and mipmaps: the fast path of a software renderer's sampler.
GLuint GroundTextures::allocate(const GroundBake& bake) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Each level gets its storage now, without data, because upload only replaces rows with
    // glTexSubImage2D.
    for (int level = 0; level < bake.levels(); ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, bake.width(level), bake.height(level), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Without this limit GL would expect levels down to 1 x 1 and treat a shorter chain as
    // incomplete.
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
    // The alignment is context-wide state that other code may have changed; rows of 4-byte texels
    // never need padding at 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (const GroundBake::Band& b : bands)
        glTexSubImage2D(GL_TEXTURE_2D, b.level, 0, b.firstRow, bake.width(b.level), b.rows, GL_RGBA,
                        GL_UNSIGNED_BYTE, bake.texels(b.level, b.firstRow));
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace render
