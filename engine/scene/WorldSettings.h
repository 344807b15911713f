#pragma once
// The world settings: how the simulated machine and the outside services behave in this run
// (network reachability, memory, language, development build, advertising id, and the
// sections the service stand-ins read: "admob", "max", "consent", "remote_config",
// "firebase", "android"). data/world.json gives the defaults; the runner's --world file and a
// scenario's
// {"world": ...} step overlay them (objects merge member by member, null removes a member).
// The machine's part goes to World::app() on every change; "clock" fixes its wall clock.
// Main thread only.
#include "engine/core/World.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class WorldSettings : public WorldSystem {
public:
    explicit WorldSettings(World& world);

    // Merges `patch` into the settings. A member of the wrong kind throws SceneError naming
    // `source` and the member, and changes nothing.
    void overlay(const Json& patch, const std::string& source = "world settings");
    void overlayFile(const std::filesystem::path& file);

    const Json& json() const { return settings_; }
    // The value under a chain of member names ({"admob", "fill", "Interstitial"}); null when
    // absent.
    const Json* find(std::initializer_list<std::string_view> keys) const;
    // The value when present and of the asked kind, else `fallback` (a wrong kind is logged).
    bool flag(std::initializer_list<std::string_view> keys, bool fallback) const;
    double number(std::initializer_list<std::string_view> keys, double fallback) const;
    std::string text(std::initializer_list<std::string_view> keys, std::string fallback) const;

    // Called after every overlay with the patch that was applied.
    int onChange(std::function<void(const Json& patch)> listener);
    void removeListener(int id);

private:
    void applyToApp();

    World& world_;
    Json settings_ = Json::object();
    int nextListener_ = 1;
    std::vector<std::pair<int, std::function<void(const Json&)>>> listeners_;
};

} // namespace engine
