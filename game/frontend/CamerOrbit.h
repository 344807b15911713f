#pragma once
// The shop camera: circles the weapon on show, turned by drags ("Mouse X", "Mouse Y") and
// pulled in or out by the zoom slider, easing toward the wanted angles and distance. Nothing
// moves while it has no target.
#include "engine/core/World.h"
#include "engine/ui/Slider.h"

namespace game {

struct CameraOrbitSettings {
    float distance = 10;
    float horizontalSpeed = 5;
    float verticalSpeed = 2.5f;
    float minVerticalAngle = -20;
    float maxVerticalAngle = 80;
    float minDistance = 5;
    float maxDistance = 50;
    float orbitDamping = 4;
    float distanceDamping = 4;
};

class CamerOrbit : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Slider> _slider;
    CameraOrbitSettings orbitSettings;
    float m_orbitX = 0;
    float m_orbitY = 0;
    float m_orbitDistance = 0;

    void onEnable() override;
    void update() override;
};

} // namespace game

template <>
struct engine::IsRecord<game::CameraOrbitSettings> : std::true_type {};
