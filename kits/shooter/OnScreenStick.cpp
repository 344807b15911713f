/*
 * Turns a held pointer into a direction, worked out afresh each frame. The pointer and the
 * rectangle must both be in canvas space before they are compared.
 */
#include "kits/shooter/OnScreenStick.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace kits {

void OnScreenStick::update() {
    const auto& input = world().system<engine::Input>();
    auto* area = object().get<engine::RectTransform>();
    engine::Vec2 pointer = engine::Ui::toCanvas(input.mousePosition(), input.screenSize());
    if (!input.mouseButton(0))
        held_ = false;
    else if (input.mouseButtonDown(0))
        held_ = area && area->rect().contains(pointer);
    direction = engine::Vec2(0);
    if (held_ && area && radius > 0) {
        engine::Vec2 push = (pointer - area->rect().center()) / radius;
        // With radius 110, a drag of 55 to the right gives (0.5, 0) and one of 220 gives (1, 0).
        direction = glm::length(push) > 1 ? glm::normalize(push) : push;
    }
    if (knob) knob->anchoredPosition = direction * radius;
}

static const bool onScreenStickRegistered = engine::reflect<OnScreenStick>("OnScreenStick")
                                                .field("radius", &OnScreenStick::radius)
                                                .field("knob", &OnScreenStick::knob)
                                                .field("direction", &OnScreenStick::direction)
                                                .done();

} // namespace kits
