#pragma once
// The secondary analytics service: initialisation, two custom dimensions, an error log and
// impression-level ad revenue tracking (which the service records by itself). Every call is a
// trace event of service "secondary" and a row in the analytics file. Any thread.
#include "engine/core/World.h"

#include <mutex>
#include <string>
#include <string_view>

namespace sdk {

class Reporter;

class SecondaryAnalytics : public engine::WorldSystem {
public:
    enum class Severity { Debug, Info, Warning, Error, Critical, Exception };
    static constexpr std::string_view kService = "secondary";

    explicit SecondaryAnalytics(engine::World& world);
    // The service of `world`; take it on the main thread the first time.
    static SecondaryAnalytics& of(engine::World& world) {
        return world.system<SecondaryAnalytics>();
    }

    void Initialize();
    bool initialized() const;
    void SetCustomDimension01(std::string_view value);
    void SetCustomDimension02(std::string_view value);
    void AddErrorEvent(Severity severity, std::string_view message, std::string_view stackTrace);
    // Impression-level revenue of one AdMob ad (banner view, interstitial, rewarded ad) by unit.
    void TrackAdmobImpressions(std::string_view adUnit, std::string_view adKind);
    // Impression-level revenue of every ad of the MAX SDK.
    void TrackMaxImpressions();

    std::string dimension01() const;
    std::string dimension02() const;

private:
    void send(std::string_view name, const nlohmann::ordered_json& params);

    Reporter& reporter_;
    mutable std::mutex mutex_;
    bool initialized_ = false;
    std::string dimension01_, dimension02_;
};

std::string_view severityName(SecondaryAnalytics::Severity severity);

} // namespace sdk
