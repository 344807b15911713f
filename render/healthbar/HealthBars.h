#pragma once
// Health bars over the 3D view: a Slider outside any canvas, on an active object, is a bar that
// floats above the animal it belongs to (the model made from data under the bar's parent,
// wherever its body is this frame), else above its own object. It keeps a readable size on
// screen at any distance, is filled by the slider's value in the colour of the object's Model
// (red without one), and lies under every canvas, so the scope's mask still covers it.
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "render/SceneDrawList.h"
#include "render/UiDrawList.h"

namespace render {

// Puts the frame's bars first in `ui` (canvas pixels of `canvasSize`); `scene` is the same
// frame's draw list.
void addHealthBars(engine::World& world, const engine::Camera& camera, const SceneDrawList& scene,
                   engine::Vec2 canvasSize, UiDrawList& ui);

} // namespace render
