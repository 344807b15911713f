#pragma once
// A mesh on the GPU with room for instances: the vertices (position at location 0, normal at 1)
// and, per copy, its transform (locations 2..5) and colour (6). Every pass that draws the
// scene's meshes (the view, the terrain, the shadow map) draws them through this.
#include "render/SceneDrawList.h"
#include "render/ShapeMesh.h"

#include <epoxy/gl.h>

#include <vector>

namespace render {

struct InstancedMesh {
    GLuint vao = 0, vertices = 0, instances = 0;
    GLsizei vertexCount = 0;

    static InstancedMesh make(const std::vector<MeshVertex>& vertices);
    void free();
    // One draw of every instance in the list; nothing for an empty list.
    void draw(const std::vector<ModelInstance>& list) const;
};

} // namespace render
