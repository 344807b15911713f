/*
 * Hangs a short-lived pay label over the spot where a paid kill happened. A kill notice makes the
 * label and stores it in floats_ with the animal's position at that moment, so the label does not
 * need the animal afterwards. Each late update then ages the entries, projects their world points
 * onto the canvas again and drops those that have run out.
 */
#include "game/progress/KillFloats.h"

#include "engine/core/Reflection.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/progress/ProgressUi.h"

#include <algorithm>

namespace game {

namespace {
std::string payText(int pay) {
    std::string text = "+";
    return text += std::to_string(pay);
}
} // namespace

void KillFloats::animalKilled(const engine::SceneObject* animal, int pay) {
    if (!animal || pay <= 0 || !layer) return;
    progressui::LabelSpec spec;
    // Anchored at the canvas corner, because place() writes positions measured from there.
    spec.anchor = {0, 0};
    spec.size = {260, 60};
    spec.fontSize = fontSize;
    spec.color = color;
    engine::Text& label = progressui::makeLabel(world(), *layer, "KillPay", payText(pay), spec);
    floats_.push_back({&label, animal->position(), 0});
    place(floats_.back());
}

void KillFloats::place(Float& f) {
    engine::Text* label = f.label.get();
    engine::Camera* camera = engine::Camera::active(world());
    if (!label) return;
    // The lower bound keeps a zero `seconds` from dividing by zero.
    float t = std::min(f.age / std::max(seconds, 0.01f), 1.0f);
    engine::Vec3 at = f.where + engine::kUp * (height + climb * t);
    // Without an active camera the depth is -1, so the label is hidden like one behind the view.
    engine::Vec3 viewport = camera ? camera->worldToViewport(at) : engine::Vec3(0, 0, -1);
    bool ahead = viewport.z > 0;
    // Opaque for the first half, then fading evenly: at t = 0.75 alpha is 0.5.
    label->color.a = ahead ? (t < 0.5f ? 1 : 2 * (1 - t)) : 0;
    if (auto* rect = label->object().get<engine::RectTransform>())
        rect->anchoredPosition = engine::Vec2(viewport) * world().system<engine::Ui>().canvasSize();
}

void KillFloats::lateUpdate() {
    float dt = world().deltaTime();
    for (Float& f : floats_) {
        f.age += dt;
        place(f);
        if (f.age >= seconds && f.label) world().destroy(f.label->object());
    }
    // Also drops entries whose label was destroyed elsewhere, for instance along with its layer.
    std::erase_if(floats_, [&](const Float& f) { return !f.label || f.age >= seconds; });
}

static const bool killFloatsRegistered = engine::reflect<KillFloats>("KillFloats")
                                             .field("layer", &KillFloats::layer)
                                             .field("seconds", &KillFloats::seconds)
                                             .field("height", &KillFloats::height)
                                             .field("climb", &KillFloats::climb)
                                             .field("fontSize", &KillFloats::fontSize)
                                             .field("color", &KillFloats::color)
                                             .done();

} // namespace game
