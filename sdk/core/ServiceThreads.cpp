/*
 * Callbacks wait in due_ with a moment and a serial number. Once per frame pump takes the due ones
 * out, earliest first, and runs each to its end before the next, on its service's Worker or on the
 * calling thread. mutex_ guards the queue, the cached clock and the worker map; pump releases it
 * before running a callback, so the callback may schedule more.
 */
#include "sdk/core/ServiceThreads.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace sdk {

// One thread that runs one job at a time for whoever hands it over, and says when it is done.
class ServiceThreads::Worker {
public:
    Worker() : thread_([this] { loop(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    // The job is borrowed, not copied: the caller blocks until loop() clears job_, so the
    // reference stays valid while it runs. There is a single slot, so one caller at a time.
    void run(std::function<void()>& job) {
        std::unique_lock lock(mutex_);
        job_ = &job;
        wake_.notify_one();
        done_.wait(lock, [this] { return job_ == nullptr; });
    }

private:
    void loop() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || job_; });
            // A job already handed over still runs when stopping_ is set.
            if (!job_) return;
            std::function<void()>* job = job_;
            lock.unlock();
            try {
                (*job)();
            } catch (const std::exception& e) {
                // A service's own fault must not take the process down with it.
                engine::log::error(std::string("service callback failed: ") + e.what());
            } catch (...) {
                engine::log::error("service callback failed");
            }
            lock.lock();
            job_ = nullptr;
            done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::function<void()>* job_ = nullptr;
    bool stopping_ = false;
    // Declared last, because the thread starts in the constructor and uses the members above.
    std::thread thread_;
};

ServiceThreads::ServiceThreads(engine::World& world) : world_(world) {
    now_ = world.clock().real;
    world.onPhase(engine::FramePhase::Animate, [this] { pump(); });
}

// Defaulted here, where Worker is complete. workers_ is declared last, so it is destroyed first
// and joins its threads while the mutex and the queue still exist.
ServiceThreads::~ServiceThreads() = default;

ServiceThreads::Worker& ServiceThreads::worker(std::string_view service) {
    std::lock_guard lock(mutex_);
    auto it = workers_.find(service);
    if (it == workers_.end())
        it = workers_.emplace(std::string(service), std::make_unique<Worker>()).first;
    return *it->second;
}

void ServiceThreads::after(std::string_view service, double delay, std::function<void()> callback) {
    schedule(&worker(service), delay, std::move(callback));
}

void ServiceThreads::afterOnMain(double delay, std::function<void()> callback) {
    schedule(nullptr, delay, std::move(callback));
}

void ServiceThreads::schedule(Worker* worker, double delay, std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    // Counts from the clock of the last hand-over: now_ 2.0 and delay 0.5 give 2.5. A negative
    // delay counts as 0.
    due_.push_back({now_ + std::max(0.0, delay), order_++, worker, std::move(callback)});
}

double ServiceThreads::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

std::size_t ServiceThreads::pending() const {
    std::lock_guard lock(mutex_);
    return due_.size();
}

void ServiceThreads::pump() {
    // Callbacks may schedule more; those already due run in this same hand-over, up to a
    // bound, so that a service that keeps rescheduling itself at once cannot hold the frame.
    for (std::size_t handed = 0;; ++handed) {
        Due next;
        {
            std::lock_guard lock(mutex_);
            now_ = world_.clock().real;
            auto first = std::min_element(due_.begin(), due_.end(), [](auto& a, auto& b) {
                return a.at != b.at ? a.at < b.at : a.order < b.order;
            });
            // The tolerance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
            // still reaches a callback due at 1.0.
            if (first == due_.end() || first->at > now_ + 1e-9) return;
            // Tested only once another due callback is found, so exactly 1000 give no warning and
            // a 1001st does.
            if (handed == kMaxPerFrame) {
                if (!warnedFull_)
                    engine::log::warning("service callbacks: more than " +
                                         std::to_string(kMaxPerFrame) +
                                         " due in one frame; the rest wait for the next");
                warnedFull_ = true;
                return;
            }
            // Taken out before it runs, because the callback may grow due_ and invalidate the
            // iterator.
            next = std::move(*first);
            due_.erase(first);
        }
        if (next.worker)
            next.worker->run(next.callback);
        else
            next.callback();
    }
}

} // namespace sdk
