#pragma once
// Keeps the routines that are waiting and resumes those that are due. Waits on a clock sit in a
// heap ordered by due time, so a frame in which nothing is due costs two comparisons whatever
// the number of waiting routines.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <queue>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class OperationInfo;
struct Clock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    std::uint32_t start(Behaviour& owner, Routine routine, std::uint64_t& serialOut);
    void stop(std::uint32_t task, std::uint64_t serial);
    void stopOwned(Behaviour& owner);
    bool running(std::uint32_t task, std::uint64_t serial) const;

    void invokeLater(Behaviour& owner, const OperationInfo& op, double seconds);
    void cancelInvokes(const Behaviour& owner);

    // Frame steps: resume routines whose clock wait, next-frame wait or condition is due, run due
    // delayed calls; then, separately, routines waiting for the end of the frame.
    void resumeDue();
    void resumeEndOfFrame();

    std::size_t waitingCount() const;

    // Used by the awaiters.
    void suspend(std::uint32_t task, detail::WaitAwaiter& wait);
    void finished(std::uint32_t task);
    std::uint32_t adoptChild(std::uint32_t parentTask, Routine::Handle child);

private:
    struct Task {
        Routine::Handle handle;
        Behaviour* owner = nullptr;
        std::uint64_t serial = 0;
        bool running = false;    // inside resume right now
        bool finished = false;   // reached its end, frame not yet freed
        bool stopped = false;    // asked to stop while running
        std::uint32_t child = 0; // the routine this one awaits
        std::uint64_t childSerial = 0;
        std::uint32_t parent = 0; // the routine awaiting this one
        std::uint64_t parentSerial = 0;
    };
    struct Timed {
        double due;
        std::uint64_t order;
        std::uint32_t task;
        std::uint64_t serial;
        std::uint64_t frame; // frame in which the wait began: never resumed in the same frame
        bool operator>(const Timed& o) const {
            return due != o.due ? due > o.due : order > o.order;
        }
    };
    struct Pending {
        std::uint32_t task;
        std::uint64_t serial;
        std::uint64_t frame;
        std::function<bool()> condition;
    };
    struct Invoke {
        double due;
        std::uint64_t order;
        Ref<Component> target;
        const OperationInfo* op;
        bool operator>(const Invoke& o) const {
            return due != o.due ? due > o.due : order > o.order;
        }
    };
    using TimedHeap = std::priority_queue<Timed, std::vector<Timed>, std::greater<>>;

    std::uint32_t allocate(Behaviour& owner, Routine::Handle h);
    bool alive(std::uint32_t task, std::uint64_t serial) const;
    void resume(std::uint32_t task, std::uint64_t serial);
    void release(std::uint32_t task);
    void drainHeap(TimedHeap& heap, double now);
    void resumePending(std::vector<Pending>& list, bool checkFrame);

    const Clock& clock_;
    std::vector<Task> tasks_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> reap_; // finished routines whose frames can be freed
    // Routines executing inside the resume calls on the stack, innermost last.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> active_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t order_ = 0;
    TimedHeap game_, real_;
    std::vector<Pending> nextFrame_, endOfFrame_, conditions_;
    std::priority_queue<Invoke, std::vector<Invoke>, std::greater<>> invokes_;
};

} // namespace engine
