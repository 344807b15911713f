/*
 * Recomputes the element's look each frame from values saved in start(), so the swelling and
 * fading never build up from one frame to the next. strength() reads the playing clip and update()
 * turns its result into alpha, font size and rectangle size.
 */
#include "kits/shooter/ClipFlash.h"

#include "engine/animation/ClipAnimation.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace kits {

void ClipFlash::start() {
    if (auto* image = object().get<engine::Image>()) imageColor_ = image->color;
    if (auto* text = object().get<engine::Text>()) {
        textColor_ = text->color;
        fontSize_ = text->fontSize;
    }
    if (auto* rect = object().get<engine::RectTransform>()) size_ = rect->sizeDelta;
    // Applies the resting look at once, so a hidden element does not wait for its first update.
    update();
}

float ClipFlash::strength() const {
    auto* clips = object().get<engine::ClipAnimation>();
    if (!clips || !clips->isPlaying()) return 0;
    // A clip without a positive length counts as one second, which avoids a division by zero.
    float length = clips->clipLength > 0 ? clips->clipLength : 1;
    float t = std::clamp(clips->time() / length, 0.0f, 1.0f);
    // With hold 0.4 and a clip 70% through, the result is 1 - 0.3 / 0.6 = 0.5. A hold of 1 or more
    // would make the divisor zero or negative, so it returns here.
    if (t <= hold || hold >= 1) return 1;
    return 1 - (t - hold) / (1 - hold);
}

void ClipFlash::update() {
    float s = strength();
    float alpha = restAlpha + (1 - restAlpha) * s;
    float scale = 1 + (peakScale - 1) * s;
    if (auto* image = object().get<engine::Image>()) {
        image->color = imageColor_;
        image->color.a *= alpha;
    }
    if (auto* text = object().get<engine::Text>()) {
        text->color = textColor_;
        text->color.a *= alpha;
        text->fontSize = int(std::lround(float(fontSize_) * scale));
    }
    if (auto* rect = object().get<engine::RectTransform>()) rect->sizeDelta = size_ * scale;
}

static const bool clipFlashRegistered = engine::reflect<ClipFlash>("ClipFlash")
                                            .field("restAlpha", &ClipFlash::restAlpha)
                                            .field("peakScale", &ClipFlash::peakScale)
                                            .field("hold", &ClipFlash::hold)
                                            .done();

} // namespace kits
