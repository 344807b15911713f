/*
 * Each frame adds the input to two wanted angles, takes the wanted distance from the slider,
 * clamps them, and moves the actual rotation and distance part of the way there. The position is
 * then worked out from the eased values, so it has to come last. onEnable() seeds the angles from
 * the object's present rotation, which keeps the camera from swinging away when it is switched on.
 */
#include "game/frontend/CamerOrbit.h"

#include "engine/input/Input.h"

#include <algorithm>

namespace game {

void CamerOrbit::onEnable() {
    m_orbitDistance = orbitSettings.distance;
    engine::Vec3 euler = object().euler();
    // The names follow the mouse axes, not the rotation axes: m_orbitX is the turn about y and
    // m_orbitY the tilt about x. That is why they cross over here and again in fromEuler.
    m_orbitX = euler.y;
    m_orbitY = euler.x;
}

void CamerOrbit::update() {
    if (!target) return;
    CameraOrbitSettings& s = orbitSettings;
    engine::Input& input = world().system<engine::Input>();
    m_orbitX += input.axis("Mouse X") * s.horizontalSpeed;
    m_orbitY -= input.axis("Mouse Y") * s.verticalSpeed;
    // The slider overwrites the distance before the clamp, so a slider with a wider range is still
    // held between minDistance and maxDistance.
    if (_slider) s.distance = _slider->value;
    m_orbitY = std::clamp(m_orbitY, s.minVerticalAngle, s.maxVerticalAngle);
    s.distance = std::clamp(s.distance, s.minDistance, s.maxDistance);

    float dt = world().deltaTime();
    // Closes a share of the gap: with damping 4 and a frame of 0.02 s the share is 0.08, so from
    // 10 toward 20 the distance becomes 10.8. From 0.25 s upward the share stays at 1 and the
    // distance lands on the wanted value.
    m_orbitDistance +=
        (s.distance - m_orbitDistance) * std::clamp(s.distanceDamping * dt, 0.0f, 1.0f);
    // A long frame would overshoot the wanted rotation; the turn stops there instead.
    engine::Quat wanted = engine::fromEuler({m_orbitY, m_orbitX, 0});
    engine::Quat turned =
        glm::slerp(object().rotation(), wanted, std::clamp(dt * s.orbitDamping, 0.0f, 1.0f));
    object().setRotation(turned);
    // Uses the eased rotation, not the wanted one; otherwise the camera would stand where it does
    // not yet look from, and the target would drift off centre.
    object().setPosition(target->position() + turned * engine::Vec3(0, 0, -m_orbitDistance));
}

static const bool registeredSettings =
    engine::reflect<CameraOrbitSettings>("CameraOrbitSettings")
        .field("distance", &CameraOrbitSettings::distance)
        .field("horizontalSpeed", &CameraOrbitSettings::horizontalSpeed)
        .field("verticalSpeed", &CameraOrbitSettings::verticalSpeed)
        .field("minVerticalAngle", &CameraOrbitSettings::minVerticalAngle)
        .field("maxVerticalAngle", &CameraOrbitSettings::maxVerticalAngle)
        .field("minDistance", &CameraOrbitSettings::minDistance)
        .field("maxDistance", &CameraOrbitSettings::maxDistance)
        .field("orbitDamping", &CameraOrbitSettings::orbitDamping)
        .field("distanceDamping", &CameraOrbitSettings::distanceDamping)
        .done();

static const bool camerOrbitRegistered = engine::reflect<CamerOrbit>("CamerOrbit")
                                             .field("target", &CamerOrbit::target)
                                             .field("_slider", &CamerOrbit::_slider)
                                             .field("orbitSettings", &CamerOrbit::orbitSettings)
                                             .field("m_orbitX", &CamerOrbit::m_orbitX)
                                             .field("m_orbitY", &CamerOrbit::m_orbitY)
                                             .field("m_orbitDistance", &CamerOrbit::m_orbitDistance)
                                             .done();

} // namespace game
