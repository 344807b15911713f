#pragma once
// A short text floating over the game for a short or a long moment (a platform toast). Whether
// it appeared is never reported: a toast is a courtesy, and any fault of the platform on the
// way is swallowed.
#include "sdk/android/Activity.h"

#include <optional>
#include <string>

namespace game {

class MobileToast {
public:
    static void Show(const std::string& message, bool isLong);
    // The host activity through the engine's bridge, or none (also used by the connectivity
    // popup).
    static std::optional<sdk::Activity> GetActivity();
};

} // namespace game
