/*
 * Hangs callbacks on the log, the scenes, the application and the preferences, each of which turns
 * an event into one trace record. The callbacks hold the trace by reference, and the destructor
 * takes them off again through the world. Both world and trace must therefore outlive the wiring.
 */
#include "app/runner/TraceWiring.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "engine/trace/Trace.h"

namespace runner {

using namespace engine;

TraceWiring::TraceWiring(World& world, Trace& trace) : world_(world) {
    logSink_ = log::addSink([&trace](LogLevel level, std::string_view text) {
        trace.record("log", {{"level", log::levelName(level)}, {"text", text}});
    });
    sceneListener_ = world.system<Scenes>().onActiveSceneChanged([&trace](const SceneInfo& s) {
        trace.record("scene", {{"name", s.name}, {"index", s.buildIndex}});
    });
    Application& app = world.app();
    app.onLinkOpened = [&trace](const std::string& url) { trace.record("link", {{"url", url}}); };
    app.onQuit = [&world, &trace] {
        // Quitting is recorded before the flush, so the flush observer's record follows it in the
        // trace.
        trace.record("quit");
        if (world.hasPrefs()) world.prefs().flush();
    };
    if (world.hasPrefs()) {
        world.prefs().setWriteObserver([&trace](std::string_view key, const PreferenceValue& v) {
            Json value = std::holds_alternative<std::int32_t>(v) ? Json(std::get<std::int32_t>(v))
                                                                 : Json(std::get<std::string>(v));
            trace.record("prefs", {{"key", key}, {"value", value}});
        });
        world.prefs().setFlushObserver([&trace](std::size_t keys) {
            trace.record("flush", {{"keys", keys}});
        });
    }
}

TraceWiring::~TraceWiring() {
    log::removeSink(logSink_);
    world_.system<Scenes>().removeListener(sceneListener_);
    // These are cleared, not put back to earlier handlers, so a world can have just one wiring at
    // a time.
    world_.app().onLinkOpened = nullptr;
    world_.app().onQuit = nullptr;
    if (world_.hasPrefs()) {
        world_.prefs().setWriteObserver(nullptr);
        world_.prefs().setFlushObserver(nullptr);
    }
}

} // namespace runner
