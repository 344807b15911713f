/*
 * Draws a simulated consent form in the middle of the canvas, over a dimmed game, with a countdown
 * to the moment the choice is made. Without a consent system, or while that system gives no end
 * time, it adds nothing.
 */
#include "render/ConsentOverlay.h"

#include "sdk/consent/ConsentPlatform.h"

#include <cmath>

namespace render {

void addConsentOverlay(UiDrawList& list, engine::Vec2 canvas, engine::World& world) {
    auto* consent = world.findSystem<sdk::ConsentPlatform>();
    std::optional<double> until = consent ? consent->formShownUntil() : std::nullopt;
    if (!until) return;
    list.addRect({{0, 0}, canvas}, {0, 0, 0, 0.7f});
    engine::Vec2 size{1200, 640};
    engine::Vec2 min = (canvas - size) * 0.5f;
    list.addRect({min, min + size}, {1, 1, 1, 1}, SpriteKind::Rounded);
    const engine::Color ink{0.12f, 0.12f, 0.16f, 1};
    auto line = [&](float fromTop, const std::string& text, int fontSize) {
        // Text is placed from the form's top edge while y grows upwards: with a height of 640, a
        // line at 110 is centred 530 above the bottom.
        float y = min.y + size.y - fromTop;
        list.addText({{min.x, y - 50}, {min.x + size.x, y + 50}}, text, ink, fontSize);
    };
    line(110, "Your privacy choices", 64);
    line(240, "This game asks for your consent to use your data", 38);
    line(300, "for personalised advertising.", 38);
    // An end time already passed reads as 0, and rounding up shows 2.1 seconds left as 3.
    double left = std::max(0.0, *until - world.clock().real);
    line(520,
         "Simulated consent form: the choice is made in " + std::to_string(int(std::ceil(left))) +
             " s",
         32);
}

} // namespace render
