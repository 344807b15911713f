#pragma once
// The director of one sniper level: reads the level to play, collects its waypoints (its own
// children), creates the level's animals at random waypoints and counts them down as they die.
// The last death unlocks the next level and, 3 s later, shows the completion panel, whose
// buttons leave through the loading panel.
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "game/frontend/AdRequester.h"
#include "game/sniper/My1Struct.h"
#include "game/sniper/NodeList.h"

#include <vector>

namespace game {

class DeerGameManager : public AdRequester {
public:
    static constexpr int kSniperScene = 6; // build index of the sniper play scene
    static constexpr int kMainMenuScene = 1;

    NodeList WayPoints = makeNodeList(); // shared with every animal
    std::vector<My1Struct> AnimalsInfo;
    int CurrentLvl = 0;
    int currentAnimalCount = 0;
    engine::Ref<engine::SceneObject> LoadingPanel;
    engine::Ref<engine::SceneObject> CompletePanel;

    void start() override;
    // Called once by each animal when it dies.
    void AnimalDied();

    // Completion panel buttons.
    void Next();
    void ReStart();
    void mainMenu();
    // Leaves for the scene of build index `num` through the loading panel.
    void LoadScene(int num);

private:
    void startLevel();
    void createAnimal(const std::vector<const engine::SceneObject*>& templates);
    engine::Routine completionDelay();
    engine::Routine leave(int num);
    int lastLevel() const { return int(AnimalsInfo.size()) - 1; }
};

} // namespace game
