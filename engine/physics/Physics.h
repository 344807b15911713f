#pragma once
// The physics of a world: its colliders' bodies in one PhysicsWorld, stepped with game time in
// FramePhase::Physics, and ray casts that see every collider where its object is now.
//
// A collider enabled on an active object enters the world at the next ray cast or step, with
// the fields it has then (so `add<BoxCollider>().size = ...` works as it reads). Each step:
// rigid bodies whose isKinematic changed switch, colliders whose objects moved are placed where
// they are, the world simulates,
// simulated rigid bodies write their poses into their objects, then trigger enter/exit and
// collision enter reach every live component of both colliders' objects, and of the objects
// holding their rigid bodies when those differ. An event whose collider was destroyed before
// it could be told is dropped. Contacts that push nothing are looked for only while one side
// has a component whose class overrides that kind of hook (an unregistered class counts), and
// the colliders of one rigid body never meet one another.
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Collider;
class RigidBody;
struct Ray;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0}; // unit length, facing the ray
    float distance = 0;
    Collider* collider = nullptr; // valid until the collider is destroyed
    SceneObject& object() const;
};

class Physics : public WorldSystem {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    explicit Physics(World& world);
    ~Physics() override;

    // The nearest collider along the ray (triggers included) whose object's layer is in the
    // mask; direction need not be unit length. Shapes that contain the origin are not hit.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                      std::uint32_t layerMask = kAllLayers);
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimited,
                                      std::uint32_t layerMask = kAllLayers);
    // Through a viewport point of the camera ((0,0) bottom-left, (1,1) top-right), from its
    // near plane.
    std::optional<RaycastHit> raycastFromCamera(const Camera& camera, Vec2 viewportPoint,
                                                float maxDistance = kUnlimited,
                                                std::uint32_t layerMask = kAllLayers);

    // Brings in colliders enabled since the last call and places every collider whose object
    // moved; ray casts and steps call it themselves, and it costs two comparisons when nothing
    // was enabled and no transform changed anywhere.
    void syncTransforms();
    // The bodies themselves, for what the components do not cover.
    PhysicsWorld& bodies() { return bodies_; }
    std::size_t colliderCount() const { return colliders_.size(); }

private:
    friend class Collider;
    friend class RigidBody;
    void add(Collider& collider);
    void enter(Collider& collider);
    void remove(Collider& collider);
    void add(RigidBody& body);
    void remove(RigidBody& body);
    void refreshMotion(Collider& collider);
    void refreshPairing(Collider& collider);
    void refreshPairingsOfGainers();
    void applyKinematicChanges();
    Vec3 velocity(const Collider& collider) const;
    void setVelocity(const Collider& collider, Vec3 velocity);
    void step();
    void writeBackSimulated();
    void deliver(const ContactEvent& event);
    Collider* colliderOf(std::uint64_t user) const;

    World& world_;
    PhysicsWorld bodies_;
    std::vector<Collider*> colliders_;    // in the world
    std::vector<Collider*> entering_;     // enabled, entering at the next sync
    std::vector<RigidBody*> rigidBodies_; // enabled on active objects
    // Body user values name colliders; a removed one stays named until its exits are out.
    std::unordered_map<std::uint64_t, Ref<Collider>> byUser_;
    std::vector<std::uint64_t> retired_;
    std::uint64_t nextUser_ = 1;
    std::uint64_t syncedChanges_ = 0;    // SceneObject::transformChanges() when last synced
    std::uint64_t heardAttachments_ = 0; // SceneObject::attachments() when pairings were read
    std::vector<Collider*> simulated_;   // scratch for write-back
};

} // namespace engine
