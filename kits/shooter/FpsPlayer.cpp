/*
 * Moves a first-person body by hand, using ray casts instead of a rigid body. Each frame update()
 * turns the view, walks in the new facing and then lets fall() settle the height at the new place.
 * The two angles rotationX and rotationY are the master copy of the view: look() and AimAt()
 * change them, and applyLook() writes them to the body and the camera pivot. Jumping and falling
 * share verticalSpeed and grounded.
 */
#include "kits/shooter/FpsPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/GroundCollider.h"
#include "kits/shooter/SolidRay.h"

#include <cmath>

namespace kits {

namespace {
constexpr float kGroundProbe = 50; // how far below the feet the ground is looked for
constexpr float kSnap = 0.05f;     // closer than this to the ground counts as standing on it
// Compared with squared lengths, so it stands for a length of 0.0001.
constexpr float kSamePlace = 1e-8f;
// Turning the body or pivot can also move the camera, so AimAt() closes in on the target in
// several passes.
constexpr int kAimIterations = 6;
const float kProbeHeights[] = {0.5f, 1.2f}; // above the step height: knees and chest

// Zero along +z and 90 along +x.
float yawOf(engine::Vec3 d) {
    return glm::degrees(std::atan2(d.x, d.z));
}
// The sign is flipped because positive pitch looks down. The clamp keeps rounding from pushing the
// value outside the range of asin; `d` must not be zero, as it is normalized.
float pitchOf(engine::Vec3 d) {
    return glm::degrees(-std::asin(engine::clampf(glm::normalize(d).y, -1, 1)));
}
} // namespace

void FpsPlayer::onEnable() {
    // Only the yaw is taken from the body; the pitch stays as it was.
    rotationY = yawOf(object().forward());
    applyLook();
}

void FpsPlayer::update() {
    float dt = world().deltaTime();
    // With game time stopped, looking and jumping stop too.
    if (dt <= 0) return;
    if (alive()) {
        look();
        walk(dt);
        if (world().system<engine::Input>().keyDown(engine::Key::J)) Jump();
    }
    // Runs for a dead player as well, so one killed in mid-air still drops to the ground.
    fall(dt);
}

void FpsPlayer::TakeDamage(float amount) {
    hitPoints = std::max(0.0f, hitPoints - amount);
}

void FpsPlayer::Jump() {
    if (grounded && alive()) {
        verticalSpeed = jumpSpeed;
        // Cleared at once, so a second call before the next fall() cannot jump again.
        grounded = false;
    }
}

void FpsPlayer::look() {
    const auto& input = world().system<engine::Input>();
    rotationY += lookSensitivity * input.axis("Mouse X");
    // Moving up on "Mouse Y" lowers rotationX, since positive pitch looks down. The yaw has no
    // limit and is not wrapped.
    rotationX = engine::clampf(rotationX - lookSensitivity * input.axis("Mouse Y"), -pitchLimit,
                               pitchLimit);
    applyLook();
}

void FpsPlayer::applyLook() {
    object().setEuler({0, rotationY, 0});
    if (cameraPivot) cameraPivot->setLocalEuler({rotationX, 0, 0});
}

void FpsPlayer::walk(float dt) {
    const auto& input = world().system<engine::Input>();
    engine::Vec2 push{input.axis("Horizontal"), input.axis("Vertical")};
    if (OnScreenStick* pad = stick.get()) push += pad->direction;
    // Keys and stick add up. Two keys give (1, 1), which is cut to about (0.71, 0.71), so a
    // diagonal is no faster; a half push below length 1 keeps its slower pace.
    if (glm::dot(push, push) > 1) push = glm::normalize(push);
    if (glm::dot(push, push) < kSamePlace) return;
    engine::Vec3 forward = object().forward(), right = object().right();
    // Flattened so that walking never changes the height, which belongs to fall().
    forward.y = right.y = 0;
    engine::Vec3 move =
        (glm::normalize(forward) * push.y + glm::normalize(right) * push.x) * walkSpeed * dt;
    object().translate(clearMove(move));
}

engine::Vec3 FpsPlayer::clearMove(engine::Vec3 move) const {
    auto& physics = world().system<engine::Physics>();
    engine::Vec3 feet = object().position();
    // The chest ray tests the move already shortened or turned by the knee ray, so the result
    // respects both.
    for (float height : kProbeHeights) {
        float length = glm::length(move);
        if (length < 1e-6f) break;
        engine::Vec3 dir = move / length;
        // The extra `radius` finds a wall before the body's edge reaches it.
        auto hit = solidHit(physics, feet + engine::kUp * height, dir, length + radius, &object());
        // Ground rises under the feet as the player climbs: fall() lifts the body for that.
        if (!hit || dynamic_cast<engine::GroundCollider*>(hit->collider)) continue;
        engine::Vec3 n = hit->normal;
        n.y = 0;
        // A surface facing straight up or down has no horizontal side to push back with.
        if (glm::dot(n, n) < kSamePlace) continue;
        n = glm::normalize(n);
        float allowed = std::max(0.0f, hit->distance - radius);
        // Up to the obstacle, then slide along it.
        engine::Vec3 along = move - n * glm::dot(move, n);
        // Walking 0.1 straight at a wall 0.45 away with radius 0.4 leaves 0.05 allowed and nothing
        // to slide. At a slant, the unused share of the step is spent along the wall.
        move = dir * allowed + along * (1 - allowed / length);
    }
    return move;
}

void FpsPlayer::fall(float dt) {
    auto& physics = world().system<engine::Physics>();
    engine::Vec3 at = object().position();
    // The ray starts stepHeight above the feet, so a ledge up to that height is found and the body
    // is lifted onto it.
    auto ground = solidHit(physics, at + engine::kUp * stepHeight, -engine::kUp,
                           kGroundProbe + stepHeight, &object());
    verticalSpeed -= gravity * dt;
    float next = at.y + verticalSpeed * dt;
    // From height 0.1 at speed -3, with gravity 15 and a frame of 0.02 s, the speed becomes -3.3
    // and the next height 0.034. That is within kSnap of ground at 0, so the body lands. Without
    // ground in reach it goes on falling.
    if (ground && next <= ground->point.y + kSnap) {
        next = ground->point.y;
        verticalSpeed = 0;
        grounded = true;
    } else {
        grounded = false;
    }
    object().setPosition({at.x, next, at.z});
}

void FpsPlayer::AimAt(engine::SceneObject* target) {
    engine::SceneObject* camera = cameraPivot.get();
    if (!target || !camera) {
        engine::log::warning("AimAt: nothing to aim at");
        return;
    }
    engine::Vec3 aimPoint = aimPointOf(*target);
    for (int i = 0; i < kAimIterations; ++i) {
        // The angles of the previous pass must be applied before the camera's position and facing
        // are read again.
        applyLook();
        engine::Vec3 wanted = aimPoint - camera->position();
        if (glm::dot(wanted, wanted) < kSamePlace) break;
        engine::Vec3 facing = camera->forward();
        // The remainder takes the short way round: a wanted yaw of 170 from a facing of -170
        // differs by 340, which becomes a turn of -20.
        rotationY += std::remainder(yawOf(wanted) - yawOf(facing), 360.0f);
        rotationX =
            engine::clampf(rotationX + pitchOf(wanted) - pitchOf(facing), -pitchLimit, pitchLimit);
    }
    // The last pass may have changed the angles after they were last applied.
    applyLook();
}

static const bool fpsPlayerRegistered = engine::reflect<FpsPlayer>("FpsPlayer")
                                            .field("hitPoints", &FpsPlayer::hitPoints)
                                            .field("maxHitPoints", &FpsPlayer::maxHitPoints)
                                            .field("walkSpeed", &FpsPlayer::walkSpeed)
                                            .field("jumpSpeed", &FpsPlayer::jumpSpeed)
                                            .field("gravity", &FpsPlayer::gravity)
                                            .field("radius", &FpsPlayer::radius)
                                            .field("stepHeight", &FpsPlayer::stepHeight)
                                            .field("lookSensitivity", &FpsPlayer::lookSensitivity)
                                            .field("pitchLimit", &FpsPlayer::pitchLimit)
                                            .field("cameraPivot", &FpsPlayer::cameraPivot)
                                            .field("stick", &FpsPlayer::stick)
                                            .field("rotationX", &FpsPlayer::rotationX)
                                            .field("rotationY", &FpsPlayer::rotationY)
                                            .field("verticalSpeed", &FpsPlayer::verticalSpeed)
                                            .field("grounded", &FpsPlayer::grounded)
                                            .op("TakeDamage", &FpsPlayer::TakeDamage)
                                            .op("Jump", &FpsPlayer::Jump)
                                            .op("AimAt", &FpsPlayer::AimAt)
                                            .done();

} // namespace kits
