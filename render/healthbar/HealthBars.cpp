#include "render/healthbar/HealthBars.h"

#include "engine/graphics/Model.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kWorldWidth = 1.2f;              // metres, when the bar has no model
constexpr float kAboveAnimal = 0.45f;            // metres over the top of its body
constexpr float kMinWidth = 90, kMaxWidth = 220; // canvas pixels
constexpr float kBorder = 3;                     // canvas pixels of the dark frame
constexpr Color kFrame{0.06f, 0.06f, 0.06f, 0.85f};
constexpr Color kEmpty{0.25f, 0.05f, 0.05f, 0.85f};
constexpr Color kDefaultFill{0.85f, 0.1f, 0.1f, 1};

bool within(const engine::SceneObject* o, const engine::SceneObject& owner) {
    for (; o; o = o->parent())
        if (o == &owner) return true;
    return false;
}

// The box around a model as it is posed and placed this frame, from its coarsest mesh.
std::pair<Vec3, Vec3> posedBounds(const models::SkinnedInstance& a,
                                  const std::vector<engine::Mat4>& bones) {
    Vec3 low(1e30f), high(-1e30f);
    for (const engine::ModelVertex& v : a.mesh->lods.back().vertices) {
        engine::Mat4 skin(0);
        for (std::size_t k = 0; k < 4; ++k)
            if (v.weights[k] && v.bones[k] < a.boneCount)
                skin += bones[a.firstBone + v.bones[k]] * (v.weights[k] / 255.0f);
        Vec3 p = a.transform * (skin * engine::Vec4(v.position, 1));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {low, high};
}

// Where the bar floats: over the model made from data of the animal the bar belongs to (its
// parent's), where it is drawn now, standing or lying.
Vec3 anchorOf(const engine::SceneObject& bar, const SceneDrawList& scene) {
    const engine::SceneObject* owner = bar.parent();
    if (!owner) return bar.position();
    for (const models::SkinnedInstance& a : scene.skinned().instances()) {
        if (!within(a.object, *owner) || a.mesh->lods.empty()) continue;
        auto [low, high] = posedBounds(a, scene.skinned().bones());
        if (low.y > high.y) break;
        return {(low.x + high.x) * 0.5f, high.y + kAboveAnimal, (low.z + high.z) * 0.5f};
    }
    return bar.position();
}
} // namespace

void addHealthBars(engine::World& world, const engine::Camera& camera, const SceneDrawList& scene,
                   Vec2 canvas, UiDrawList& ui) {
    std::vector<UiItem> bars;
    float focal = 1 / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    for (const engine::Slider* slider : world.findAll<engine::Slider>()) {
        const engine::SceneObject& o = slider->object();
        if (!slider->enabled() || o.getInParent<engine::Canvas>()) continue;
        const auto* model = o.get<engine::Model>();
        float worldWidth = model ? std::max(model->size.x, 0.1f) : kWorldWidth;
        Vec3 v = camera.worldToViewport(anchorOf(o, scene));
        if (v.z <= camera.nearClip) continue;
        float width = std::clamp(worldWidth * focal / v.z * canvas.y * 0.5f, kMinWidth, kMaxWidth);
        Vec2 centre = Vec2(v) * canvas, half{width * 0.5f, std::max(width * 0.06f, 7.0f)};
        engine::Rect bar{centre - half, centre + half};
        engine::Rect frame{bar.min - Vec2(kBorder), bar.max + Vec2(kBorder)};
        auto solid = [&](engine::Rect rect, Color color, float filled) {
            UiItem item;
            item.rect = rect;
            item.color = color;
            item.fill = filled;
            bars.push_back(item);
        };
        solid(frame, kFrame, 1);
        solid(bar, kEmpty, 1);
        solid(bar, model ? model->color : kDefaultFill, slider->normalizedValue());
    }
    ui.items().insert(ui.items().begin(), bars.begin(), bars.end());
}

} // namespace render
