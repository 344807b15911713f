#pragma once
// What the UI pass draws this frame, in canvas pixels (origin bottom-left, y up) and in draw
// order: canvases by sort order, each tree depth first with parents under their children and
// later siblings on top. Images draw their shown colour, sprite and fill; sliders a track, a
// fill and a knob; texts their string. Built-in sprites are drawn in code (see SpriteKind);
// any other sprite name draws as its plain rectangle.
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace engine {
class Slider;
}

namespace render {

enum class SpriteKind { Solid, Disc, Ring, Rounded, Scope, Crosshair, Text };

// The built-in sprite for a name, compared without case: "circle", "disc", "dot", "knob" a
// disc; "ring" a ring; "rounded", "panel" a rounded rectangle; "scope", "scopeoverlay" the
// rifle scope (black around a clear circle with a reticle); "crosshair", "reticle" a cross.
SpriteKind spriteKind(std::string_view name);

// The scope's lens: its radius as a share of half the sprite's shorter side.
inline constexpr float kScopeLens = 0.97f;
// The square about a scope sprite's centre, as wide as its shorter side, that holds its lens:
// beyond it the sprite is plain colour.
engine::Rect scopeLensSquare(const engine::Rect& sprite);

enum class TextAlign { Left, Center, Right };

struct UiItem {
    SpriteKind kind = SpriteKind::Solid;
    engine::Rect rect;
    engine::Color color;
    engine::FillMethod fillMethod = engine::FillMethod::Horizontal;
    float fill = 1;
    // Text only.
    std::string text;
    int fontSize = 0;
    TextAlign align = TextAlign::Center;
};

class UiDrawList {
public:
    // Lays out every canvas of the world for a canvas of `canvasSize` pixels.
    void collect(engine::World& world, engine::Vec2 canvasSize);
    const std::vector<UiItem>& items() const { return items_; }
    std::vector<UiItem>& items() { return items_; }

    // Appends a rectangle or a text (overlays such as the help panel use these).
    void addRect(engine::Rect rect, engine::Color color, SpriteKind kind = SpriteKind::Solid);
    void addText(engine::Rect rect, std::string text, engine::Color color, int fontSize,
                 TextAlign align = TextAlign::Center);

private:
    void visit(const engine::SceneObject& object, const engine::Rect& parentRect);
    void addSlider(const engine::Slider& slider, const engine::Rect& rect);

    std::vector<UiItem> items_;
};

} // namespace render
