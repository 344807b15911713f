/*
 * Stands in for the platform calls the game makes through its activity, using the world settings
 * for answers and the Reporter for traces. Toasts live in a per-world list stamped with the real
 * clock, which show appends to and visibleToasts filters.
 */
#include "sdk/android/Activity.h"

#include "engine/scene/WorldSettings.h"
#include "sdk/core/Reporting.h"

#include <stdexcept>

namespace sdk {
namespace {
struct ToastScreen : engine::WorldSystem {
    explicit ToastScreen(engine::World&) {}
    std::vector<ShownToast> shown;
};
} // namespace

std::optional<Activity> currentActivity(engine::World& world) {
    if (!world.system<engine::WorldSettings>().flag({"android", "activity"}, true))
        return std::nullopt;
    return Activity(world);
}

void Activity::startActivity(const std::string& action) {
    world_->system<Reporter>().other("intent", {{"action", action}});
}

Toast Toast::makeText(const Activity& context, std::string text, int duration) {
    if (duration != LENGTH_SHORT && duration != LENGTH_LONG)
        throw std::invalid_argument("Toast.makeText: duration must be LENGTH_SHORT or LENGTH_LONG");
    return Toast(context.world(), std::move(text), duration);
}

void Toast::show() const {
    bool isLong = duration_ == LENGTH_LONG;
    double now = world_->clock().real;
    auto& shown = world_->system<ToastScreen>().shown;
    // Expired toasts are dropped here, when a new one arrives, so the list cannot grow without
    // bound. A short toast shown at 10.0 ends at 12.0 and already counts as gone at exactly 12.0,
    // matching the test in visibleToasts.
    std::erase_if(shown, [now](const ShownToast& t) { return t.until <= now; });
    shown.push_back({text_, isLong, now + (isLong ? kLongSeconds : kShortSeconds)});
    world_->system<Reporter>().toast(text_, isLong);
}

std::vector<ShownToast> visibleToasts(engine::World& world) {
    double now = world.clock().real;
    std::vector<ShownToast> out;
    // Looks the list up without creating it, so a world that has shown no toast yields an empty
    // result.
    if (auto* screen = world.findSystem<ToastScreen>())
        for (const ShownToast& t : screen->shown)
            if (t.until > now) out.push_back(t);
    return out;
}

std::optional<std::string> advertisingId(engine::World& world) {
    std::string id = world.system<engine::WorldSettings>().text({"advertising_id"}, "");
    if (id.empty()) return std::nullopt;
    return id;
}

} // namespace sdk
