#pragma once
// Vector and rotation types of the engine. Axes: X right, Y up, Z forward; a rotation's
// Euler angles are pitch about X, yaw about Y and roll about Z, in degrees, applied roll first,
// then pitch, then yaw (so yaw never tilts the horizon).
#define GLM_FORCE_SILENT_WARNINGS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

Quat fromEuler(Vec3 degrees);
Vec3 toEuler(Quat rotation);
Quat angleAxis(float degrees, Vec3 axis);
// Rotation whose forward is `direction` and whose up leans towards `up`.
Quat lookRotation(Vec3 direction, Vec3 up = kUp);
float clampf(float v, float lo, float hi);
float lerpf(float a, float b, float t);

} // namespace engine
