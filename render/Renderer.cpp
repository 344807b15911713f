/*
 * Composes a frame in passes that share one UI list. The list is filled before the 3D pass, whose
 * lens is worked out from it, and drawn last, over the scene and its effects.
 */
#include "render/Renderer.h"

#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "render/AdOverlay.h"
#include "render/ConsentOverlay.h"
#include "render/HelpOverlay.h"
#include "render/ToastOverlay.h"
#include "render/ViewShownThrough.h"
#include "render/healthbar/HealthBars.h"

namespace render {

Renderer::Renderer() : uiRenderer_(text_) {}

void Renderer::draw(engine::World& world, int width, int height, HelpMode help) {
    if (width <= 0 || height <= 0) return;
    engine::Vec2 canvas = engine::Canvas::sizeFor(engine::Vec2(width, height));
    uiList_.collect(world, canvas);
    addAdOverlay(uiList_, canvas, world);
    addConsentOverlay(uiList_, canvas, world);
    addToastOverlay(uiList_, canvas, world);
    scene_.draw(world, width, height, viewShownThrough(uiList_, canvas, width, height));
    effects_.draw(world);
    // The bars read the draw list that scene_.draw has just gathered and go into the UI list, so
    // they belong between those two draws.
    if (engine::Camera* camera = engine::Camera::active(world))
        addHealthBars(world, *camera, scene_.drawList(), canvas, uiList_);
    addHelpOverlay(uiList_, canvas, help);
    uiRenderer_.draw(uiList_, width, height);
}

} // namespace render
