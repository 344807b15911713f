/*
 * Moves simulated ads through their states: a request becomes an entry in ads_, a delayed callback
 * turns it Ready or Failed, and a full-screen ad then goes on to Showing and Closed, while a
 * banner slot can be loaded again under the same id. Calls and delayed callbacks meet in the
 * members guarded by mutex_, which is not recursive. Methods therefore copy what they need under
 * the lock and release it before they trace or call a listener, as a listener may call back into
 * the service. The callbacks that end a load or a showing look the ad up again by id, since
 * destroy may have erased it meanwhile.
 */
#include "sdk/ads/AdNetworkService.h"

#include "engine/scene/WorldSettings.h"
#include "sdk/core/Reporting.h"
#include "sdk/core/ServiceThreads.h"

#include <algorithm>
#include <cmath>

namespace sdk {

// The names are also the keys that number() looks up under "formats", so changing one changes
// which settings apply as well as what the trace shows.
std::string_view adKindName(AdKind kind) {
    switch (kind) {
    case AdKind::Banner:
        return "Banner";
    case AdKind::MREC:
        return "MREC";
    case AdKind::Interstitial:
        return "Interstitial";
    case AdKind::Rewarded:
        return "Rewarded";
    case AdKind::AppOpen:
        return "AppOpen";
    }
    return "Unknown";
}

// The network's name does three jobs: it is the settings section that number() and text() read,
// the name passed to the reporter, and the one later() passes to ServiceThreads.
AdNetworkService::AdNetworkService(engine::World& world, std::string network)
    : world_(world), network_(std::move(network)), threads_(world.system<ServiceThreads>()),
      reporter_(world.system<Reporter>()) {}

// Looks in the unit's section, then the format's, then the network's. A value in the first two
// that is not a number is passed over, not an error. With "latency" 4 for the unit and 0.5 for the
// network, that unit gets 4 and the others 0.5. It takes no lock, so it may be called with mutex_
// held.
double AdNetworkService::number(const std::string& unit, AdKind kind, std::string_view key,
                                double fallback) const {
    auto& settings = world_.system<engine::WorldSettings>();
    std::string k(key);
    std::string_view net = network_;
    if (const engine::Json* v = settings.find({net, "units", unit, k}); v && v->is_number())
        return v->get<double>();
    if (const engine::Json* v = settings.find({net, "formats", adKindName(kind), k});
        v && v->is_number())
        return v->get<double>();
    return settings.number({net, k}, fallback);
}

std::string AdNetworkService::text(std::string_view key, std::string fallback) const {
    return world_.system<engine::WorldSettings>().text({std::string_view(network_), key},
                                                       std::move(fallback));
}

void AdNetworkService::record(std::string_view format, std::string_view action,
                              const std::string& unit, const nlohmann::ordered_json& extra) {
    reporter_.ad(network_, format, action, unit, extra);
}

void AdNetworkService::record(AdKind kind, std::string_view action, const std::string& unit,
                              const nlohmann::ordered_json& extra) {
    record(adKindName(kind), action, unit, extra);
}

// Traces before the listener runs, so the record is there even when the listener is empty, and
// anything the listener records comes after it.
void AdNetworkService::paid(AdKind kind, const AdRevenue& revenue,
                            const std::function<void(const AdRevenue&)>& listener) {
    record(kind, "paid", revenue.AdUnit,
           {{"value", revenue.Revenue}, {"currency", revenue.CurrencyCode}});
    if (listener) listener(revenue);
}

// Must be called without mutex_ held, as it locks it to read the option. The thread is chosen when
// the callback is scheduled, so changing "main_thread_events" does not move callbacks that are
// already waiting.
void AdNetworkService::later(double delay, std::function<void()> callback) {
    bool onMain = false;
    {
        std::lock_guard lock(mutex_);
        auto it = options_.find("main_thread_events");
        onMain = it != options_.end() && it->second == true;
    }
    if (onMain)
        threads_.afterOnMain(delay, std::move(callback));
    else
        threads_.after(network_, delay, std::move(callback));
}

void AdNetworkService::setOption(const std::string& key, const engine::Json& value) {
    {
        std::lock_guard lock(mutex_);
        options_[key] = value;
    }
    // A key of the SDK is a secret of the game: only whether one was given is traced.
    Params shown = key == "sdk_key" ? Params(!value.empty()) : Params(value);
    record("", "option", "", {{"key", key}, {"value", shown}});
}

std::optional<engine::Json> AdNetworkService::option(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = options_.find(key);
    if (it == options_.end()) return std::nullopt;
    return it->second;
}

void AdNetworkService::initialize(std::function<void()> onComplete) {
    record("", "init", "");
    later(number("", AdKind::Banner, "init_delay", 0.5),
          [this, onComplete = std::move(onComplete)] {
              {
                  // Set before onComplete runs, so initialized() is already true inside it.
                  std::lock_guard lock(mutex_);
                  initialized_ = true;
              }
              record("", "initialized", "");
              if (onComplete) onComplete();
          });
}

bool AdNetworkService::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

int AdNetworkService::load(AdKind kind, const std::string& unit, AdListener listener,
                           std::optional<Params> extras) {
    int id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        ads_[id] = Ad{kind, unit, std::move(listener)};
    }
    // Called after the lock is released, because startLoad takes it again.
    startLoad(id, extras);
    return id;
}

