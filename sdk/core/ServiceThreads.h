#pragma once
// The outside services' own threads. A service schedules a callback for a moment of the real
// clock; once per frame (before the game's main-thread queue drains) the main thread hands every
// due callback, in the order of their moments, to the thread of its service and waits until it
// has run. Callbacks therefore never run on the main thread, yet a run repeats exactly: a
// callback due at T reaches the game before the drain of the first frame at or after T.
//
//   threads.after("admob", 0.5, [=] { listener.onLoaded(ad); });   // on the "admob" thread
//   threads.afterOnMain(0.2, [=] { continuation(task); });          // main-thread continuation
#include "engine/core/World.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sdk {

class ServiceThreads : public engine::WorldSystem {
public:
    // The most callbacks one frame's hand-over delivers; later ones wait for the next frame.
    static constexpr std::size_t kMaxPerFrame = 1000;

    explicit ServiceThreads(engine::World& world);
    ~ServiceThreads() override;

    // Runs `callback` on the thread of `service` once `delay` seconds of real time have passed
    // (at the earliest in the current frame's hand-over). Any thread may schedule.
    void after(std::string_view service, double delay, std::function<void()> callback);
    // The same, run by the main thread itself (continuations the service delivers there).
    void afterOnMain(double delay, std::function<void()> callback);
    // Hands over every due callback; the world calls it once per frame.
    void pump();
    // How many callbacks wait for their moment.
    std::size_t pending() const;
    // The real clock as of the last hand-over: what a service thread may take for "now".
    double now() const;

private:
    class Worker;
    struct Due {
        double at;
        std::uint64_t order;
        Worker* worker; // null: the main thread
        std::function<void()> callback;
    };
    void schedule(Worker* worker, double delay, std::function<void()> callback);
    Worker& worker(std::string_view service);

    engine::World& world_;
    mutable std::mutex mutex_;
    double now_ = 0; // the real clock as the main thread last saw it
    std::uint64_t order_ = 0;
    std::vector<Due> due_;
    bool warnedFull_ = false;
    std::map<std::string, std::unique_ptr<Worker>, std::less<>> workers_;
};

} // namespace sdk
