#pragma once
// Conversions between the engine's glm types and Bullet's.
#include <btBulletDynamicsCommon.h>
#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

namespace engine::bullet {

inline btVector3 toBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

} // namespace engine::bullet
