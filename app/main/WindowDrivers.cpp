/*
 * Explains a missing picture, asking the taker only once it has taken a frame.
 */
#include "app/main/WindowDrivers.h"

namespace app {

std::string ScreenshotDriver::problem() const {
    if (!taker_ || !taker_->taken())
        return "the run ended before " + std::to_string(options_.seconds) + " s";
    return taker_->problem();
}

} // namespace app
