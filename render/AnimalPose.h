#pragma once
// Animals have no bones: their Animator's state is shown by moving whole pieces of the model.
// Walking bobs the body and swings the legs, running does both faster and wider, idling lowers
// the head (grazing), and a dead animal is tinted and, unless physics moves it as a ragdoll,
// falls on its side. The state comes from the Animator's bool parameters "Die", "Run", "Walk",
// "Idle" (in that priority), else from the name of its current state.
#include "engine/animation/Animator.h"
#include "engine/core/Math.h"

#include <vector>

namespace render {

enum class AnimalState { None, Idle, Walk, Run, Dead };

AnimalState animalState(const engine::Animator& animator);

// How one model is posed at one moment, in the local space of the animator's object.
struct AnimalPose {
    AnimalState state = AnimalState::None;
    float phase = 0;      // seconds of game time, drives the bob and the leg swing
    float fallen = 0;     // 0 standing .. 1 lying on its side
    float headLower = 0;  // 0 up .. 1 grazing
    bool ragdoll = false; // physics moves the body: no scripted fall
};

// A piece of an animal's models, in the animator object's space.
struct FigurePiece {
    engine::Vec3 centre;
    engine::Vec3 size;
};

// Where the pieces of an animal sit, over all the models of its rig: the largest piece is the
// body, pieces ahead of it and above its centre are the head and neck, pieces below it are legs.
class AnimalFigure {
public:
    explicit AnimalFigure(const std::vector<FigurePiece>& pieces);

    // The pose's transform of one piece and of the whole figure, in the animator's space.
    engine::Mat4 pieceTransform(const AnimalPose& pose, std::size_t piece) const;
    engine::Mat4 bodyTransform(const AnimalPose& pose) const;
    static engine::Color tint(const AnimalPose& pose, engine::Color color);

private:
    enum class Role { Body, Head, Leg };
    std::vector<Role> roles_;
    std::vector<engine::Vec3> pivots_;
    engine::Vec3 neckPivot_{0};
    float bodyHeight_ = 1;
    float bodyHalfWidth_ = 0.5f;
};

// Remembers when each animal died, so the fall plays out over a moment of game time.
class AnimalPoses {
public:
    static constexpr float kFallSeconds = 0.6f;

    AnimalPose poseOf(const engine::Animator& animator, double gameTime, bool ragdoll);
    // Forgets animals that are gone or alive again; call once a frame.
    void prune();

private:
    struct Death {
        engine::Ref<engine::Animator> animator;
        double since;
    };
    std::vector<Death> deaths_;
};

} // namespace render
