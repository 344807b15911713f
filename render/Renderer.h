#pragma once
// One frame on screen: the 3D view of the active camera, its particle effects, then every
// canvas of the UI, then the help overlay. Needs a current GL 3.3 context.
#include "engine/core/World.h"
#include "render/HelpOverlay.h"
#include "render/ScaledView.h"
#include "render/SceneRenderer.h"
#include "render/TextCache.h"
#include "render/UiDrawList.h"
#include "render/UiRenderer.h"
#include "render/effects/ParticlePass.h"

namespace render {

// The share of the window's width and height the 3D view is drawn at before it is scaled up
// to the window, under a software renderer: it spends most of a frame per pixel, and 0.75 each
// way shades 56 % of them. A graphics card draws at full resolution. The UI is always drawn at
// the window's own resolution.
inline constexpr float kSceneScale = 0.75f;
// kSceneScale when the current GL context renders in software, else 1.
float defaultSceneScale();

class Renderer {
public:
    Renderer() : Renderer(defaultSceneScale()) {}
    explicit Renderer(float sceneScale);

    // Draws into the bound framebuffer of `width` x `height` pixels.
    void draw(engine::World& world, int width, int height, HelpMode help);
    float sceneScale() const { return sceneScale_; }
    // Follows the scene without drawing it (frames stepped before a screenshot), so that what
    // plays out over time, such as an animal's fall, has its history.
    void track(engine::World& world) { scene_.track(world); }
    const SceneRenderer& scene() const { return scene_; }
    const UiDrawList& ui() const { return uiList_; }

private:
    // The 3D view and its effects, drawn at the scene scale and stretched over the window.
    void drawScene(engine::World& world, int width, int height);

    float sceneScale_;
    ScaledView scaled_;
    TextCache text_;
    SceneRenderer scene_;
    ParticlePass effects_;
    UiRenderer uiRenderer_;
    UiDrawList uiList_;
};

} // namespace render
