#pragma once
// A thrown grenade: a rigid body that explodes `fuse` s after it leaves the hand, striking
// everything that hears hits within `radius`, harder the nearer it is.
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <string>

namespace kits {

class ThrownGrenade : public engine::Behaviour {
public:
    float fuse = 2.5f;
    float radius = 7;
    float damage = 200;                         // at the centre, falling to nothing at the radius
    engine::Ref<engine::SceneObject> explosion; // template shown where it goes off
    float explosionSeconds = 0.6f;
    std::string counterField;
    engine::Vec3 launchVelocity{0}; // given by the throw, taken at the first frame

    void start() override;
    void Explode();

private:
    engine::Routine burn();
};

} // namespace kits
