#pragma once
// Edge-of-screen markers towards points the camera does not show: one copy of a marker per such
// point, at the screen's edge in its direction (in the black beside the lens while scoped, so
// nothing covers the lens), with the distance in its text. Points in view get none. The hunts'
// marker behaviours say which animals count; this places and labels the markers.
#include "engine/core/World.h"

#include <optional>
#include <vector>

namespace engine {
class Camera;
}

namespace game {

class EdgeMarkers {
public:
    struct Look {
        float margin = 70; // canvas pixels between a marker and the screen's edge
        bool scoped = false;
        // HUD widgets a marker must not cover: it slides along the edge past those showing.
        const std::vector<engine::Ref<engine::SceneObject>>* keepClear = nullptr;
    };

    // Where the marker of a point at `viewport` (x, y, depth) sits on a canvas of `canvas`
    // pixels; no value when the point is in view.
    static std::optional<engine::Vec2> placeFor(engine::Vec3 viewport, engine::Vec2 canvas,
                                                float margin, bool scoped);

    // Shows a copy of `shape` (a hidden UI object with a text child) for each point out of the
    // camera's view, the nearest 16 of them, labelled with its distance from the camera, and
    // hides the rest.
    void show(engine::World& world, const engine::Camera* camera, engine::SceneObject* shape,
              const std::vector<engine::Vec3>& points, const Look& look);
    const std::vector<engine::Ref<engine::SceneObject>>& markers() const { return markers_; }

private:
    engine::SceneObject* marker(engine::World& world, engine::SceneObject* shape,
                                std::size_t index);

    std::vector<engine::Ref<engine::SceneObject>> markers_;
};

} // namespace game
