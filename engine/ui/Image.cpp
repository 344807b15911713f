/*
 * Works out what is drawn from the stored fields without changing them. An enabled Button on the
 * same object tints the colour and may replace the sprite, and the panel groups around the object
 * then scale the alpha.
 */
#include "engine/ui/Image.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"

namespace engine {

namespace {
// The && runs the enum's registration before that of the class whose fillMethod field uses it.
const bool imageRegistered =
    reflectEnum<FillMethod>("FillMethod", {{"Horizontal", int(FillMethod::Horizontal)},
                                           {"Vertical", int(FillMethod::Vertical)},
                                           {"Radial360", int(FillMethod::Radial360)}}) &&
    reflect<Image>("Image")
        .field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("raycastTarget", &Image::raycastTarget)
        .done();

const Button* faceOf(const Image& image) {
    const Button* b = image.object().get<Button>();
    return b && b->enabled() ? b : nullptr;
}
} // namespace

Color Image::shownColor() const {
    Color c = color;
    if (const Button* b = faceOf(*this)) {
        Color tint = b->faceColor();
        // Multiplied per channel: a red of 0.5 under a tint of 0.78 shows as 0.39, and a white
        // tint changes nothing.
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
    // Applied after the tint so both count: a button tint of 0.5 in a group of alpha 0.5 leaves a
    // quarter of the image's own alpha.
    c.a *= PanelGroup::alphaOf(object());
    return c;
}

// The result refers to a string inside the button or this image, so copy it if it must outlive
// them or a change of the field.
const std::string& Image::shownSprite() const {
    const Button* b = faceOf(*this);
    if (b && b->face() == ButtonFace::Pressed && !b->swapSprite.empty()) return b->swapSprite;
    return sprite;
}

float Image::shownFill() const {
    return clampf(fillAmount, 0, 1);
}

} // namespace engine
