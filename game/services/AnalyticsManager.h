#pragma once
// Turns ad happenings into analytics: every paid event becomes one Firebase "ad_impression"
// with seven parameters in one form for both networks, every interstitial and rewarded ad
// shown becomes one "Placements" event, and other code can send a list of strings folded into
// nested JSON as an "Extras" or "GameData" event. Static members only.
#include "game/ads/AdEnums.h"
#include "game/ads/AdImpressionData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// AdMob's paid value: revenue in millionths of the currency unit.
struct AdValue {
    std::int64_t Value = 0;
    std::int32_t Precision = 0;
    std::string CurrencyCode;
};

// The parts of MAX's ad information that are reported.
struct MaxAdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    double Revenue = 0; // US dollars
    std::optional<std::string> WaterfallTestName;
};

class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    // The placement that asked for the current interstitial or rewarded ad (main thread).
    static std::optional<std::string> PlacementName;

    static void ReportRevenue_Admob(const AdValue& value, const AdImpressionData& data);
    static void ReportRevenue_Applovin(const MaxAdInfo& info, AdFormat format);
    static void ReportPlacementEvent(AdNetwork network, AdFormat format);
    // Any thread: the event is built and sent on the main thread.
    static void ReportCustomEvent(AnalyticsType type,
                                  std::optional<std::vector<std::string>> params);

    // Exposed for tests of the classification and the folding.
    static std::string GetMaxNetworkType(const std::string& networkName);
    static std::string GetJsonFromParams(const std::vector<std::string>& params);

private:
    static bool IsNullOrEmpty(const std::optional<std::vector<std::string>>& params);
    static std::string stringBuilder; // reused by the folding, main thread only
};

} // namespace game
