#pragma once
// Makes its object's collider a moving body. Simulated (not kinematic), the first solid collider
// on the object falls, collides and writes its pose into the object after each physics step;
// kinematic, the colliders follow the object as game code or animation moves it. Colliders on
// other components of the object and on its children without a rigid body of their own follow
// the object kinematically. isKinematic set directly takes effect at the next physics step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/RuntimeState.h"

namespace engine {

class Collider;
class Physics;

class RigidBody : public Component {
public:
    float mass = 1.0f; // kilograms; read when the body's collider enters the world
    bool isKinematic = false;

    ~RigidBody() override;

    // The ragdoll switch: flips between following the object and being simulated, at once.
    void setKinematic(bool kinematic);
    // The collider that carries the simulated body: the first solid one on this object.
    Collider* bodyCollider() const;
    // The object's place in its parent's frame when the body last began to be simulated: where
    // a ragdoll's bone lay in the standing animal. Its place now before that.
    Mat4 restInParent() const;

    // Metres per second; zero while the body's collider is out of the world.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);

    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics;
    void refreshColliders();

    struct Registration {
        Physics* physics = nullptr; // while enabled on an active object
        std::size_t index = 0;      // in the physics system's list of rigid bodies
        bool appliedKinematic = false;
    };
    RuntimeState<Registration> registration_;
    struct Rest {
        bool known = false;
        Mat4 inParent{1};
    };
    RuntimeState<Rest> rest_;
};

} // namespace engine
