#pragma once
// One frame on screen: the 3D view of the active camera, its particle effects, then every
// canvas of the UI, then the help overlay. Needs a current GL 3.3 context.
#include "engine/core/World.h"
#include "render/HelpOverlay.h"
#include "render/SceneRenderer.h"
#include "render/TextCache.h"
#include "render/UiDrawList.h"
#include "render/UiRenderer.h"
#include "render/effects/ParticlePass.h"

namespace render {

class Renderer {
public:
    Renderer();

    // Draws into the bound framebuffer of `width` x `height` pixels.
    void draw(engine::World& world, int width, int height, HelpMode help);
    // Follows the scene without drawing it (frames stepped before a screenshot), so that what
    // plays out over time, such as an animal's fall, has its history.
    void track(engine::World& world) { scene_.track(world); }
    const SceneRenderer& scene() const { return scene_; }
    const UiDrawList& ui() const { return uiList_; }

private:
    TextCache text_;
    SceneRenderer scene_;
    ParticlePass effects_;
    UiRenderer uiRenderer_;
    UiDrawList uiList_;
};

} // namespace render
