#include "app/runner/Run.h"

#include "app/runner/Paths.h"
#include "app/runner/RunError.h"
#include "app/runner/ScenarioPlayer.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/WorldSettings.h"
#include "engine/trace/Trace.h"
#include "sdk/core/AnalyticsSink.h"

#include <charconv>
#include <limits>

namespace runner {

using namespace engine;

Run::Run(Options options, std::filesystem::path gameData, std::ostream& out, std::ostream& err,
         FrameDriver* driver)
    : options_(std::move(options)), gameData_(std::move(gameData)), out_(out), err_(err),
      trace_(world_.system<Trace>()), driver_(driver) {}

int Run::fail(const std::string& message, int status) {
    trace_.record("error", {{"text", message}});
    err_ << "hunt: " << message << "\n";
    return status;
}

int Run::execute() {
    int status;
    try {
        setUp();
        status = play();
    } catch (const RunError& e) {
        status = fail(e.what(), e.status());
    } catch (const SceneError& e) {
        status = fail(e.what(), kExitBadInput);
    } catch (const std::exception& e) {
        status = fail("the game failed in frame " + std::to_string(world_.clock().frame) + ": " +
                          e.what(),
                      kExitFailed);
    }
    if (world_.hasPrefs() && !world_.prefs().flush())
        status = fail("the preferences store could not be written", kExitFailed);
    wiring_.reset();
    return status;
}

void Run::setUp() {
    openTrace();
    if (options_.script) {
        try {
            scenario_ = readScenario(readTextFile(*options_.script), options_.script->string());
        } catch (const SceneError& e) {
            throw RunError(e.what());
        }
    }
    trace_.setRetain(scenario_.has_value()); // only conditions read the kept records
    if (!options_.headless && !driver_) log::info("no window in this build: running headless");
    applySettings();
    std::uint64_t seed =
        options_.seed.value_or(scenario_ && scenario_->seed ? *scenario_->seed : 1);
    world_.random().reseed(seed);
    openPrefs();
    // Headless runs never hand links to the desktop; the trace records them.
    world_.app().linkOpener = [](const std::string&) {};
    wiring_.emplace(world_, trace_);
    Scenes& scenes = world_.system<Scenes>();
    scenes.setDataRoot(gameData_);
    scenes.onLoadFailed([this](const SceneError& e) {
        if (loadFailure_.empty()) loadFailure_ = e.what();
    });
    if (driver_) driver_->begin(world_);
    loadStartScene();
}

void Run::openTrace() {
    if (!options_.trace) return;
    if (*options_.trace == "-") {
        log::setStderr(false); // the trace carries the log
        trace_.setOutput(&out_);
        return;
    }
    traceFile_.open(*options_.trace, std::ios::out | std::ios::trunc);
    if (!traceFile_) throw RunError(*options_.trace + ": cannot write the trace there");
    trace_.setOutput(&traceFile_);
}

void Run::applySettings() {
    auto& settings = world_.system<WorldSettings>();
    std::error_code ec;
    std::filesystem::path defaults = gameData_ / "world.json";
    if (std::filesystem::exists(defaults, ec)) settings.overlayFile(defaults);
    if (scenario_ && scenario_->world)
        settings.overlay(*scenario_->world, options_.script->string() + ": world");
    if (options_.world) settings.overlayFile(*options_.world);
    // A player closes full-screen ads with their close button; scripted runs let them close
    // by themselves.
    if (driver_ && !scenario_)
        settings.overlay(
            {{"admob", {{"wait_for_close", true}}}, {"max", {{"wait_for_close", true}}}}, "window");
}

void Run::openPrefs() {
    std::filesystem::path dir = options_.dataDir ? *options_.dataDir : defaultDataDir();
    std::string error;
    std::shared_ptr<PreferenceStore> store = PreferenceStore::open(dir / "prefs.sqlite", &error);
    if (!store) throw RunError((dir / "prefs.sqlite").string() + ": " + error);
    world_.setPrefs(std::move(store));
    // What the analytics and ad stand-ins report is kept beside the store, for the user to query.
    world_.system<sdk::AnalyticsSink>().open(dir / "analytics.sqlite");
}

void Run::loadStartScene() {
    std::string scene =
        options_.scene.value_or(scenario_ && scenario_->scene ? *scenario_->scene : "0");
    int index = 0;
    auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    Scenes& scenes = world_.system<Scenes>();
    if (ec == std::errc() && end == scene.data() + scene.size())
        scenes.load(index);
    else
        scenes.load(scene);
}

void Run::frame() {
    if (world_.app().quitRequested()) throw Ended{};
    if (world_.clock().real >= limit_ - kClockEpsilon) throw LimitReached{};
    world_.step(driver_ ? driver_->beginFrame() : options_.dt);
    if (!loadFailure_.empty()) throw RunError(loadFailure_);
    if (driver_ && !driver_->endFrame()) throw Ended{};
}

int Run::play() {
    bool hasScenario = scenario_.has_value();
    limit_ = options_.seconds.value_or(
        hasScenario || driver_ ? std::numeric_limits<double>::infinity() : kDefaultSeconds);
    ScenarioPlayer player(world_, [this] { frame(); });
    bool scenarioDone = !hasScenario;
    try {
        if (hasScenario) {
            player.play(scenario_->steps);
            scenarioDone = true;
            if (!options_.seconds) return player.failed() ? kExitFailed : kExitOk;
        }
        while (true)
            frame();
    } catch (const Ended&) {
    } catch (const LimitReached&) {
        if (!scenarioDone)
            return fail("the run reached --seconds " + std::to_string(limit_) +
                            " before the scenario ended",
                        kExitFailed);
    }
    return player.failed() ? kExitFailed : kExitOk;
}

} // namespace runner
