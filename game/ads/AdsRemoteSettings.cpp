/*
 * Builds the ad settings in layers: the defaults of the class, then the data file, then the JSON
 * copy in the preferences. The running world owns the one record, made when Instance is first
 * called. Received text is stored first and then read back through Load, so it passes the same
 * parser as a copy found at the next launch; text that parser refuses is overwritten with the
 * values in force.
 */
#include "game/ads/AdsRemoteSettings.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/Scenes.h"
#include "game/frontend/PrefKeys.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace game {
namespace {

engine::World& runningWorld() {
    engine::World* world = engine::World::current();
    if (!world) throw std::logic_error("AdsRemoteSettings used with no world running");
    return *world;
}

// One record per run: a run is one world.
struct SharedRecord : engine::WorldSystem {
    explicit SharedRecord(engine::World& world) {
        std::filesystem::path file =
            world.system<engine::Scenes>().dataRoot() / "resources" / "RemoteSettings.json";
        std::error_code ec;
        // A missing file is not an error: the class defaults stand. An unreadable one is logged
        // and start-up goes on.
        if (std::filesystem::exists(file, ec)) {
            try {
                if (!record.FromJsonOverwrite(engine::readTextFile(file)))
                    engine::log::game::error(file.string() + ": not a RemoteSettings record");
            } catch (const std::exception& e) {
                engine::log::game::error(e.what());
            }
        }
        // Last, so that the stored copy wins over the file. Load must not call Instance, which
        // would ask for this record while it is still being built.
        record.Load();
    }
    AdsRemoteSettings record;
};

} // namespace

AdsRemoteSettings& AdsRemoteSettings::Instance() {
    return runningWorld().system<SharedRecord>().record;
}

std::string AdsRemoteSettings::ToJson() const {
    nlohmann::ordered_json json;
    json["ShowInternetPopup"] = ShowInternetPopup;
    json["ShowMediationOn2GB"] = ShowMediationOn2GB;
    json["NextInterstitialDelay"] = NextInterstitialDelay;
    return json.dump();
}

bool AdsRemoteSettings::FromJsonOverwrite(std::string_view text) {
    engine::Json json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return false;
    // Fields are read into a copy that is committed only at the end, so one bad value leaves the
    // whole record unchanged. Absent keys keep their present values.
    AdsRemoteSettings read = *this;
    for (auto& [key, value] : json.items()) {
        if (key == "ShowInternetPopup" || key == "ShowMediationOn2GB") {
            if (!value.is_boolean()) return false;
            (key == "ShowInternetPopup" ? read.ShowInternetPopup : read.ShowMediationOn2GB) =
                value.get<bool>();
        } else if (key == "NextInterstitialDelay") {
            if (!value.is_number()) return false;
            double delay = value.get<double>();
            // Only whole numbers that fit 32 bits pass: 30 and 30.0 are accepted, 30.5 is refused.
            // The range test must come before the cast, which is undefined for values outside it.
            if (delay != std::floor(delay) || delay < std::numeric_limits<std::int32_t>::min() ||
                delay > std::numeric_limits<std::int32_t>::max())
                return false;
            read.NextInterstitialDelay = std::int32_t(delay);
        }
        // Other keys are not fields of the record and are ignored.
    }
    *this = read;
    return true;
}

void AdsRemoteSettings::Load() {
    engine::PreferenceStore& prefs = runningWorld().prefs();
    bool stored = prefs.hasKey(prefkeys::kAdsSettings_Key);
    if (!stored || !FromJsonOverwrite(prefs.getString(prefkeys::kAdsSettings_Key))) {
        // Nothing stored, or a copy that cannot be read: the current values take its place.
        prefs.setString(prefkeys::kAdsSettings_Key, ToJson());
        prefs.flush();
    }
    engine::log::game::info("Loaded RemoteSettings: \n\n" +
                            prefs.getString(prefkeys::kAdsSettings_Key));
}

void AdsRemoteSettings::Save(std::string_view json) {
    engine::log::game::info("Saved RemoteSettings: \n\n" + std::string(json));
    engine::PreferenceStore& prefs = runningWorld().prefs();
    prefs.setString(prefkeys::kAdsSettings_Key, json);
    prefs.flush();
    Load();
}

} // namespace game
