// libFuzzer entry for the files the game reads from outside: scene files, template files,
// world settings, scenarios, the ad settings text handed to ParseData, Remote Config values,
// model descriptions and the mesh cache's files.
// Each input is tried as every one of them; a fault is fine as long as it is reported as such
// (SceneError, RunError, FieldError, a refused cache file), never a crash, a leak or a hang. Built
// and run by scripts/fuzz, with the behaviours of tests/engine/scene/Probes.cpp so that fields of
// every kind, references, templates and validate checks are reached.
#include "app/runner/RunError.h"
#include "app/runner/Scenario.h"
#include "engine/core/Log.h"
#include "engine/graphics/ModelMesher.h"
#include "engine/graphics/ModelSurface.h"
#include "engine/graphics/SurfaceMesher.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/WorldSettings.h"
#include "game/ads/AdsRemoteSettings.h"
#include "game/ads/FetchAdsRemoteSettings.h"
#include "game/ads/FirebaseRemoteConfig.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace {

std::filesystem::path fixtures() {
    const char* dir = std::getenv("HUNT_SOURCE_DIR");
    return std::filesystem::path(dir ? dir : ".") / "tests/engine/scene/data";
}

void asScene(engine::World& world, std::string_view text) {
    try {
        world.system<engine::Scenes>().loadJson(text, "fuzz");
        world.step(1.0 / 60);
    } catch (const engine::SceneError&) {
    }
}

void asTemplate(engine::World& world, std::string_view text) {
    try {
        engine::SceneBuilder builder(world, world.system<engine::Scenes>(), "fuzz",
                                     engine::SceneBuilder::Shape::Template,
                                     engine::World::kTemplateScene);
        builder.parse(text);
        builder.createObjects();
        builder.readFields();
    } catch (const engine::SceneError&) {
    }
    world.step(1.0 / 60); // failed templates go at the end of the frame
}

void asSettings(engine::World& world, std::string_view text) {
    try {
        world.system<engine::WorldSettings>().overlay(engine::parseJson(text, "fuzz"), "fuzz");
    } catch (const engine::SceneError&) {
    }
}

void asScenario(std::string_view text) {
    try {
        runner::readScenario(text, "fuzz");
    } catch (const runner::RunError&) {
    }
}

// A received ad settings text: whatever it holds, the stored copy ends up as the received text
// (readable), the record's own JSON (unreadable) or unchanged (too short to carry anything).
void asRemoteSettings(engine::World& world, std::string_view text) {
    game::AdsRemoteSettings& record = game::AdsRemoteSettings::Instance();
    std::string before = world.prefs().getString("AdsSettings_Key");
    world.create("Remote").add<game::FetchAdsRemoteSettings>().ParseData(std::string(text));
    const std::string& stored = world.prefs().getString("AdsSettings_Key");
    bool kept = text.size() < 3 ? stored == before : stored == text || stored == record.ToJson();
    if (!kept) std::abort();
}

// Remote Config values of any shape: fetched, activated and read as the seven switches.
void asRemoteConfigValues(engine::World& world, std::string_view text) {
    engine::Json values = engine::Json::parse(text, nullptr, false);
    if (values.is_discarded()) return;
    try {
        world.system<engine::WorldSettings>().overlay(
            {{"remote_config", {{"latency", 0}, {"values", values}}}}, "fuzz");
    } catch (const engine::SceneError&) {
        return; // values that are not an object are refused with the settings
    }
    world.create("Config").add<game::FirebaseRemoteConfig>();
    world.step(1.0 / 60);
    world.step(1.0 / 60);
    game::FirebaseRemoteConfig::ResetSwitches();
}

// A model description: refused by name, or one whose surface and grid can be worked out.
void asModel(std::string_view text) {
    engine::Json json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded()) return;
    try {
        engine::ModelDescription d = engine::parseModelDescription(json, "fuzz", "fuzz.json");
        engine::ModelSurface surface(d);
        if (!(engine::cellSizeFor(d, surface) > 0)) std::abort();
    } catch (const engine::FieldError&) {
    }
}

// The bytes as the cache file of a small model: read back only when every mesh in it fits.
void asMeshCacheFile(std::string_view bytes) {
    static const engine::ModelDescription ball = engine::parseModelDescription(
        engine::Json::parse(R"({"bones": [{"name": "Root", "head": [0, 0, 0]}],
                                "parts": [{"at": [0, 0, 0], "radii": [0.5, 0.4, 0.3]}]})"),
        "Ball", "Ball.json");
    // One file for the run, removed when the fuzzer exits.
    static const struct TempFile {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("hunt-fuzz-" + std::to_string(getpid()) + ".mesh");
        ~TempFile() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    } temp;
    const std::filesystem::path& file = temp.path;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
    engine::MeshedModel model;
    if (engine::ModelMeshCache::read(file, ball, model) == engine::ModelMeshCache::Reading::Read)
        for (const engine::ModelMesh& mesh : model.lods)
            for (std::uint32_t i : mesh.indices)
                if (i >= mesh.vertices.size()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::log::setStderr(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::World world;
    world.setPrefs(engine::PreferenceStore::inMemory());
    world.system<engine::Scenes>().setDataRoot(fixtures());
    asScene(world, text);
    asTemplate(world, text);
    asSettings(world, text);
    asScenario(text);
    asRemoteSettings(world, text);
    asRemoteConfigValues(world, text);
    asModel(text);
    asMeshCacheFile(text);
    return 0;
}
