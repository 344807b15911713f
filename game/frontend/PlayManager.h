#pragma once
// The on-foot and vehicle view of a gameplay scene that offers both. Every frame it shows one
// side (the on-foot player and its interface, or the vehicle with its camera and interface),
// hides the other, and moves the hidden side to where the shown one is, so that a switch puts
// the player where the vehicle is and the vehicle where the player was last.
#include "engine/core/World.h"

#include <vector>

namespace game {

class PlayManager : public engine::Behaviour {
public:
    static constexpr std::size_t kFollowingBody = 2; // the player's object that follows the car

    std::vector<engine::Ref<engine::SceneObject>> players;
    engine::Ref<engine::SceneObject> vehicle;
    engine::Ref<engine::SceneObject> vehicleCam;
    engine::Ref<engine::SceneObject> vehicleCanvess;
    engine::Ref<engine::SceneObject> FPSCanves;
    bool j = false; // true: the vehicle view

    // 1 (any value but 0) selects the vehicle view, 0 the on-foot view.
    void FPSOn(int jk);

    void start() override;
    void update() override;

private:
    engine::SceneObject* followingBody() const;
};

} // namespace game
