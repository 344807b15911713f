/*
 * Puts a mesh into a vertex buffer and draws many copies of it with one call. Making it records
 * the layout of both buffers in a vertex array; each draw then only refills the instance buffer
 * and issues the call. The GL names are plain values with no destructor behind them, so the owner
 * must call free() while the context is current, and a copy of the struct shares the same GL
 * objects.
 */
#include "render/InstancedMesh.h"

namespace render {

namespace {
constexpr GLuint kInstanceMatrix = 2; // locations 2..5, one column each
constexpr GLuint kInstanceColor = 6;

// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
void* at(std::size_t offset) {
    return reinterpret_cast<void*>(offset);
}
} // namespace

InstancedMesh InstancedMesh::make(const std::vector<MeshVertex>& vertices) {
    InstancedMesh m;
    m.vertexCount = GLsizei(vertices.size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.instances);
    glBindVertexArray(m.vao);
    // Each attribute pointer remembers the buffer bound at the time of its call, so the vertex
    // buffer has to be bound before attributes 0 and 1 are described, and the instance buffer
    // before the rest.
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          at(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          at(offsetof(MeshVertex, normal)));
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    // A matrix attribute takes one location per column: column 2 sits at location 4, 32 bytes into
    // the transform.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kInstanceMatrix + column);
        glVertexAttribPointer(
            kInstanceMatrix + column, 4, GL_FLOAT, GL_FALSE, sizeof(ModelInstance),
            at(offsetof(ModelInstance, transform) + column * sizeof(engine::Vec4)));
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
        glVertexAttribDivisor(kInstanceMatrix + column, 1);
    }
    glEnableVertexAttribArray(kInstanceColor);
    glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(ModelInstance),
                          at(offsetof(ModelInstance, color)));
    glVertexAttribDivisor(kInstanceColor, 1);
    glBindVertexArray(0);
    return m;
}

// GL ignores the name 0, so after the reset a second call does no harm and draw() returns early.
void InstancedMesh::free() {
    glDeleteBuffers(1, &vertices);
    glDeleteBuffers(1, &instances);
    glDeleteVertexArrays(1, &vao);
    *this = {};
}

void InstancedMesh::draw(const std::vector<ModelInstance>& list) const {
    if (list.empty() || vertexCount == 0) return;
    glBindVertexArray(vao);
    // The vertex array does not store the current array buffer binding, so it must be set again
    // before the upload.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // New storage each time lets the driver keep the old data for draws still under way, and lets
    // the list change its length.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(ModelInstance)), list.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCount, GLsizei(list.size()));
}

} // namespace render
