/*
 * Finds the host activity through the current world and shows a toast on it, doing nothing when
 * either is absent.
 */
#include "game/services/MobileToast.h"

namespace game {

std::optional<sdk::Activity> MobileToast::GetActivity() {
    engine::World* world = engine::World::current();
    if (!world) return std::nullopt;
    return sdk::currentActivity(*world);
}

void MobileToast::Show(const std::string& message, bool isLong) {
    // The activity lookup is inside the try too, so its exceptions are also swallowed.
    try {
        std::optional<sdk::Activity> activity = GetActivity();
        if (!activity) return;
        int duration = isLong ? sdk::Toast::LENGTH_LONG : sdk::Toast::LENGTH_SHORT;
        sdk::Toast::makeText(*activity, message, duration).show();
    } catch (...) {
        // Nothing the player needs to hear about.
    }
}

} // namespace game
