#pragma once
// Holds a ragdoll's bone to the bone it hangs from. Put it on the object of a rigid body and
// name the body it joins (`connectedBody`, an object with a RigidBody and a solid collider);
// while both bodies are simulated they stay together at `anchor` (in this object's frame), this
// one swinging up to `swingLimit` degrees off `axis` and twisting up to `twistLimit` about it,
// from the way the two lay when the ragdoll began to fall. Kinematic bones are not joined; joined
// ones grip the ground as a limp body does, lying still on a slope a standing box would slide down.
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RuntimeState.h"

namespace engine {

class Collider;

class RagdollJoint : public Behaviour {
public:
    Ref<SceneObject> connectedBody;
    Vec3 anchor{0};
    Vec3 axis{1, 0, 0};
    float swingLimit = 35; // degrees
    float twistLimit = 20; // degrees

    // Whether the two bodies are joined now.
    bool joined() const;

    void lateUpdate() override;
    void onDisable() override;

private:
    struct Link {
        std::uint64_t joint = 0;
        BodyId self, other;
    };
    RuntimeState<Link> link_;
};

// The simulated body of `object`'s rigid body: its solid collider in the world, or null.
Collider* simulatedCollider(const SceneObject& object);

} // namespace engine
