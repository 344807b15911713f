/*
 * Draws the skinned models of a draw list, for the view and for the shadow map, through one shared
 * path. drawPicked() asks its caller's `pick` which instances to draw and at which level of
 * detail; posed ones are drawn singly with their own bone matrices, while still ones are gathered
 * by mesh and level and drawn instanced. buffersOf() uploads a mesh level when it is first needed
 * and keeps it until the renderer goes. All of it needs a current GL context, the destructor
 * included.
 */
#include "render/models/ModelRenderer.h"

#include "render/GlProgram.h"
#include "render/LitShading.h"
#include "render/SceneShaders.h"
#include "render/models/ModelShaders.h"
#include "render/shadow/ShadowMap.h"

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <optional>

namespace render::models {

namespace {
// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into that
// buffer.
void* vertexOffset(std::size_t offset) {
    return reinterpret_cast<void*>(offset);
}
} // namespace

// Both programs share the vertex stage, so a model's shadow is cast by the same posed shape that
// is drawn.
ModelRenderer::ModelRenderer()
    : program_(
          std::make_unique<GlProgram>(litVertex(shaders::kSkinnedVertexBody).c_str(),
                                      litFragment(render::shaders::kModelFragmentBody).c_str())),
      depthProgram_(std::make_unique<GlProgram>(litVertex(shaders::kSkinnedVertexBody).c_str(),
                                                kDepthFragment)) {}

ModelRenderer::~ModelRenderer() {
    for (auto& [key, b] : buffers_) {
        glDeleteBuffers(1, &b.vertices);
        glDeleteBuffers(1, &b.indices);
        glDeleteBuffers(1, &b.placements);
        glDeleteVertexArrays(1, &b.vao);
        glDeleteVertexArrays(1, &b.stillVao);
    }
}

// drawPicked() skips a location below zero, so programs that lack one of these uniforms can use
// the same path.
ModelRenderer::Uniforms ModelRenderer::uniformsOf(const GlProgram& program) const {
    return {program.uniform("uBones"), program.uniform("uTint"), program.uniform("uStill")};
}

const ModelRenderer::Buffers&
ModelRenderer::buffersOf(const std::shared_ptr<const engine::MeshedModel>& mesh, std::size_t lod) {
    auto key = std::pair(mesh.get(), lod);
    auto it = buffers_.find(key);
    if (it != buffers_.end()) return it->second;
    // The key holds a bare address. Keeping the mesh alive stops another mesh from taking that
    // address and being drawn with these buffers. Several levels of one mesh need it kept only
    // once.
    if (std::find(kept_.begin(), kept_.end(), mesh) == kept_.end()) kept_.push_back(mesh);
    const engine::ModelMesh& m = mesh->lods[lod];
    using V = engine::ModelVertex;
    Buffers b;
    b.indexCount = GLsizei(m.indices.size());
    glGenBuffers(1, &b.vertices);
    glGenBuffers(1, &b.indices);
    glGenBuffers(1, &b.placements);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(V)), m.vertices.data(),
                 GL_STATIC_DRAW);
    // Records the shared vertex layout in whichever vertex array is bound, so it runs once for
    // each of the two. The index buffer binding is part of that state as well.
    auto bindVertices = [&] {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                              vertexOffset(offsetof(V, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                              vertexOffset(offsetof(V, normal)));
        glEnableVertexAttribArray(2);
        // Colours and weights are normalised, so a byte of 255 reads as 1.0 in the shader. The
        // bone numbers below use the integer call instead and arrive unchanged.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                              vertexOffset(offsetof(V, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribIPointer(3, 4, GL_UNSIGNED_BYTE, sizeof(V), vertexOffset(offsetof(V, bones)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                              vertexOffset(offsetof(V, weights)));
    };
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    bindVertices();
    // The index buffer was bound by bindVertices(), so it is filled here once; the second vertex
    // array refers to the same buffer.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    glGenVertexArrays(1, &b.stillVao);
    glBindVertexArray(b.stillVao);
    bindVertices();
    // An attribute remembers the array buffer bound when its pointer is set, so this has to come
    // after bindVertices() and before the pointers below. The buffer has no contents until
    // drawPicked() fills it.
    glBindBuffer(GL_ARRAY_BUFFER, b.placements);
    // A matrix attribute takes four locations in a row, one for each column; column 2 starts 32
    // bytes into the transform. The divisor of 1 moves it on per instance instead of per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        GLuint location = shaders::kPlacementLocation + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(
            location, 4, GL_FLOAT, GL_FALSE, sizeof(Placed),
            vertexOffset(offsetof(Placed, transform) + column * sizeof(engine::Vec4)));
        glVertexAttribDivisor(location, 1);
    }
    glEnableVertexAttribArray(shaders::kPlacedTintLocation);
    glVertexAttribPointer(shaders::kPlacedTintLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Placed),
                          vertexOffset(offsetof(Placed, tint)));
    glVertexAttribDivisor(shaders::kPlacedTintLocation, 1);
    glBindVertexArray(0);
    return buffers_.emplace(key, b).first->second;
}

// False only when the sphere lies wholly behind one of the planes. A sphere just outside a corner
// may still pass, which costs a draw but loses no model.
bool ModelRenderer::inView(const engine::Mat4& m, engine::Vec3 centre, float radius) {
    // The six clip planes are sums and differences of the matrix's rows.
    engine::Vec4 rows[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            // The first plane, row 3 plus row 0, is the clip rule x >= -w. The planes are not of
            // unit length, so the radius is scaled by the length instead.
            engine::Vec4 plane = rows[3] + sign * rows[axis];
            float length = glm::length(engine::Vec3(plane));
            if (glm::dot(engine::Vec3(plane), centre) + plane.w < -radius * length) return false;
        }
    return true;
}

