#pragma once
// The shape of an object in the physics world. Enabled on an active object it enters the world
// at the next ray cast or physics step (a copy or a re-enabled collider enters afresh) and then
// follows the object's transform; a simulated rigid body on the same object drives the transform
// instead. Shape, layer, trigger flag and mass are read when the collider enters: to change them
// later, disable and enable it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RuntimeState.h"

namespace engine {

class Physics;
class RigidBody;

class Collider : public Component {
public:
    bool isTrigger = false; // reports enter and exit, never pushes or is pushed
    Vec3 center{0};         // the shape's centre in the object's frame

    // World-space box around the shape while the collider is in the world; an empty box at
    // the object's position otherwise.
    Bounds bounds() const;
    // Whether the collider has its body (it is enabled, active and past the sync that brought
    // it in, and its shape is valid).
    bool inWorld() const { return static_cast<bool>(link_.body); }
    // The body in Physics::bodies() while inWorld(); a new one each time the collider enters.
    BodyId bodyId() const { return link_.body; }
    // The nearest enabled rigid body on this object or above it: it moves the collider, and its
    // object hears the collider's trigger and collision events too.
    RigidBody* attachedRigidBody() const;
    // The simulated or kinematic motion the collider has in the world (Static when out of it).
    Motion motion() const { return link_.motion; }

    // The shape for an object whose scales up the hierarchy multiply to `scale`.
    virtual BodyShape shape(Vec3 scale) const = 0;
    // Ground stays static whatever rigid body is above it.
    virtual bool canMove() const { return true; }

    void onEnable() override;
    void onDisable() override;
    ~Collider() override;

private:
    friend class Physics;
    // The collider's place in the physics world.
    struct BodyState {
        Physics* physics = nullptr;
        BodyId body;
        std::uint64_t user = 0;
        Motion motion = Motion::Static;
        bool entering = false;      // waits in the list of colliders entering at the next sync
        std::size_t index = 0;      // in the physics system's list of colliders
        Pose synced;                // the object's pose the body was last placed at
        std::uint64_t syncedAt = 0; // SceneObject::transformChanges() when `synced` was read
        Pairing pairing;            // who hears the body's contacts, and its rigid body
        Pose written;               // a dynamic body's pose last written into the object
    };
    RuntimeState<BodyState> link_;
};

// The product of the scales from the object up to its root, each axis taken positive.
Vec3 hierarchyScale(const SceneObject& object);

} // namespace engine
