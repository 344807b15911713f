#pragma once
// The ground of a scene as the physics sees it (GroundCollider), for scenes that give it no
// model of its own: a height field becomes a flat-shaded triangle mesh in its object's space;
// an infinite plane becomes a wide quad kept under the camera.
#include "engine/physics/GroundCollider.h"
#include "render/ShapeMesh.h"

namespace render {

// Empty when the field has fewer than two samples a side or fewer heights than it says.
std::vector<MeshVertex> heightFieldMesh(const engine::GroundCollider& ground);

// Unit plane mesh to world for an infinite ground plane seen from `eye`.
engine::Mat4 groundPlaneTransform(const engine::GroundCollider& ground, engine::Vec3 eye,
                                  float farClip);

} // namespace render
