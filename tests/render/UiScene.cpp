/*
 * Builds small UI trees whose button presses can be read back. The constructor makes the canvas
 * and the probe, which the other methods rely on; button() and slider() place their objects
 * through element(). A press reaches the probe by the component and method names registered here.
 */
#include "tests/render/UiScene.h"

#include "engine/core/Reflection.h"

namespace render_test {

namespace {
// Runs at static initialisation, before the tests. Both names must match the strings button() puts
// in its binding.
const bool uiSceneRegistered =
    engine::reflect<ClickProbe>("RenderClickProbe").op("Press", &ClickProbe::press).done();
} // namespace

UiScene::UiScene() {
    canvas = &w->create("Canvas");
    canvas->add<engine::Canvas>();
    canvas->add<engine::RectTransform>();
    probe = &w->create("Probe").add<ClickProbe>();
}

engine::SceneObject& UiScene::element(std::string name, engine::SceneObject& parent,
                                      engine::Vec2 centre, engine::Vec2 size) {
    engine::SceneObject& o = w->create(std::move(name), &parent);
    auto& rt = o.add<engine::RectTransform>();
    // With both anchors on the parent's bottom-left corner, the position counts from there and
    // sizeDelta is the full size.
    rt.anchorMin = rt.anchorMax = engine::Vec2(0);
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    return o;
}

engine::Button& UiScene::button(std::string name, engine::SceneObject& parent, engine::Vec2 centre,
                                engine::Vec2 size) {
    // Copied, not moved: the name is needed again as the press argument.
    engine::SceneObject& o = element(name, parent, centre, size);
    auto& b = o.add<engine::Button>();
    engine::ButtonBinding binding;
    binding.target = &probe->object();
    binding.component = "RenderClickProbe";
    binding.method = "Press";
    binding.arg.value = name;
    b.onClick.push_back(binding);
    return b;
}

engine::Slider& UiScene::slider(std::string name, engine::SceneObject& parent, engine::Vec2 centre,
                                engine::Vec2 size, float min, float max, float value) {
    auto& s = element(std::move(name), parent, centre, size).add<engine::Slider>();
    s.minValue = min;
    s.maxValue = max;
    s.value = value;
    return s;
}

} // namespace render_test
