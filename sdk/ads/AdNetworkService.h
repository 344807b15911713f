#pragma once
// A simulated ad network, behaving as its section of the world settings ("admob" or "max")
// says. Every number may be given for the whole network, per format under "formats", or per ad
// unit under "units" (the most specific wins):
//
//   "admob": {"init_delay": 0.5, "latency": 0.5, "fill": 1.0, "show_seconds": 3,
//             "revenue": 0.01, "currency": "USD", "precision": 1,
//             "network_name": "Google AdMob", "waterfall": "",
//             "formats": {"Rewarded": {"fill": 0.5}}, "units": {"unit-id": {"latency": 4}}}
//
// "fill" is the share of loads that deliver an ad, spread evenly over the requests of a unit
// (0.5: every second one), so runs repeat exactly. Without a network every load fails.
// Full-screen ads stay on screen "show_seconds" of real time, then close by themselves, or,
// with "wait_for_close": true (the window), when the player presses the close button
// (closeShowing), which appears once that time is over; showing one reports opened, impression and
// paid at once, and the reward of a rewarded ad just before it closes. A banner or MREC reports
// paid each time a loaded one is first shown.
//
// Calls are made on the main thread; every callback comes on the network's own service thread
// (ServiceThreads), never the main thread, unless the option "main_thread_events" is set. Each
// happening is an "ad" trace record and a row of the analytics file.
#include "engine/core/World.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class ServiceThreads;
class Reporter;

enum class AdKind { Banner, MREC, Interstitial, Rewarded, AppOpen };
std::string_view adKindName(AdKind kind);

struct AdError {
    int Code = 0;
    std::string Message;
};

// What one impression earned, in both networks' shapes.
struct AdRevenue {
    std::int64_t ValueMicros = 0; // in millionths of the currency unit
    std::int32_t Precision = 0;
    std::string CurrencyCode;
    double Revenue = 0; // in currency units
    std::string AdUnit, NetworkName, WaterfallTestName;
};

// The callbacks of one ad; any may be empty.
struct AdListener {
    std::function<void(int ad)> loaded;
    std::function<void(const AdError&)> failed;
    std::function<void()> opened;
    std::function<void()> impression;
    std::function<void(const AdRevenue&)> paid;
    std::function<void()> reward;
    std::function<void()> closed;
    std::function<void(const AdError&)> showFailed;
};

// A full-screen ad on screen now (the window draws it with a countdown and a close button).
struct ShowingAd {
    int ad = 0;
    AdKind kind = AdKind::Interstitial;
    std::string unit;
    double closesAt = 0; // real clock
};

class AdNetworkService {
public:
    AdNetworkService(engine::World& world, std::string network);
    AdNetworkService(const AdNetworkService&) = delete;
    AdNetworkService& operator=(const AdNetworkService&) = delete;

    const std::string& network() const { return network_; }
    void initialize(std::function<void()> onComplete);
    bool initialized() const;

    // Full-screen ads: a load gives an ad id at once; the listener hears how it went.
    // `extras` are what an ad request of a network that takes them carries ("npa"); they are
    // traced as the load record's "extras".
    int load(AdKind kind, const std::string& unit, AdListener listener,
             std::optional<nlohmann::ordered_json> extras = std::nullopt);
    bool isReady(int ad) const;
    void show(int ad);
    void destroy(int ad);
    // The newest ad of the unit that is ready, if any (networks that address ads by unit).
    std::optional<int> readyAdOf(const std::string& unit) const;

    // Banner and MREC slots: made for a unit, loaded, shown and hidden, destroyed. A slot made
    // `visible` shows as soon as it loads (as AdMob's banner views do).
    int createBanner(AdKind kind, const std::string& unit, int position, AdListener listener,
                     bool visible = false);
    void loadBanner(int banner, std::optional<nlohmann::ordered_json> extras = std::nullopt);
    // Reloads the slot every "refresh_seconds" (30) after each load, as long as it exists.
    void startAutoRefresh(int banner);
    void showBanner(int banner);
    void hideBanner(int banner);
    bool bannerVisible(int banner) const;
    // Loaded banners and MRECs on screen now, with the position they were made at.
    struct VisibleBanner {
        AdKind kind;
        std::string unit;
        int position;
    };
    std::vector<VisibleBanner> visibleBanners() const;

    std::optional<ShowingAd> showing() const;
    // The player pressed the close button of the full-screen ad; nothing before its time.
    void closeShowing();
    void showMediationDebugger();
    // Test devices registered with the network.
    void addTestDevice(const std::string& id);
    // The SDK's switches and settings by name ("verbose_logging", "has_user_consent",
    // "do_not_sell", "sdk_key", "banner_extra", "banner_color", "banner_width" ...), kept and
    // traced. "main_thread_events" true makes the callbacks come on the main thread instead.
    void setOption(const std::string& key, const engine::Json& value);
    std::optional<engine::Json> option(const std::string& key) const;

private:
    enum class State { Loading, Ready, Failed, Showing, Closed, Destroyed };
    struct Ad {
        AdKind kind;
        std::string unit;
        AdListener listener;
        State state = State::Loading;
        bool banner = false, visible = false, paidForLoad = false, autoRefresh = false;
        int position = 0;
        std::uint64_t closeTicket = 0; // the close scheduled for the current showing
    };
    double number(const std::string& unit, AdKind kind, std::string_view key,
                  double fallback) const;
    std::string text(std::string_view key, std::string fallback) const;
    void startLoad(int id, const std::optional<nlohmann::ordered_json>& extras);
    void finishShowing(int id, std::uint64_t ticket);
    AdRevenue revenue(const Ad& ad) const;
    void record(std::string_view format, std::string_view action, const std::string& unit,
                const nlohmann::ordered_json& extra = nlohmann::ordered_json::object());
    void record(AdKind kind, std::string_view action, const std::string& unit,
                const nlohmann::ordered_json& extra = nlohmann::ordered_json::object());
    void paid(AdKind kind, const AdRevenue& revenue,
              const std::function<void(const AdRevenue&)>& listener);
    void later(double delay, std::function<void()> callback);

    engine::World& world_;
    std::string network_;
    ServiceThreads& threads_;
    Reporter& reporter_;
    mutable std::mutex mutex_;
    bool initialized_ = false;
    int nextId_ = 1;
    std::uint64_t nextTicket_ = 1;
    std::map<int, Ad> ads_;
    std::map<std::string, std::uint64_t> requests_; // loads asked per unit, for the fill share
    std::map<std::string, engine::Json> options_;
    std::optional<int> showing_;
    double showingUntil_ = 0;
};

// The two networks of a world.
class AdNetworks : public engine::WorldSystem {
public:
    explicit AdNetworks(engine::World& world) : admob_(world, "admob"), max_(world, "max") {}
    static AdNetworks& of(engine::World& world) { return world.system<AdNetworks>(); }
    AdNetworkService& admob() { return admob_; }
    AdNetworkService& max() { return max_; }

private:
    AdNetworkService admob_, max_;
};

} // namespace sdk