// Shared by first loads, banner loads and refreshes. The id must be in ads_, or at() throws.
// Settings, revenue and the connection are read now and captured, so the delayed part only applies
// an outcome that is already decided.
void AdNetworkService::startLoad(int id, const std::optional<Params>& extras) {
    AdKind kind;
    std::string unit;
    bool fills;
    AdRevenue earned;
    {
        std::lock_guard lock(mutex_);
        Ad& ad = ads_.at(id);
        ad.state = State::Loading;
        // Each load may earn once more; hiding and showing a banner again within one load does
        // not.
        ad.paidForLoad = false;
        kind = ad.kind;
        unit = ad.unit;
        earned = revenue(ad);
        // The k-th request of a unit fills when it takes the filled count up a whole step.
        double fill = std::clamp(number(unit, kind, "fill", 1.0), 0.0, 1.0);
        std::uint64_t k = ++requests_[unit];
        // With fill 0.4 the products for k = 1 to 5 are 0.4, 0.8, 1.2, 1.6 and 2.0, so the third
        // and fifth requests fill. The 1e-9 keeps a product that rounding leaves just below a
        // whole number from missing its step, as 0.29 * 100 would. Fill 0 never steps and fill 1
        // steps every time.
        fills = std::floor(double(k) * fill + 1e-9) > std::floor(double(k - 1) * fill + 1e-9);
    }
    // Sampled at the request: losing or regaining the connection during the latency does not
    // change the result.
    bool online = world_.app().internetReachable();
    double refresh = number(unit, kind, "refresh_seconds", 30);
    record(kind, "load", unit, extras ? Params{{"extras", *extras}} : Params::object());
    later(number(unit, kind, "latency", 0.5), [this, id, fills, online, earned, refresh] {
        std::function<void(int)> loaded;
        std::function<void(const AdError&)> failed;
        std::function<void(const AdRevenue&)> paidListener;
        AdKind kind;
        std::string unit;
        bool paidNow = false;
        {
            std::lock_guard lock(mutex_);
            auto it = ads_.find(id);
            // The state check also stops a second load of the same slot from finishing twice: the
            // first callback to arrive takes it out of Loading.
            if (it == ads_.end() || it->second.state != State::Loading) return; // destroyed
            Ad& ad = it->second;
            ad.state = online && fills ? State::Ready : State::Failed;
            kind = ad.kind;
            unit = ad.unit;
            loaded = ad.listener.loaded;
            failed = ad.listener.failed;
            // A refreshing slot loads again after its time, from the main thread.
            if (ad.autoRefresh)
                threads_.afterOnMain(refresh, [this, id] {
                    bool alive;
                    {
                        std::lock_guard lock(mutex_);
                        alive = ads_.count(id) > 0;
                    }
                    if (alive) startLoad(id, std::nullopt);
                });
            // A banner shown before it loaded earns when it appears.
            if (ad.state == State::Ready && ad.banner && ad.visible) {
                ad.paidForLoad = paidNow = true;
                paidListener = ad.listener.paid;
            }
        }
        if (online && fills) {
            record(kind, "loaded", unit);
            if (loaded) loaded(id);
            if (paidNow) paid(kind, earned, paidListener);
            return;
        }
        AdError error = online ? AdError{3, "No fill."} : AdError{2, "Network error."};
        record(kind, "failed", unit, {{"error", error.Message}});
        if (failed) failed(error);
    });
}

