/*
 * Carries work from other threads to the main thread through one locked queue. Enqueue appends
 * under the lock and then clears the empty flag; the callback registered by awake calls Drain,
 * which reads that flag first, so an idle frame does not touch the lock. Without a live, enabled
 * object from Initialize, queued actions wait until something else calls Drain. The queue, flag
 * and lock are static, so they outlive that object.
 */
#include "game/ads/ThreadDispatcher.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/ads/AdConstants.h"
#include "sdk/ads/AppStateNotifier.h"
#include "sdk/analytics/SecondaryAnalytics.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace game {

std::recursive_mutex ThreadDispatcher::lock_;
std::deque<ThreadDispatcher::Action> ThreadDispatcher::adEventsQueue;
std::atomic<bool> ThreadDispatcher::adEventsQueueEmpty{true};
bool ThreadDispatcher::isInitialized_ = false;

void ThreadDispatcher::Enqueue(Action action) {
    std::lock_guard guard(lock_);
    adEventsQueue.push_back(std::move(action));
    adEventsQueueEmpty.store(false, std::memory_order_seq_cst);
}

void ThreadDispatcher::Initialize() {
    if (isInitialized_) return;
    engine::World* world = engine::World::current();
    // Without a current world the flag stays false, so a later call can still create the object.
    if (!world) return;
    isInitialized_ = true;
    engine::SceneObject& object = world->create(kObjectName);
    world->markPersistent(object);
    object.add<ThreadDispatcher>();
}

void ThreadDispatcher::awake() {
    // One drain per frame, after every late update; none while the application is in the
    // background, when the queue simply waits.
    auto& appState = sdk::AppStateNotifier::of(world());
    world().onPhase(engine::FramePhase::AfterLateUpdate,
                    [self = engine::Ref<ThreadDispatcher>(this), &appState] {
                        if (self && self->isActiveAndEnabled() &&
                            appState.state() == sdk::AppState::Foreground)
                            Drain();
                    });
}

void ThreadDispatcher::onDisable() {
    // Lets the next Initialize create a new object; this one's callback does not drain while it is
    // disabled.
    isInitialized_ = false;
}

void ThreadDispatcher::Drain() {
    // A stale "empty" only delays an action by a frame: the producer clears it under the lock
    // after appending.
    if (adEventsQueueEmpty.load(std::memory_order_acquire)) return;
    // Held while the actions run, so an Enqueue on another thread waits until the drain ends.
    std::lock_guard guard(lock_);
    while (!adEventsQueue.empty()) {
        Action action = std::move(adEventsQueue.front());
        // Removed before it runs, so an action that throws is reported once and not run again.
        adEventsQueue.pop_front();
        if (action) {
            try {
                action();
            } catch (const std::exception& e) {
                report(e.what());
            } catch (...) {
                report("unknown exception");
            }
        }
        adEventsQueueEmpty.store(true, std::memory_order_seq_cst);
    }
}

void ThreadDispatcher::report(const char* message) {
    // C++ exceptions carry no stack trace; the thrown type stands in for it.
    std::string trace = "unknown type";
    // Yields a type only while an exception is being handled, so report must be called from inside
    // a catch block. A thrown int has the type name "i", which demangles to "int".
    if (std::type_info* type = abi::__cxa_current_exception_type()) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> readable(
            abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
        trace = status == 0 && readable ? readable.get() : type->name();
    }
    if (AdConstants::IsDebugBuild()) {
        engine::log::game::error(std::string(message) + "\n  thrown as " + trace);
        return;
    }
    if (engine::World* world = engine::World::current())
        sdk::SecondaryAnalytics::of(*world).AddErrorEvent(
            sdk::SecondaryAnalytics::Severity::Exception, std::string("Dispatcher : ") + message,
            trace);
}

static const bool threadDispatcherRegistered =
    engine::reflect<ThreadDispatcher>("ThreadDispatcher").done();

} // namespace game
