#pragma once
// Where a banner or medium rectangle sits: the mobile ads SDK's positions, and MAX's, with the
// mapping from the first to the second.
#include <cstdint>

namespace game {

enum class AdPosition : std::int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

enum class MaxAdPosition : std::int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// Any value outside the mobile ads positions maps to bottom centre.
MaxAdPosition toMaxPosition(AdPosition position);

} // namespace game
