#pragma once
// Fills a loading cover's bar while the cover shows: from empty to full over `seconds` of real
// time, the wait the way out holds the next scene back for.
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace game {

class LoadingBar : public engine::Behaviour {
public:
    engine::Ref<engine::Image> image;
    float seconds = 4;

    void onEnable() override;
    void update() override;

private:
    double shownAt_ = 0;
};

} // namespace game
