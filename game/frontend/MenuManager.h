#pragma once
// The main menu's top level: the main button row shows only while no overlay panel is open; the
// play button leads into the weapon shop through a loading cover; the confirmed quit ends the
// game; links go out through the application's link rules.
#include "engine/core/Routine.h"
#include "game/frontend/AdRequester.h"

#include <string>

namespace game {

class MenuManager : public AdRequester {
public:
    static constexpr double kPlayWait = 4; // real seconds on the loading cover

    engine::Ref<engine::SceneObject> menu;
    engine::Ref<engine::SceneObject> dailybonus;
    engine::Ref<engine::SceneObject> setting;
    engine::Ref<engine::SceneObject> storer;
    engine::Ref<engine::SceneObject> escape;
    engine::Ref<engine::SceneObject> reward;
    std::string rateUsLink; // the game's own store page

    void start() override;
    void update() override;

    void LoadScene();
    void yes();
    void No();
    void MoreGames();
    void Rateus();
    void Privacy();
    void ShowRewardedAd();

private:
    engine::Routine playTransition();
    bool playing_ = false; // the transition runs once per visit
};

} // namespace game
