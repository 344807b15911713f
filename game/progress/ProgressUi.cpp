/*
 * Builds UI text objects from a LabelSpec and spells star ratings as text for the progress
 * displays.
 */
#include "game/progress/ProgressUi.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game::progressui {

engine::Text& makeLabel(engine::World& world, engine::SceneObject& parent, std::string name,
                        const std::string& text, const LabelSpec& spec) {
    // The world creates the object under `parent`; callers get only a reference to its text.
    engine::SceneObject& o = world.create(std::move(name), &parent);
    auto& rect = o.add<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = spec.anchor;
    rect.anchoredPosition = spec.position;
    rect.sizeDelta = spec.size;
    auto& label = o.add<engine::Text>();
    label.setText(text);
    label.fontSize = spec.fontSize;
    label.color = spec.color;
    return label;
}

std::string starsText(int stars, int of) {
    std::string out;
    // The clamp bounds the filled stars: 5 of 3 gives three filled, -1 gives three hollow.
    for (int i = 0; i < of; ++i)
        out += i < std::clamp(stars, 0, of) ? "\u2605" : "\u2606";
    return out;
}

} // namespace game::progressui
