#pragma once
// The host activity as the engine's bridge to Android's Java classes would give it, with the
// few platform classes the game reaches through it: toasts, intents and the advertising-id
// client. There is an activity unless the world settings say "android": {"activity": false}
// (a build running outside a device). Main thread.
#include "engine/core/World.h"

#include <optional>
#include <string>
#include <vector>

namespace sdk {

class Activity {
public:
    explicit Activity(engine::World& world) : world_(&world) {}
    engine::World& world() const { return *world_; }
    // Starts an intent: recorded in the trace as {"kind": "intent", "action": ...}.
    void startActivity(const std::string& action);

private:
    engine::World* world_;
};

// The engine's current activity, or none.
std::optional<Activity> currentActivity(engine::World& world);

// android.widget.Toast: a text floating over the game for a short (2 s) or long (3.5 s) time.
class Toast {
public:
    static constexpr int LENGTH_SHORT = 0;
    static constexpr int LENGTH_LONG = 1;
    static constexpr double kShortSeconds = 2.0;
    static constexpr double kLongSeconds = 3.5;

    // Throws std::invalid_argument for a duration that is neither constant, as the platform does.
    static Toast makeText(const Activity& context, std::string text, int duration);
    void show() const;

private:
    Toast(engine::World& world, std::string text, int duration)
        : world_(&world), text_(std::move(text)), duration_(duration) {}
    engine::World* world_;
    std::string text_;
    int duration_;
};

// The toasts on screen now, oldest first (the window draws them).
struct ShownToast {
    std::string text;
    bool isLong;
    double until; // real clock
};
std::vector<ShownToast> visibleToasts(engine::World& world);

// The Wi-Fi network picker of android.net.wifi.WifiManager.
inline constexpr const char* kActionPickWifiNetwork = "android.net.wifi.PICK_WIFI_NETWORK";

// Google Play services' advertising-identifier client: the id of the world settings'
// "advertising_id", none when it is empty or absent.
std::optional<std::string> advertisingId(engine::World& world);

} // namespace sdk
