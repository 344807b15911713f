#pragma once
// The simulated networks' creatives: a full-screen card over everything for an interstitial,
// rewarded or app-open ad (network, format, a countdown, then a close button), a banner strip
// and a 300 x 250 box at their positions.
#include "engine/core/World.h"
#include "render/UiDrawList.h"

namespace render {

// Where a banner (or, with `mrec`, a medium rectangle) of `network` ("admob", "max") at
// `position` (the network's own position number) is drawn on the canvas. HUDs keep these clear.
engine::Rect adSlot(const std::string& network, int position, bool mrec, engine::Vec2 canvas);

void addAdOverlay(UiDrawList& list, engine::Vec2 canvasSize, engine::World& world);
// A click while a full-screen ad is up belongs to the ad: true when it took the click (and
// closed the ad when the click was on its close button).
bool adOverlayClick(engine::World& world, engine::Vec2 canvasPoint, engine::Vec2 canvasSize);

} // namespace render
