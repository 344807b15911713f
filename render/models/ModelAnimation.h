#pragma once
// Chooses each model's pose from the nearest Animator on its object or above it: the bool
// parameters "Die", "Attack", "Run", "Walk", "Graze", "Idle" (in that priority), else the
// words of the animator's current state. The walk and run cycles follow the speed of the
// navigation agent above the model when it is under way, so the feet keep pace with the ground.
// Remembers per model where its cycle is and what it was doing, to fade between poses.
#include "engine/animation/Animator.h"
#include "engine/graphics/SkinnedModel.h"
#include "render/models/ModelPose.h"
#include "render/models/RagdollPose.h"

#include <optional>
#include <unordered_map>

namespace render::models {

// Null when the animator asks for nothing a model can show.
std::optional<PoseKind> poseKindOf(const engine::Animator& animator);

class ModelAnimation {
public:
    static constexpr float kFadeSeconds = 0.25f;

    // The model's pose at `gameTime`; a model with no animator stands at rest.
    SkeletonPose poseOf(const engine::SkinnedModel& model, const engine::ModelDescription& d,
                        const Skeleton& skeleton, double gameTime);
    // The model's bone matrices: following its ragdoll's bodies once they fall, else posed at
    // `gameTime` as poseOf() does. `modelToWorld` is where the model is drawn.
    void skin(const engine::SkinnedModel& model, const engine::ModelDescription& d,
              const Skeleton& skeleton, double gameTime, const engine::Mat4& modelToWorld,
              std::vector<engine::Mat4>& out);
    // Forgets models that are gone; call once a frame.
    void prune();

private:
    struct Entry {
        engine::Ref<engine::SkinnedModel> model;
        PoseKind kind = PoseKind::Idle;
        double since = 0, last = 0;
        float phase = 0;
        float played = 0; // the animator's normalised time when last seen
        SkeletonPose shown, from;
        double fadeSince = -1;
    };
    std::unordered_map<const engine::SkinnedModel*, Entry> entries_;
    RagdollPose ragdolls_;
};

} // namespace render::models
