#pragma once
// Poses a model's skeleton. Each bone turns about its head by a rotation that the bone's role
// and the pose decide: legs step through walk and run cycles, a neck lowers to graze, a jaw
// opens to strike, a dead body rolls onto its side. Poses blend with one another, so a walk
// turns into a run as the animal speeds up and every change of state fades over a moment.
#include "engine/graphics/ModelDescription.h"

#include <vector>

namespace render::models {

enum class PoseKind { Idle, Walk, Run, Graze, Attack, Dead, Fire, Reload };

// The pose as chosen by the animator: a kind, the cycle phase (0..1, walk and run), how far
// a walk has turned into a run, and the seconds spent in it.
struct PoseInput {
    PoseKind kind = PoseKind::Idle;
    float phase = 0;
    float runBlend = 0; // 0 walk .. 1 run, for Walk and Run
    float seconds = 0;  // since the pose began
    float time = 0;     // game time, for idle movements
};

// Every bone's rotation about its head, and a shift and turn of the whole model.
struct SkeletonPose {
    std::vector<engine::Quat> bones;
    engine::Vec3 offset{0};
    engine::Quat turn{1, 0, 0, 0}; // about the root's head

    static SkeletonPose rest(std::size_t boneCount);
    static SkeletonPose blend(const SkeletonPose& a, const SkeletonPose& b, float t);
};

// What a skeleton's bones are for, found once per description.
class Skeleton {
public:
    explicit Skeleton(const engine::ModelDescription& description);

    SkeletonPose pose(const PoseInput& input) const;
    // Bone matrices (model space at rest -> posed), parents before children.
    void skin(const SkeletonPose& pose, std::vector<engine::Mat4>& out) const;
    std::size_t boneCount() const { return bones_.size(); }

private:
    struct BoneInfo {
        engine::BoneRole role;
        int parent;
        engine::Vec3 head;
        bool upper;     // a leg's first segment (its parent is no leg)
        bool front;     // a leg ahead of the body's centre
        float side;     // -1 left, 1 right
        int chainIndex; // 0 for the first bone of a neck or tail, then 1, 2...
    };
    void addLegs(const PoseInput& in, SkeletonPose& out, float amount) const;
    SkeletonPose gait(const PoseInput& in, bool run) const;

    std::vector<BoneInfo> bones_;
    bool quadruped_ = false;
    float lieDrop_ = 0; // how far the root's head sinks when the body lies on its side
};

} // namespace render::models
