/*
 * Builds the HUD text from the director's current level and counters and writes it to the label on
 * each late update. It only reads the game state; without a director or a label the text stays as
 * it was.
 */
#include "game/sniper/LevelReadout.h"

#include "engine/core/Reflection.h"
#include "game/sniper/DeerGameManager.h"

namespace game {

std::string LevelReadout::line(int level, int left, int quota) {
    return "Level " + std::to_string(level + 1) + " \u00b7 " + std::to_string(left) + " of " +
           std::to_string(quota) + " left";
}

void LevelReadout::lateUpdate() {
    const DeerGameManager* director = Director.get();
    engine::Text* label = Label.get();
    if (!director || !label) return;
    int level = director->CurrentLvl;
    // A level outside the table, such as 5 with five entries, shows a quota of 0 instead of
    // reading past the end.
    bool known = level >= 0 && level < int(director->AnimalsInfo.size());
    int quota = known ? director->AnimalsInfo[std::size_t(level)].AnimalCount : 0;
    label->setText(line(level, director->currentAnimalCount, quota));
}

static const bool levelReadoutRegistered = engine::reflect<LevelReadout>("LevelReadout")
                                               .field("Director", &LevelReadout::Director)
                                               .field("Label", &LevelReadout::Label)
                                               .done();

} // namespace game
