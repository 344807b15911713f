/*
 * Builds analytics events from ad reports and sends them through two services. Paid impressions go
 * to Firebase as one parameter list per network and are dropped until Firebase is ready; placement
 * and custom events go to the event service as small JSON texts without that check. Placement and
 * interstitial or rewarded revenue reports read the shared PlacementName, so it has to be set
 * before they are called. Custom events are queued through the dispatcher, since the JSON folding
 * reuses one static buffer.
 */
#include "game/services/AnalyticsManager.h"

#include "game/ads/ThreadDispatcher.h"
#include "game/services/FirebaseManager.h"
#include "sdk/analytics/EventAnalytics.h"
#include "sdk/firebase/FirebaseAnalytics.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace game {

std::optional<std::string> AnalyticsManager::PlacementName;
std::string AnalyticsManager::stringBuilder;

namespace {

std::string lowered(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for most negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The seventh parameter: the placement for the formats a placement asks for, else "nothing".
sdk::FirebaseParameter placementParameter(AdFormat format) {
    // The parameter's name changes along with its value, and an unset placement is sent as empty
    // text.
    if (format == AdFormat::Interstitial || format == AdFormat::Rewarded)
        return {"ad_placement", lowered(AnalyticsManager::PlacementName.value_or(""))};
    return {"no_placement", std::string("nothing")};
}

void logImpression(std::vector<sdk::FirebaseParameter> parameters) {
    // Without a current world there is nowhere to log, and the event is dropped.
    if (engine::World* world = engine::World::current())
        sdk::FirebaseAnalytics::LogEvent(*world, "ad_impression", parameters);
}

} // namespace

// Converts millionths to whole units: 12500 is reported as about 0.0125, in the currency given
// with the value.
void AnalyticsManager::ReportRevenue_Admob(const AdValue& value, const AdImpressionData& data) {
    if (!FirebaseManager::hasInitialized) return;
    std::string format(name(data.Format));
    // The division is made in single precision, as the revenue was always reported.
    float units = float(value.Value) / 1000000.0f;
    logImpression({
        {"ad_platform", std::string("Admob")},
        {"ad_source", std::string("Simple Admob")},
        {"ad_unit_name", format + "(" + std::to_string(data.Index) + ")_" + data.AdUnit},
        {"ad_format", "Admob_" + format},
        {"value", double(units)},
        {"currency", value.CurrencyCode},
        placementParameter(data.Format),
    });
}

// The revenue is already in dollars and is passed on undivided. A missing test name leaves its
// place empty in the unit name, giving two underscores in a row after the network type.
void AnalyticsManager::ReportRevenue_Applovin(const MaxAdInfo& info, AdFormat format) {
    if (!FirebaseManager::hasInitialized) return;
    std::string formatName(name(format));
    logImpression({
        {"ad_platform", std::string("AppLovin")},
        {"ad_source", info.NetworkName},
        {"ad_unit_name", formatName + "_" + GetMaxNetworkType(info.NetworkName) + "_" +
                             info.WaterfallTestName.value_or("") + "_" + info.AdUnitIdentifier},
        {"ad_format", "Applovin_" + formatName},
        {"value", info.Revenue},
        {"currency", std::string("USD")},
        placementParameter(format),
    });
}

void AnalyticsManager::ReportPlacementEvent(AdNetwork, AdFormat format) {
    // Neither text is escaped: placement names are the game's own words.
    std::string body =
        "{\"" + std::string(name(format)) + "\":\"" + PlacementName.value_or("") + "\"}";
    sdk::EventAnalytics::Instance().ReportEvent("Placements", body);
}

void AnalyticsManager::ReportCustomEvent(AnalyticsType type,
                                         std::optional<std::vector<std::string>> params) {
    // Has to come before the move below, which dereferences the optional.
    if (IsNullOrEmpty(params)) return;
    // The strings move into the queued task, so it does not depend on the caller's data. Folding
    // also waits for the task to run, keeping the shared buffer off the calling thread.
    ThreadDispatcher::Enqueue([type, params = std::move(*params)] {
        sdk::EventAnalytics::Instance().ReportEvent(name(type), GetJsonFromParams(params));
    });
}

std::string AnalyticsManager::GetMaxNetworkType(const std::string& networkName) {
    // Keys must be lower case to match the lowered name, and the size must equal the number of
    // rows: a spare row would hold an empty key that matches an empty network name.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kTypes = {{
        {"inmobi", "Bidding"},
        {"tapjoy", "Bidding"},
        {"facebook", "Bidding"},
        {"applovin_exchange", "Bidding"},
        {"google admob", "Bidding"},
        {"applovin", "Bidding"},
        {"pangle", "Bidding"},
        {"liftoff monetize", "Bidding"},
        {"mintegral", "Bidding"},
        {"smaato", "Bidding"},
        {"adcolony", "Bidding"},
        {"smaato native", "Bidding"},
        {"google admob native", "Waterfall"},
        {"dt exchange", "Waterfall"},
        {"google ad manager", "Waterfall"},
        {"google ad manager native", "Waterfall"},
        {"unity ads", "Waterfall"},
        {"ironsource", "Waterfall"},
    }};
    std::string name = lowered(networkName);
    for (auto& [network, type] : kTypes)
        if (network == name) return std::string(type);
    // An unlisted network is reported under its own lowered name, so "Foo" gives "foo" while
    // "Unity Ads" gives "Waterfall".
    return name;
}

bool AnalyticsManager::IsNullOrEmpty(const std::optional<std::vector<std::string>>& params) {
    return !params || params->empty();
}

std::string AnalyticsManager::GetJsonFromParams(const std::vector<std::string>& params) {
    stringBuilder.clear();
    // Returning here also keeps back() and size() - 1 below from running on an empty list.
    if (params.empty()) return stringBuilder;
    // Each string but the last opens an object, and as many braces close them: a, b, c becomes
    // {"a":{"b":"c"}}, while a single string becomes just "a" in quotes.
    for (std::size_t i = 0; i + 1 < params.size(); ++i)
        stringBuilder.append("{\"").append(params[i]).append("\":");
    stringBuilder.append("\"").append(params.back()).append("\"");
    stringBuilder.append(params.size() - 1, '}');
    return stringBuilder;
}

} // namespace game
