#pragma once
// Toasts as the platform shows them: each text in a dark rounded box near the bottom of the
// screen, the newest lowest, for as long as its toast lasts.
#include "engine/core/World.h"
#include "render/UiDrawList.h"

namespace render {

void addToastOverlay(UiDrawList& list, engine::Vec2 canvasSize, engine::World& world);

} // namespace render
