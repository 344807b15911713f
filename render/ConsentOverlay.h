#pragma once
// The consent platform's form while it is on screen: the game stands still behind it.
#include "engine/core/World.h"
#include "render/UiDrawList.h"

namespace render {

void addConsentOverlay(UiDrawList& list, engine::Vec2 canvasSize, engine::World& world);

} // namespace render
