/*
 * Translates banner positions into MAX's numbering with a switch, since the two enums order their
 * values differently: TopRight is 3 in one and 2 in the other. It also registers the position
 * names for reflection.
 */
#include "game/ads/AdPosition.h"

#include "engine/core/FieldType.h"

namespace game {

MaxAdPosition toMaxPosition(AdPosition position) {
    switch (position) {
    case AdPosition::Top:
        return MaxAdPosition::TopCenter;
    case AdPosition::Bottom:
        return MaxAdPosition::BottomCenter;
    case AdPosition::TopLeft:
        return MaxAdPosition::TopLeft;
    case AdPosition::TopRight:
        return MaxAdPosition::TopRight;
    case AdPosition::BottomLeft:
        return MaxAdPosition::BottomLeft;
    case AdPosition::BottomRight:
        return MaxAdPosition::BottomRight;
    case AdPosition::Center:
        return MaxAdPosition::Centered;
    }
    // Reached when an integer outside 0 to 6, such as 9, was cast to the enum.
    return MaxAdPosition::BottomCenter;
}

// These numbers must stay equal to the enum's values.
static const bool adPositionRegistered =
    engine::reflectEnum<AdPosition>("AdPosition", {{"Top", 0},
                                                   {"Bottom", 1},
                                                   {"TopLeft", 2},
                                                   {"TopRight", 3},
                                                   {"BottomLeft", 4},
                                                   {"BottomRight", 5},
                                                   {"Center", 6}});

} // namespace game
