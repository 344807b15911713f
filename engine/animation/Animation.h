#pragma once
// Advances every enabled Animator and ClipAnimation on game time at FramePhase::Animate.
#include "engine/core/World.h"

#include <vector>

namespace engine {

class Animator;
class ClipAnimation;

class Animation : public WorldSystem {
public:
    explicit Animation(World& world);

    void add(Animator& a);
    void remove(Animator& a);
    void add(ClipAnimation& c);
    void remove(ClipAnimation& c);

private:
    void advance();

    World& world_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<ClipAnimation>> clips_;
};

} // namespace engine
