#include "render/models/ModelRenderer.h"

#include "render/GlProgram.h"
#include "render/LitShading.h"
#include "render/SceneShaders.h"
#include "render/models/ModelShaders.h"
#include "render/shadow/ShadowMap.h"

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace render::models {

namespace {
void* vertexOffset(std::size_t offset) {
    return reinterpret_cast<void*>(offset);
}
} // namespace

ModelRenderer::ModelRenderer()
    : program_(std::make_unique<GlProgram>(
          shaders::kSkinnedVertex, litFragment(render::shaders::kModelFragmentBody).c_str())),
      depthProgram_(std::make_unique<GlProgram>(shaders::kSkinnedVertex, kDepthFragment)) {}

ModelRenderer::~ModelRenderer() {
    for (auto& [key, b] : buffers_) {
        glDeleteBuffers(1, &b.vertices);
        glDeleteBuffers(1, &b.indices);
        glDeleteVertexArrays(1, &b.vao);
    }
}

ModelRenderer::Uniforms ModelRenderer::uniformsOf(const GlProgram& program) const {
    return {program.uniform("uModel"), program.uniform("uBones"), program.uniform("uTint")};
}

const ModelRenderer::Buffers&
ModelRenderer::buffersOf(const std::shared_ptr<const engine::MeshedModel>& mesh, std::size_t lod) {
    auto key = std::pair(mesh.get(), lod);
    auto it = buffers_.find(key);
    if (it != buffers_.end()) return it->second;
    if (std::find(kept_.begin(), kept_.end(), mesh) == kept_.end()) kept_.push_back(mesh);
    const engine::ModelMesh& m = mesh->lods[lod];
    using V = engine::ModelVertex;
    Buffers b;
    b.indexCount = GLsizei(m.indices.size());
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vertices);
    glGenBuffers(1, &b.indices);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(V)), m.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), vertexOffset(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), vertexOffset(offsetof(V, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                          vertexOffset(offsetof(V, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_BYTE, sizeof(V), vertexOffset(offsetof(V, bones)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                          vertexOffset(offsetof(V, weights)));
    glBindVertexArray(0);
    return buffers_.emplace(key, b).first->second;
}

bool ModelRenderer::inView(const engine::Mat4& m, engine::Vec3 centre, float radius) {
    // The six clip planes are sums and differences of the matrix's rows.
    engine::Vec4 rows[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            engine::Vec4 plane = rows[3] + sign * rows[axis];
            float length = glm::length(engine::Vec3(plane));
            if (glm::dot(engine::Vec3(plane), centre) + plane.w < -radius * length) return false;
        }
    return true;
}

void ModelRenderer::draw(const SkinnedDrawList& list, const Uniforms& u,
                         const engine::Mat4& viewProjection) {
    const std::vector<engine::Mat4>& bones = list.bones();
    for (const SkinnedInstance& instance : list.instances()) {
        if (!inView(viewProjection, instance.centre, instance.radius)) continue;
        const Buffers& b = buffersOf(instance.mesh, instance.lod);
        if (b.indexCount == 0) continue;
        if (u.model >= 0)
            glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(instance.transform));
        if (u.bones >= 0 && instance.boneCount > 0)
            glUniformMatrix4fv(u.bones, GLsizei(std::min<std::size_t>(instance.boneCount, 40)),
                               GL_FALSE, glm::value_ptr(bones[instance.firstBone]));
        if (u.tint >= 0)
            glUniform4f(u.tint, instance.tint.r, instance.tint.g, instance.tint.b, instance.tint.a);
        glBindVertexArray(b.vao);
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

} // namespace render::models
