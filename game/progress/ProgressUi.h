#pragma once
// Labels the progress displays make at run time (floats, summaries, badges), so that a scene
// names only where they go.
#include "engine/core/World.h"
#include "engine/ui/Text.h"

#include <string>

namespace game::progressui {

struct LabelSpec {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{400, 50};
    int fontSize = 32;
    engine::Color color{1, 1, 1, 1};
};

// A text label under `parent`, laid out by `spec`.
engine::Text& makeLabel(engine::World& world, engine::SceneObject& parent, std::string name,
                        const std::string& text, const LabelSpec& spec);

// "★★☆" for 2 of 3 stars.
std::string starsText(int stars, int of = 3);

} // namespace game::progressui
