#pragma once
// An agent walking a navigation mesh: it takes the straight path to its destination and follows
// it corner to corner at its speed, standing on the mesh's surface. Pass the same mesh to every
// call; after the mesh is rebuilt the agent places itself on the new one.
#include "engine/navigation/NavMesh.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace engine {

class NavAgentMotion {
public:
    float speed = 3.5f;            // metres per second (of game time) along the path
    float stoppingDistance = 0.0f; // stops this far (along the path) before the path's end

    // Stands the agent on the mesh point nearest to position and drops its path. False (and
    // the agent off the mesh) when no mesh lies within the query extents.
    bool warp(const NavMesh& mesh, glm::vec3 position);
    // Computes the path from where the agent stands, at once. Complete and Partial paths are
    // followed (a Partial one to its end); on Invalid the agent has no path and stands still.
    NavPathStatus setDestination(const NavMesh& mesh, glm::vec3 destination);
    void resetPath();
    // Walks speed * dt along the path, never past its end or the stopping distance.
    void advance(const NavMesh& mesh, float dt);

    glm::vec3 position() const { return location_.position; }
    bool isOnMesh() const { return static_cast<bool>(location_); }
    bool hasPath() const { return !corners_.empty(); }
    NavPathStatus pathStatus() const { return status_; }
    // Length of path still ahead; 0 without a path.
    float remainingDistance() const { return remaining_; }
    // Has a path and stands within the stopping distance of its end.
    bool arrived() const { return hasPath() && remaining_ <= stoppingDistance; }
    // The corner the agent walks toward (its own position without a path); for facing.
    glm::vec3 steeringTarget() const;

private:
    glm::vec3 pointOnPath() const;

    NavLocation location_;
    std::vector<glm::vec3> corners_;
    std::size_t nextCorner_ = 0;   // end of the segment being walked
    float segmentProgress_ = 0.0f; // distance walked along that segment
    float remaining_ = 0.0f;
    NavPathStatus status_ = NavPathStatus::Invalid;
};

} // namespace engine