bool AdNetworkService::isReady(int ad) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(ad);
    return it != ads_.end() && !it->second.banner && it->second.state == State::Ready;
}

std::optional<int> AdNetworkService::readyAdOf(const std::string& unit) const {
    std::lock_guard lock(mutex_);
    // Ids only grow and the map is ordered by id, so walking backwards meets the newest ad first.
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it)
        if (!it->second.banner && it->second.unit == unit && it->second.state == State::Ready)
            return it->first;
    return std::nullopt;
}

// Callers hold mutex_ while they pass an entry of ads_, so nothing in here may lock it.
AdRevenue AdNetworkService::revenue(const Ad& ad) const {
    AdRevenue r;
    r.Revenue = number(ad.unit, ad.kind, "revenue", 0.01);
    // Rounded, not truncated, so that a product just under a whole number does not lose a
    // millionth: 0.01 gives 10000.
    r.ValueMicros = std::llround(r.Revenue * 1e6);
    r.Precision = int(number(ad.unit, ad.kind, "precision", 1));
    r.CurrencyCode = text("currency", "USD");
    r.AdUnit = ad.unit;
    r.NetworkName = text("network_name", network_ == "max" ? "AppLovin" : "Google AdMob");
    r.WaterfallTestName = text("waterfall", "");
    return r;
}

void AdNetworkService::show(int id) {
    std::unique_lock lock(mutex_);
    auto it = ads_.find(id);
    if (it == ads_.end() || it->second.banner) return;
    Ad& ad = it->second;
    AdKind kind = ad.kind;
    std::string unit = ad.unit;
    // One full-screen ad at a time per network. A refused ad keeps its state, so one that was
    // Ready can still be shown later.
    if (ad.state != State::Ready || showing_) {
        auto showFailed = ad.listener.showFailed;
        lock.unlock();
        AdError error{showing_ ? 1 : 4,
                      showing_ ? "An ad is already showing." : "The ad is not ready to be shown."};
        record(kind, "show_failed", unit, {{"error", error.Message}});
        later(0, [showFailed, error] {
            if (showFailed) showFailed(error);
        });
        return;
    }
    double seconds = number(unit, kind, "show_seconds", 3);
    bool waitForClose = world_.system<engine::WorldSettings>().flag(
        {std::string_view(network_), "wait_for_close"}, false);
    ad.state = State::Showing;
    // A new ticket for each showing, so a close scheduled for an earlier showing cannot end this
    // one.
    ad.closeTicket = nextTicket_++;
    std::uint64_t ticket = ad.closeTicket;
    showing_ = id;
    showingUntil_ = world_.clock().real + seconds;
    AdListener listener = ad.listener;
    AdRevenue earned = revenue(ad);
    lock.unlock();
    record(kind, "show", unit);
    // Works on copies of the listener and the revenue, so these callbacks still come if the ad is
    // destroyed right after show.
    later(0, [this, listener, earned, kind] {
        if (listener.opened) listener.opened();
        if (listener.impression) listener.impression();
        paid(kind, earned, listener.paid);
    });
    if (!waitForClose) later(seconds, [this, id, ticket] { finishShowing(id, ticket); });
}

void AdNetworkService::closeShowing() {
    std::optional<int> id;
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        // Shown at 10 s for 3 s, an ad ignores a press at 12.9 and accepts one at 13; the 1e-9
        // absorbs rounding in the sum.
        if (showing_ && world_.clock().real + 1e-9 >= showingUntil_) {
            id = showing_;
            // at() relies on showing_ naming an entry of ads_, which holds because destroy clears
            // it when it erases that ad.
            ticket = ads_.at(*id).closeTicket;
        }
    }
    if (id) later(0, [this, id, ticket] { finishShowing(*id, ticket); });
}

void AdNetworkService::finishShowing(int id, std::uint64_t ticket) {
    AdListener listener;
    AdKind kind;
    std::string unit;
    {
        std::lock_guard lock(mutex_);
        auto it = ads_.find(id);
        if (it == ads_.end() || it->second.state != State::Showing ||
            it->second.closeTicket != ticket)
            return; // closed already (the button, then the timer)
        it->second.state = State::Closed;
        // Cleared before the listeners run, so a closed callback can show the next ad at once.
        showing_.reset();
        listener = it->second.listener;
        kind = it->second.kind;
        unit = it->second.unit;
    }
    if (kind == AdKind::Rewarded) {
        record(kind, "reward", unit);
        if (listener.reward) listener.reward();
    }
    record(kind, "closed", unit);
    if (listener.closed) listener.closed();
}

