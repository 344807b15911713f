/*
 * Runs a button's click bindings and works out the face it shows. Ui writes the pointer state
 * (pressedAt_, hovered_, held_); held and face only read it, so the face is worked out afresh on
 * each call and faceColor maps it to a colour.
 */
#include "engine/ui/Button.h"

#include "engine/core/World.h"
#include "engine/ui/PanelGroup.h"

namespace engine {

namespace {
const bool buttonRegistered =
    reflect<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("normalColor", &Button::normalColor)
        .field("highlightedColor", &Button::highlightedColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("swapSprite", &Button::swapSprite)
        .field("clickOnPress", &Button::clickOnPress)
        .validate([](const Button& b) { checkBindings(b.onClick, ArgKind::None, "onClick"); })
        .done();
} // namespace

void Button::click() {
    // A bound operation may change this button's bindings (or hide its panel): call a copy.
    const std::vector<ButtonBinding> bindings = onClick;
    for (const ButtonBinding& b : bindings)
        invokeBinding(b);
}

bool Button::isInteractable() const {
    return interactable && PanelGroup::interactableAt(object());
}

bool Button::held() const {
    // held_ stays set while the button is hidden, so one shown again before the release counts as
    // held again.
    return held_ && isActiveAndEnabled();
}

ButtonFace Button::face() const {
    // The tests run from strongest to weakest: a disabled button shows Disabled even while held,
    // and a held one shows Pressed even when hovered.
    if (!isInteractable()) return ButtonFace::Disabled;
    if (held()) return ButtonFace::Pressed;
    // Pressed at 12.00 s, it still shows Pressed at 12.05 but not at 12.20; -1 means no press yet.
    if (pressedAt_ >= 0 && object().world().clock().real - pressedAt_ < kPressedSeconds)
        return ButtonFace::Pressed;
    return hovered_ ? ButtonFace::Highlighted : ButtonFace::Normal;
}

Color Button::faceColor() const {
    switch (face()) {
    case ButtonFace::Highlighted:
        return highlightedColor;
    case ButtonFace::Pressed:
        return pressedColor;
    case ButtonFace::Disabled:
        return disabledColor;
    case ButtonFace::Normal:
        break;
    }
    return normalColor;
}

} // namespace engine
