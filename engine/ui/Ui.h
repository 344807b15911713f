#pragma once
// Presses and pointer hover on the UI. Hit-testing follows draw order: canvases by sortOrder,
// then depth first, parents under their children and later siblings on top. Inactive objects,
// groups of alpha 0 (or not blocking raycasts) and non-interactable buttons are passed over; an
// Image with raycastTarget set stops the press.
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class Button;
class Canvas;

class Ui : public WorldSystem {
public:
    explicit Ui(World& world);

    // Presses the topmost interactable button under the canvas point; the button pressed, or
    // null when the point hit nothing pressable.
    Component* press(Vec2 canvasPoint);
    // A pointer going down: the button under it is held until release, and clicked now when it
    // clicks on press. The button held, or null.
    Button* pressDown(Vec2 canvasPoint);
    // The pointer coming up: the held button is let go, and clicked when the pointer is still on
    // it and it did not click on the way down.
    void release(Vec2 canvasPoint);
    // The button a press at the point would reach, without pressing it.
    Button* buttonAt(Vec2 canvasPoint) const;
    // Marks the button under the point as highlighted (pointer moves in the window).
    void hover(Vec2 canvasPoint);

    // A window pixel (origin bottom-left, y up) in canvas pixels for a window of that size.
    static Vec2 toCanvas(Vec2 windowPixel, Vec2 windowSize);
    // The canvas size for the current screen (Input::screenSize).
    Vec2 canvasSize() const;
    // Canvases in draw order (sortOrder, then creation).
    std::vector<Canvas*> canvases() const;

private:
    World& world_;
    Ref<Button> held_;
};

} // namespace engine
