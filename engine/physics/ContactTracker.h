#pragma once
// Turns the pairs of bodies touching after each sub-step into enter and exit events, so that
// each overlap is announced once when it begins and, for triggers, once when it ends.
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace engine::physics_detail {

struct ContactPair {
    BodyId a; // the trigger, when the pair involves one
    BodyId b;
    std::uint64_t userA = 0;
    std::uint64_t userB = 0;
    bool trigger = false;
    // Where a solid pair meets, as ContactEvent tells it; kept from the sub-step it began in.
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

class ContactTracker {
public:
    // Compares this sub-step's touching pairs with the last ones and appends the changes.
    void update(std::vector<ContactPair> touching, std::vector<ContactEvent>& events);
    // The body left the world: its trigger pairs end now, its collision pairs are dropped.
    void forget(BodyId body, std::vector<ContactEvent>& events);

private:
    std::vector<ContactPair> touching_; // sorted by pair, one entry per pair
};

} // namespace engine::physics_detail
