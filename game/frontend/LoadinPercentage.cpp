#include "game/frontend/LoadinPercentage.h"

#include "engine/ui/Text.h"

#include <string>

namespace game {

void LoadinPercentage::update() {
    engine::Text* text = object().get<engine::Text>();
    if (!text || !image) return;
    // Cut toward zero, so the bar reads 99% until it is full.
    text->setText(std::to_string(int(image->fillAmount * 100)) + "%");
}

static const bool loadinPercentageRegistered = engine::reflect<LoadinPercentage>("LoadinPercentage")
                                                   .field("image", &LoadinPercentage::image)
                                                   .done();

} // namespace game
