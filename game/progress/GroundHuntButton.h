#pragma once
// The shop's way into the hunt of the ground chosen in the main menu: one button named after the
// ground in place of the shop's usual hunt buttons, which stay for a visit from the play button.
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/frontend/WeaponSwitch.h"

#include <string>
#include <vector>

namespace game {

struct GroundHunt {
    std::string ground; // as the menu's level buttons name it ("Desert")
    std::string scene;  // its hunt
    std::string title;  // on the button
};

class GroundHuntButton : public engine::Behaviour {
public:
    engine::Ref<WeaponSwitch> shop;
    std::vector<GroundHunt> grounds;
    std::vector<engine::Ref<engine::SceneObject>> huntButtons; // the usual ones
    engine::Ref<engine::SceneObject> groundButton;
    engine::Ref<engine::Text> caption;

    void start() override;
    void Enter();

private:
    int hunt_ = -1; // the chosen ground's entry of `grounds`
};

} // namespace game

template <>
struct engine::IsRecord<game::GroundHunt> : std::true_type {};