std::vector<AdNetworkService::VisibleBanner> AdNetworkService::visibleBanners() const {
    std::lock_guard lock(mutex_);
    std::vector<VisibleBanner> out;
    for (auto& [id, ad] : ads_)
        if (ad.banner && ad.visible && ad.state == State::Ready)
            out.push_back({ad.kind, ad.unit, ad.position});
    return out;
}

std::optional<ShowingAd> AdNetworkService::showing() const {
    std::lock_guard lock(mutex_);
    if (!showing_) return std::nullopt;
    const Ad& ad = ads_.at(*showing_);
    return ShowingAd{*showing_, ad.kind, ad.unit, showingUntil_};
}

// Callbacks still waiting for this ad's load or close find no entry and return quietly: no loaded,
// failed, reward or closed follows.
void AdNetworkService::destroy(int id) {
    std::unique_lock lock(mutex_);
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    if (showing_ == id) showing_.reset();
    AdKind kind = it->second.kind;
    std::string unit = it->second.unit;
    ads_.erase(it);
    lock.unlock();
    record(kind, "destroy", unit);
}

int AdNetworkService::createBanner(AdKind kind, const std::string& unit, int position,
                                   AdListener listener, bool visible) {
    int id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        Ad ad{kind, unit, std::move(listener)};
        ad.banner = true;
        ad.visible = visible;
        ad.position = position;
        ad.state = State::Closed; // not loading until asked
        ads_[id] = std::move(ad);
    }
    record(kind, "create", unit, {{"position", position}});
    return id;
}

void AdNetworkService::loadBanner(int banner, std::optional<Params> extras) {
    {
        std::lock_guard lock(mutex_);
        if (!ads_.count(banner)) return;
    }
    startLoad(banner, extras);
}

// Only sets the flag, which startLoad's callback reads when a load ends. It starts no load or
// timer itself, so the first refresh is timed from the end of a load that finishes after this
// call.
void AdNetworkService::startAutoRefresh(int banner) {
    std::unique_lock lock(mutex_);
    auto it = ads_.find(banner);
    if (it == ads_.end() || !it->second.banner) return;
    it->second.autoRefresh = true;
    AdKind kind = it->second.kind;
    std::string unit = it->second.unit;
    lock.unlock();
    record(kind, "auto_refresh", unit);
}

void AdNetworkService::showBanner(int banner) {
    std::function<void(const AdRevenue&)> listener;
    std::optional<AdRevenue> earned;
    AdKind kind;
    std::string unit;
    {
        std::lock_guard lock(mutex_);
        auto it = ads_.find(banner);
        if (it == ads_.end()) return;
        Ad& ad = it->second;
        ad.visible = true;
        kind = ad.kind;
        unit = ad.unit;
        // A slot that is not loaded yet earns nothing here; since it is now visible, startLoad's
        // callback pays when the load fills. paidForLoad keeps the two paths from both paying for
        // one load.
        if (ad.state == State::Ready && !ad.paidForLoad) {
            ad.paidForLoad = true;
            earned = revenue(ad);
            listener = ad.listener.paid;
        }
    }
    record(kind, "show", unit);
    if (earned)
        later(0, [this, listener, earned = *earned, kind] { paid(kind, earned, listener); });
}

void AdNetworkService::hideBanner(int banner) {
    std::unique_lock lock(mutex_);
    auto it = ads_.find(banner);
    if (it == ads_.end()) return;
    it->second.visible = false;
    AdKind kind = it->second.kind;
    std::string unit = it->second.unit;
    lock.unlock();
    record(kind, "hide", unit);
}

// A visible slot that is loading, even for a refresh, or whose load failed does not count as
// visible here, nor in visibleBanners.
bool AdNetworkService::bannerVisible(int banner) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(banner);
    return it != ads_.end() && it->second.visible && it->second.state == State::Ready;
}

void AdNetworkService::showMediationDebugger() {
    record("", "mediation_debugger", "");
}

// An id of four characters or fewer is traced as "..." alone, since its last four would be the
// whole id.
void AdNetworkService::addTestDevice(const std::string& id) {
    // Only the end of the id: it identifies a device.
    record("", "test_device", "",
           {{"device", id.size() > 4 ? "..." + id.substr(id.size() - 4) : std::string("...")}});
}

} // namespace sdk
