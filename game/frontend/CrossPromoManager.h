#pragma once
// The cross-promotion entry of the menu: one promoted game on show at a time, the one at
// "CrossEnable"; following its link moves on to the next, wrapping round the list.
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace game {

class CrossPromoManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> _GameDataPause;

    void awake() override;
    void NextGame(int index);
    void DownloadGame(std::string gamelink);
};

} // namespace game
