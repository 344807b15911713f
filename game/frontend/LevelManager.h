#pragma once
// The sniper level list of the main menu: one button per level, marked played, next to play or
// locked from "SniperLvlMax"; an open level is stored as "SniperLvl" and the sniper scene loads
// behind the loading panel.
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/AdRequester.h"

#include <string>
#include <vector>

namespace game {

class LevelManager : public AdRequester {
public:
    static constexpr int kSniperScene = 6;
    static constexpr double kBeforeLoad = 2.5; // game seconds, then
    static constexpr double kThenLoad = 3;     // game seconds more

    int MaxLvl = 0;
    std::vector<engine::Ref<engine::Button>> LevelsButton;
    std::vector<engine::Ref<engine::Image>> ButtonImages;
    std::vector<engine::Ref<engine::Image>> BottomImage;
    std::vector<engine::Ref<engine::Image>> StarsImage;
    std::vector<engine::Ref<engine::Text>> PlayText;
    // Faces as images of the scene whose look (colour, sprite) the list copies.
    engine::Ref<engine::Image> Buttonselected, Buttnunselected;
    engine::Ref<engine::Image> Bottomselected, Bottomunselected;
    engine::Ref<engine::Image> Starselected, Starnunselected;
    engine::Ref<engine::SceneObject> LoadinPanel;

    void start() override;
    void setLevelsDetail();
    void _SetLevels(int num);
    void _LoadScene(int num);

private:
    engine::Routine sniperLoad(int num);
    bool loading_ = false;
};

} // namespace game
