#include "game/field/AimRay.h"

namespace game {

engine::Camera* mainCamera(engine::World& world) {
    engine::SceneObject* tagged = world.findWithTag("MainCamera");
    return tagged ? tagged->get<engine::Camera>() : nullptr;
}

std::optional<engine::RaycastHit> castViewCentre(engine::World& world, const engine::Camera& cam) {
    auto hit = world.system<engine::Physics>().raycastFromCamera(cam, {0.5f, 0.5f}, kAimRayLength);
    if (hit && !hit->collider) return std::nullopt;
    return hit;
}

} // namespace game
