/*
 * Walks a point along the corners of a computed path. Progress is kept as a segment index plus a
 * distance along that segment, and each advance() turns it into a point that the mesh then
 * projects onto its surface.
 */
#include "engine/navigation/NavAgentMotion.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

bool NavAgentMotion::warp(const NavMesh& mesh, glm::vec3 position) {
    resetPath();
    location_ = mesh.locate(position);
    // The failed position is kept so that setDestination can try to place the agent there again,
    // perhaps on a newer mesh.
    if (!location_) location_.position = position;
    return isOnMesh();
}

NavPathStatus NavAgentMotion::setDestination(const NavMesh& mesh, glm::vec3 destination) {
    resetPath();
    if (!isOnMesh() && !warp(mesh, location_.position)) return status_;
    NavPath path = mesh.computePath(location_.position, destination);
    status_ = path.status;
    if (path.status == NavPathStatus::Invalid) return status_;
    corners_ = std::move(path.corners);
    remaining_ = path.length;
    // Corner 0 is the start of the path, so the first segment ends at corner 1.
    nextCorner_ = 1;
    return status_;
}

void NavAgentMotion::resetPath() {
    corners_.clear();
    nextCorner_ = 0;
    segmentProgress_ = 0.0f;
    remaining_ = 0.0f;
    status_ = NavPathStatus::Invalid;
}

glm::vec3 NavAgentMotion::steeringTarget() const {
    if (nextCorner_ >= corners_.size()) return position();
    return corners_[nextCorner_];
}

glm::vec3 NavAgentMotion::pointOnPath() const {
    if (nextCorner_ >= corners_.size()) return corners_.back();
    const glm::vec3 from = corners_[nextCorner_ - 1];
    const glm::vec3 to = corners_[nextCorner_];
    const float length = glm::distance(from, to);
    // Two equal corners would divide by zero; the end of the segment is used instead.
    return length > 0.0f ? from + (to - from) * (segmentProgress_ / length) : to;
}

void NavAgentMotion::advance(const NavMesh& mesh, float dt) {
    if (!hasPath() || dt <= 0.0f) return;
    // Negative when the agent is already inside the stopping distance, in which case it stays put.
    float step = std::min(speed * dt, remaining_ - stoppingDistance);
    if (step <= 0.0f) return;
    remaining_ -= step;
    // One step can pass several corners. With segments of 2 and 3 and a step of 3.5, the first
    // uses up 2 and the remaining 1.5 becomes the progress on the second.
    while (step > 0.0f && nextCorner_ < corners_.size()) {
        const float left =
            glm::distance(corners_[nextCorner_ - 1], corners_[nextCorner_]) - segmentProgress_;
        if (step < left) {
            segmentProgress_ += step;
            break;
        }
        step -= left;
        segmentProgress_ = 0.0f;
        ++nextCorner_;
    }
    // Clears what rounding may have left over once the last corner is reached.
    if (nextCorner_ >= corners_.size()) remaining_ = 0.0f;
    location_ = mesh.moveAlongSurface(location_, pointOnPath());
}

} // namespace engine
