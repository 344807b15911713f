#pragma once
// The one way from another thread into game state. Any thread hands over a no-argument action;
// the main thread runs the queued actions once per frame, after every late update, in the order
// they were queued. The queue's lock is the only lock of the ad layer; the draining thread may
// take it again, so an action may queue further actions, which run in the same drain.
//
//   ThreadDispatcher::Enqueue([adapter] { adapter->HandleInitCompleteAction(); });
#include "engine/core/World.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace game {

class ThreadDispatcher : public engine::Behaviour {
public:
    using Action = std::function<void()>;
    static constexpr const char* kObjectName = "Thread Dispatcher";

    // Any thread. An empty action is accepted and skipped when its turn comes.
    static void Enqueue(Action action);
    // Main thread: makes the persistent "Thread Dispatcher" object unless one is live.
    static void Initialize();
    // Runs every queued action (the frame loop calls it after late update).
    static void Drain();
    static bool isInitialized() { return isInitialized_; }
    static bool queueEmpty() { return adEventsQueueEmpty.load(std::memory_order_acquire); }

    void awake() override;
    void onDisable() override;

private:
    static void report(const char* message);

    static std::recursive_mutex lock_;
    static std::deque<Action> adEventsQueue;
    static std::atomic<bool> adEventsQueueEmpty;
    static bool isInitialized_;
};

} // namespace game
