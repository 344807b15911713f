#pragma once
// The ray through the centre of the player's view, as the aim feedback casts it: nearest
// collider within 1000 m, triggers included. The crosshair and every animal's health bar ask
// the same question each frame, so the answer is cast once a frame and shared.
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <optional>

namespace game {

inline constexpr float kAimRayLength = 1000;

// The camera of the object tagged "MainCamera"; null without one.
engine::Camera* mainCamera(engine::World& world);
// The collider struck through the view's centre this frame; null on a miss.
engine::Collider* viewCentreHit(engine::World& world, const engine::Camera& cam);

class ViewCentreRay : public engine::WorldSystem {
public:
    explicit ViewCentreRay(engine::World&) {}

private:
    friend engine::Collider* viewCentreHit(engine::World&, const engine::Camera&);
    std::uint64_t frame_ = 0;
    engine::Ref<engine::Camera> camera_;
    engine::Ref<engine::Collider> hit_;
};

} // namespace game
