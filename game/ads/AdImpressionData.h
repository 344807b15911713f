#pragma once
// What an ad request asked for: the position of its ad unit id in the manager's list for the
// format, the id itself and the format. Copied by value; a paid event reports the record held
// when it arrives.
#include "game/ads/AdEnums.h"

#include <cstdint>
#include <string>

namespace game {

struct AdImpressionData {
    std::int32_t Index = 0;
    std::string AdUnit;
    AdFormat Format = AdFormat::Banner;

    AdImpressionData() = default;
    AdImpressionData(std::int32_t index, std::string adUnit, AdFormat format)
        : Index(index), AdUnit(std::move(adUnit)), Format(format) {}
};

} // namespace game
