#pragma once
// What a collider's components hear when it starts touching a solid collider.
#include "engine/core/Math.h"

namespace engine {

class Collider;

struct Collision {
    Collider* collider = nullptr; // the receiving side's collider
    Collider* other = nullptr;    // the collider it met
    Vec3 point{0};                // the deepest contact point, world space
    Vec3 normal{0};               // unit length, pointing from `other` toward `collider`
    Vec3 relativeVelocity{0};     // collider's velocity minus other's, just before they met
};

} // namespace engine
