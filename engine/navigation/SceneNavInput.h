#pragma once
// What a scene offers a navigation mesh: its ground colliders as walkable ground, and its static
// solid colliders as obstacles. A collider moves with its object, so one on or under an object
// carrying a NavAgent or a RigidBody is never an obstacle; triggers are neither.
#include "engine/navigation/NavGeometry.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {

class World;

struct SceneNavInput {
    NavGeometry walkable;
    std::vector<NavObstacle> obstacles;
    std::string error; // why the scene cannot be used (an endless ground without bounds)

    bool operator==(const SceneNavInput&) const = default;
};

// From the colliders of the scene `scene` that are live, or will be once a wake under way (or
// to come, for a scene still loading) reaches them, in the order the objects were made. An endless
// ground plane is cut to the x and z of the bounds (world space), which must then be given (max
// above min).
SceneNavInput gatherSceneNavInput(const World& world, int scene, glm::vec3 boundsMin,
                                  glm::vec3 boundsMax);

} // namespace engine
