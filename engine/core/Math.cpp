/*
 * Converts between Euler angles and quaternions and builds rotations from an axis or a direction,
 * taking and returning angles in degrees.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat fromEuler(Vec3 d) {
    Vec3 r = glm::radians(d);
    // The rightmost factor acts first; toEuler depends on this exact order.
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

Vec3 toEuler(Quat q) {
    // Inverse of fromEuler: R = Ry * Rx * Rz, read from the rotation matrix.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the value slightly past 1, where asin would give NaN.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sx);
    float yaw, roll;
    // Near a pitch of 90 degrees up or down, yaw and roll turn about the same axis, so roll is set
    // to 0 and yaw carries both.
    if (std::abs(sx) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    Vec3 e = glm::degrees(Vec3(pitch, yaw, roll));
    // Negative angles move up a full turn: -10 becomes 350.
    for (int i = 0; i < 3; ++i)
        if (e[i] < 0) e[i] += 360.0f;
    return e;
}

Quat angleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat lookRotation(Vec3 direction, Vec3 up) {
    if (glm::dot(direction, direction) < 1e-12f) return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(direction);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(kForward, f); // looking straight up or down
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float clampf(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
float lerpf(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace engine
