#pragma once
// The small enumerations the ad and analytics layers share. Their numbers are stored and
// compared, and their member names appear in analytics texts exactly as declared.
#include <cstdint>
#include <string_view>

namespace game {

enum class AdFormat : std::int32_t {
    Banner = 0,
    MREC = 1,
    Interstitial = 2,
    Rewarded = 3,
    AppOpen = 4,
    NativeAd = 5,
    RewardedInt = 6, // an interstitial shown in place of a rewarded video
};

enum class AdNetwork : std::int32_t { Admob = 0, Applovin = 1, ironSource = 2 };

// The family of a custom analytics event; the member name is the event name.
enum class AnalyticsType : std::int32_t { Extras = 0, GameData = 1 };

enum class BannerWidth : std::int32_t { Full = 0, Half = 1 };

// Member names as declared; a value outside the enumeration gives its number's text.
std::string_view name(AdFormat format);
std::string_view name(AdNetwork network);
std::string_view name(AnalyticsType type);
std::string_view name(BannerWidth width);

} // namespace game
