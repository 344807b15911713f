#pragma once
// Rigid bodies, triggers and ray casts on Bullet. Bodies are addressed by ids, so collider
// components drive the world without it knowing anything about scene objects.
//
// Calls that take a BodyId throw std::out_of_range for an id whose body is gone (except
// removeBody, which ignores it); addBody and setMotion throw std::invalid_argument for a
// description Bullet cannot simulate.
#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class btActionInterface;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

// A body's handle; the generation makes ids of removed bodies stale instead of aliasing new ones.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0: never referred to a body
    explicit operator bool() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

enum class Motion {
    Static,    // never moves by itself; setTransform places it
    Kinematic, // moved only by setTransform, pushes dynamic bodies, meets triggers
    Dynamic,   // simulated: gravity, contacts, velocity
};

struct BoxShape {
    glm::vec3 halfExtents{0.5f};
};
struct SphereShape {
    float radius = 0.5f;
};
// Along the body's Y axis; height is end to end, caps included (at least 2 × radius).
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
};
// Infinite ground through the body's position; static only.
struct PlaneShape {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};
// Heights on a grid of columns (along X) by rows (along Z), row after row; spacing.x metres
// between columns, spacing.y between rows; sample (0, 0) lies at the body's position. Static only.
struct HeightFieldShape {
    int columns = 0;
    int rows = 0;
    glm::vec2 spacing{1.0f, 1.0f};
    std::vector<float> heights;
};
using BodyShape = std::variant<BoxShape, SphereShape, CapsuleShape, PlaneShape, HeightFieldShape>;

// What a body's contacts are for. A pair that can push neither body (one is a trigger, or
// neither is dynamic) is tested only while one side hears that kind of contact, and bodies of
// one non-zero group never meet (the colliders that one rigid body moves).
struct Pairing {
    bool hearsTriggers = true;
    bool hearsCollisions = true;
    std::uint64_t group = 0;
    bool operator==(const Pairing&) const = default;
};

struct BodyDesc {
    BodyShape shape = BoxShape{};
    Motion motion = Motion::Static;
    bool trigger = false;   // reports overlaps, never pushes or is pushed
    float mass = 1.0f;      // used while the body is dynamic, also after setMotion(Dynamic)
    int layer = 0;          // 0..31, filtered by ray casts' layer masks
    std::uint64_t user = 0; // the owner's id, handed back in ray hits and events
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 centre{0.0f}; // the shape's centre in the body's frame
    bool enabled = true;
    Pairing pairing{};
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
};

struct BodyHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // unit length, facing the ray
    float distance = 0.0f;
    BodyId body;
    std::uint64_t user = 0;
};

enum class ContactKind { TriggerEnter, TriggerExit, CollisionEnter };

// For trigger events bodyA is the trigger (either one when both are). The user values are
// copied in so that an exit still names the owner of a body already removed. A collision also
// tells where the bodies met: the deepest contact point, the normal pointing from B toward A,
// and A's velocity relative to B's just before the sub-step in which they met.
struct ContactEvent {
    ContactKind kind = ContactKind::TriggerEnter;
    BodyId bodyA;
    BodyId bodyB;
    std::uint64_t userA = 0;
    std::uint64_t userB = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

// A ball joint with limits, such as a ragdoll's hip or neck. `pivot` and `axis` are in world
// space; the limits are radians, measured from how the two bodies lie when it is made.
struct JointDesc {
    glm::vec3 pivot{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    float swing = 0.6f; // how far B may turn off the axis
    float twist = 0.3f; // how far B may turn about it
};

struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float fixedStep = 1.0f / 60.0f; // seconds per simulation sub-step
};

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

class PhysicsWorld {
public:
    // Unlimited rays are cut to this length (metres), far beyond any scene.
    static constexpr float kMaxRayLength = 1.0e5f;

    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    BodyId addBody(const BodyDesc& desc);
    // A body inside triggers leaves them: the exits come with the next step's events.
    void removeBody(BodyId id);
    bool contains(BodyId id) const;

    // A disabled body is out of the world: never hit, never touching; exits as removeBody.
    void setEnabled(BodyId id, bool enabled);
    bool enabled(BodyId id) const;

    // Teleports the body (velocity kept for dynamic bodies); ray casts see it at once.
    void setTransform(BodyId id, glm::vec3 position, glm::quat rotation);
    Pose transform(BodyId id) const;
    Bounds bounds(BodyId id) const; // world-space box around the shape

    // Switches at run time, e.g. a ragdoll's kinematic bones become dynamic and fall.
    void setMotion(BodyId id, Motion motion);
    Motion motion(BodyId id) const;

    // Contacts already found keep going; pairs the new pairing allows are found at the next step.
    void setPairing(BodyId id, const Pairing& pairing);

    // Velocities drive dynamic bodies; the others move only by setTransform, a teleport.
    void setLinearVelocity(BodyId id, glm::vec3 velocity);
    glm::vec3 linearVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, glm::vec3 velocity); // radians per second
    glm::vec3 angularVelocity(BodyId id) const;

    // The nearest hit along the ray, triggers included; direction need not be unit length.
    // Shapes that contain the origin are not hit.
    std::optional<BodyHit> raycast(glm::vec3 origin, glm::vec3 direction,
                                   float maxDistance = std::numeric_limits<float>::infinity(),
                                   std::uint32_t layerMask = kAllLayers) const;

    // For kits built on Bullet's own classes (the vehicle kit): the Bullet world an action casts
    // its rays in, and the rigid body behind an id.
    btDiscreteDynamicsWorld& bulletWorld();
    btRigidBody& bulletBody(BodyId id);
    // An action (a vehicle) runs in every sub-step while its body is enabled. The body owns it:
    // removing the body removes and destroys the action, so it never outlives its chassis.
    btActionInterface& attachAction(BodyId id, std::unique_ptr<btActionInterface> action);
    void detachAction(BodyId id, const btActionInterface& action);

    // Joins two enabled bodies; the joint ends when either is removed or disabled. Returns the
    // joint's id, never 0.
    std::uint64_t addJoint(BodyId a, BodyId b, const JointDesc& desc);
    bool hasJoint(std::uint64_t joint) const;
    void removeJoint(std::uint64_t joint); // ignores a joint that has ended

    // Runs as many fixed sub-steps as dt (plus the remainder of earlier calls) covers and
    // returns the trigger and collision events of this call, valid until the next one.
    const std::vector<ContactEvent>& step(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
