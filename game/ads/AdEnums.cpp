/*
 * Turns the values of the ad enumerations into text and registers their member names with the
 * engine's reflection. One array of names per enumeration feeds both uses, so each name must stand
 * at the position equal to its member's number. Registration runs once, during static
 * initialisation; the arrays are compile-time constants and so are ready before it.
 */
#include "game/ads/AdEnums.h"

#include "engine/core/FieldType.h"

#include <array>
#include <string>

namespace game {
namespace {

template <std::size_t N>
std::vector<std::pair<std::string, int>> members(const std::array<std::string_view, N>& names) {
    std::vector<std::pair<std::string, int>> out;
    for (std::size_t i = 0; i < N; ++i)
        out.emplace_back(std::string(names[i]), int(i));
    return out;
}

// In-range values give a view of constant text. Others give a view of a per-thread buffer, so
// value 7 in kFormats reads "7", and that view holds only until the next out-of-range lookup on
// the same thread in a table of the same size.
template <std::size_t N>
std::string_view lookup(const std::array<std::string_view, N>& names, std::int32_t value) {
    if (value >= 0 && std::size_t(value) < N) return names[std::size_t(value)];
    // Out-of-range values read as numbers, as a stored number without a member would.
    static thread_local std::string number;
    number = std::to_string(value);
    return number;
}

constexpr std::array<std::string_view, 7> kFormats = {
    "Banner", "MREC", "Interstitial", "Rewarded", "AppOpen", "NativeAd", "RewardedInt"};
constexpr std::array<std::string_view, 3> kNetworks = {"Admob", "Applovin", "ironSource"};
constexpr std::array<std::string_view, 2> kAnalyticsTypes = {"Extras", "GameData"};
constexpr std::array<std::string_view, 2> kBannerWidths = {"Full", "Half"};

const bool adEnumsRegistered =
    engine::reflectEnum<AdFormat>("AdFormat", members(kFormats)) &&
    engine::reflectEnum<AdNetwork>("AdNetwork", members(kNetworks)) &&
    engine::reflectEnum<AnalyticsType>("AnalyticsType", members(kAnalyticsTypes)) &&
    engine::reflectEnum<BannerWidth>("BannerWidth", members(kBannerWidths));

} // namespace

std::string_view name(AdFormat format) {
    return lookup(kFormats, std::int32_t(format));
}
std::string_view name(AdNetwork network) {
    return lookup(kNetworks, std::int32_t(network));
}
std::string_view name(AnalyticsType type) {
    return lookup(kAnalyticsTypes, std::int32_t(type));
}
std::string_view name(BannerWidth width) {
    return lookup(kBannerWidths, std::int32_t(width));
}

} // namespace game
