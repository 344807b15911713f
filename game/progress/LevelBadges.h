#pragma once
// The best result of each level on its button in a level list: the stars won at best and,
// where a run paid coins, the most it paid ("★★☆  350"). A level never finished shows nothing.
#include "engine/core/World.h"

#include <string>

namespace game {

class LevelBadges : public engine::Behaviour {
public:
    std::string list;                        // whose best results (see BestResults.h)
    engine::Ref<engine::SceneObject> levels; // its children are the level buttons, in order
    int firstLevel = 0;                      // the level number of the first child
    engine::Vec2 at{0, -5};                  // the badge's centre on a button
    engine::Vec2 size{240, 40};
    int fontSize = 32;
    engine::Color color{1, 0.85f, 0.3f, 1};

    // "★★☆  350"; empty for a level without a result.
    static std::string badgeText(int stars, int coins);

    void start() override;
};

} // namespace game
