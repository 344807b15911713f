/*
 * Doubles the retry delay with each failure, between 2 and 64 seconds.
 */
#include "game/ads/LoadBackoff.h"

#include <algorithm>
#include <cmath>

namespace game {

double LoadBackoff::Delay(int failures) {
    return std::pow(2.0, std::clamp(failures, 1, 6));
}

} // namespace game
