#include "render/Renderer.h"

#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "render/AdOverlay.h"
#include "render/ConsentOverlay.h"
#include "render/HelpOverlay.h"
#include "render/ToastOverlay.h"
#include "render/healthbar/HealthBars.h"

#include <string_view>

namespace render {

float defaultSceneScale() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string_view renderer = name ? name : "";
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast"})
        if (renderer.find(software) != std::string_view::npos) return kSceneScale;
    return 1;
}

Renderer::Renderer(float sceneScale) : sceneScale_(sceneScale), uiRenderer_(text_) {}

void Renderer::drawScene(engine::World& world, int width, int height) {
    // Menus have no 3D view: nothing to scale.
    if (sceneScale_ >= 1 || !engine::Camera::active(world)) {
        scene_.draw(world, width, height);
        effects_.draw(world);
        return;
    }
    scaled_.begin(scaledSize(width, sceneScale_), scaledSize(height, sceneScale_));
    scene_.draw(world, width, height, sceneScale_);
    effects_.draw(world);
    scaled_.end(width, height);
}

void Renderer::draw(engine::World& world, int width, int height, HelpMode help) {
    if (width <= 0 || height <= 0) return;
    drawScene(world, width, height);
    engine::Vec2 canvas = engine::Canvas::sizeFor(engine::Vec2(width, height));
    uiList_.collect(world, canvas);
    addAdOverlay(uiList_, canvas, world);
    addConsentOverlay(uiList_, canvas, world);
    addToastOverlay(uiList_, canvas, world);
    if (engine::Camera* camera = engine::Camera::active(world))
        addHealthBars(world, *camera, scene_.drawList(), canvas, uiList_);
    addHelpOverlay(uiList_, canvas, help);
    uiRenderer_.draw(uiList_, width, height);
}

} // namespace render
