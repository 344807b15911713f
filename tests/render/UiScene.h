#pragma once
// Small UI trees for the window's input and drawing tests: a 1920 x 1080 canvas, elements
// placed by their centre, and buttons that report their presses to a probe.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

namespace render_test {

class ClickProbe : public engine::Component {
public:
    std::vector<std::string> presses; // the names the buttons passed, in order
    void press(std::string name) { presses.push_back(std::move(name)); }
};

class UiScene {
public:
    UiScene();

    engine::World& world() { return w.world(); }
    engine::SceneObject& element(std::string name, engine::SceneObject& parent, engine::Vec2 centre,
                                 engine::Vec2 size);
    // A button that reports its own name to the probe when pressed.
    engine::Button& button(std::string name, engine::SceneObject& parent, engine::Vec2 centre,
                           engine::Vec2 size = {200, 100});
    engine::Slider& slider(std::string name, engine::SceneObject& parent, engine::Vec2 centre,
                           engine::Vec2 size, float min, float max, float value);
    const std::vector<std::string>& presses() const { return probe->presses; }

    testing_support::TestWorld w;
    engine::SceneObject* canvas = nullptr;
    ClickProbe* probe = nullptr;
};

} // namespace render_test
