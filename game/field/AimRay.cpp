/*
 * Answers the view-centre question from a cache kept per world, casting again only when the frame
 * number or the camera differs from the last cast.
 */
#include "game/field/AimRay.h"

namespace game {

engine::Camera* mainCamera(engine::World& world) {
    engine::SceneObject* tagged = world.findWithTag("MainCamera");
    return tagged ? tagged->get<engine::Camera>() : nullptr;
}

engine::Collider* viewCentreHit(engine::World& world, const engine::Camera& cam) {
    ViewCentreRay& cache = world.system<ViewCentreRay>();
    std::uint64_t frame = world.clock().frame;
    // On frame 0 the stored number already matches; the still empty camera forces the first cast.
    if (cache.frame_ != frame || cache.camera_.get() != &cam) {
        auto hit =
            world.system<engine::Physics>().raycastFromCamera(cam, {0.5f, 0.5f}, kAimRayLength);
        cache.frame_ = frame;
        cache.camera_ = const_cast<engine::Camera*>(&cam);
        // A miss is stored as null, so it also holds for the rest of the frame.
        cache.hit_ = hit ? hit->collider : nullptr;
    }
    return cache.hit_.get();
}

} // namespace game