// The program that `u` belongs to must already be in use. `pick` returns the level to draw, or
// nothing to skip the instance. The result counts instances drawn, not draw calls.
template <class Pick>
std::size_t ModelRenderer::drawPicked(const SkinnedDrawList& list, const Uniforms& u,
                                      const engine::Mat4& viewProjection, Pick pick) {
    // Emptied but not removed, so the lists keep their memory for the next call. Batches that stay
    // empty are skipped further down.
    for (auto& [key, batch] : batches_)
        batch.clear();
    const std::vector<engine::Mat4>& bones = list.bones();
    // This row gives the clip w of a point, which for a perspective view grows with its distance
    // and serves as the sorting key.
    engine::Vec4 depthRow = glm::row(viewProjection, 3);
    std::size_t drawn = 0;
    if (u.still >= 0) glUniform1i(u.still, 0);
    for (const SkinnedInstance& instance : list.instances()) {
        std::optional<std::size_t> picked = pick(instance);
        if (!picked) continue;
        std::size_t lod = *picked;
        // Still instances are only noted here and drawn after the loop. The pointers stay good
        // because the list does not change during the call.
        if (instance.still) {
            float depth = glm::dot(depthRow, engine::Vec4(instance.centre, 1));
            batches_[{lod, instance.mesh.get()}].emplace_back(depth, &instance);
            continue;
        }
        const Buffers& b = buffersOf(instance.mesh, lod);
        if (b.indexCount == 0) continue;
        if (u.bones >= 0 && instance.boneCount > 0) {
            // The placement folded into the palette here spares the vertex stage a matrix
            // product per vertex.
            worldBones_.clear();
            // The cap keeps the upload within kMaxBones. `firstBone` is where this instance's
            // matrices begin in the list shared by all instances.
            for (std::size_t i = 0; i < std::min(instance.boneCount, shaders::kMaxBones); ++i)
                worldBones_.push_back(instance.transform * bones[instance.firstBone + i]);
            glUniformMatrix4fv(u.bones, GLsizei(worldBones_.size()), GL_FALSE,
                               glm::value_ptr(worldBones_.front()));
        }
        if (u.tint >= 0)
            glUniform4f(u.tint, instance.tint.r, instance.tint.g, instance.tint.b, instance.tint.a);
        glBindVertexArray(b.vao);
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawn;
    }
    // Switches the shared vertex stage from the bone palette to the per-instance placements, so
    // the posed instances must be finished by now.
    if (u.still >= 0) glUniform1i(u.still, 1);
    for (auto& [key, batch] : batches_) {
        if (batch.empty()) continue;
        // The key has only the mesh's bare address, while buffersOf() needs the shared pointer, so
        // that comes from the batch's first instance.
        const Buffers& b = buffersOf(batch.front().second->mesh, key.first);
        if (b.indexCount == 0) continue;
        // Nearest first, so that the depth test spares shading what they hide.
        std::sort(batch.begin(), batch.end(),
                  [](const auto& a, const auto& c) { return a.first < c.first; });
        placed_.clear();
        for (const auto& [depth, instance] : batch)
            placed_.push_back({instance->transform, instance->tint});
        glBindBuffer(GL_ARRAY_BUFFER, b.placements);
        // Gives the buffer a whole new store, so draws already issued from it, such as those of an
        // earlier pass, keep the placements they were given.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(placed_.size() * sizeof(Placed)), placed_.data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(b.stillVao);
        glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(placed_.size()));
        drawn += placed_.size();
    }
    glBindVertexArray(0);
    return drawn;
}

// Sets neither the program nor the view matrix in it; the caller does that first. Instances
// outside the view are left out, and the rest use the level already chosen in the list.
void ModelRenderer::draw(const SkinnedDrawList& list, const Uniforms& u,
                         const engine::Mat4& viewProjection) {
    drawPicked(list, u, viewProjection,
               [&](const SkinnedInstance& i) -> std::optional<std::size_t> {
                   if (!inView(viewProjection, i.centre, i.radius)) return std::nullopt;
                   return i.lod;
               });
}

void ModelRenderer::drawCasters(const SkinnedDrawList& list, ShadowMap& map) {
    const ShadowView& view = map.view();
    // Must come before the uniforms, which go to the program in use.
    depthProgram_->use();
    glUniformMatrix4fv(depthProgram_->uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.lightViewProjection));
    // A map of 2048 texels over a box 64 m wide has 32 texels to the metre. The lower bound avoids
    // dividing by zero for an empty box.
    float texelsPerMetre = float(map.size()) / std::max(view.boxMax.x - view.boxMin.x, 1e-3f);
    map.countCasters(drawPicked(list, uniformsOf(*depthProgram_), view.lightViewProjection,
                                [&](const SkinnedInstance& i) -> std::optional<std::size_t> {
                                    if (!map.takes(i.centre, i.radius, i.still))
                                        return std::nullopt;
                                    // The level follows the model's size in the shadow map, not
                                    // the one stored for the view: a radius of 1.5 m at 32 texels
                                    // to the metre is passed on as 48.
                                    return SkinnedDrawList::lodOf(*i.mesh,
                                                                  i.radius * texelsPerMetre);
                                }));
}

} // namespace render::models
