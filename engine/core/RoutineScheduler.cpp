/*
 * Runs coroutines as tasks in a table of reusable slots, each named by its index plus a serial
 * that is never handed out twice. A started routine runs at once up to its first wait, which files
 * an entry in a heap or list; the frame steps later take the entries that are due and pass them to
 * resume. Stopping a routine leaves its entries queued, and the serial check discards them when
 * they come up. A frame that ends or is stopped while it runs is freed only after control has come
 * back to resume.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <algorithm>

namespace engine {

// --- the coroutine side ---

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    // The scheduler only notes the end here; this frame is freed later by resume. With no parent
    // waiting, the no-op handle hands control back to whoever called resume.
    promise_type& p = h.promise();
    std::coroutine_handle<> next = p.continuation ? p.continuation : std::noop_coroutine();
    p.scheduler->finished(p.task);
    return next;
}

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the game goes on.
    try {
        // Rethrowing is how the handler gets at the exception's type. Nothing leaves this
        // function, so the routine goes on to its final suspend and a waiting parent continues as
        // after a normal end.
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("routine failed: ") + e.what());
    } catch (...) {
        log::error("routine failed");
    }
}

// Ownership of the child's frame moves from the Routine object to the scheduler, so the Routine's
// destructor finds a null handle. Returning the child's handle runs it at once, inside the resume
// call that is running the parent.
std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    Handle child = release();
    auto& pp = parent.promise();
    pp.scheduler->adoptChild(pp.task, child);
    child.promise().continuation = parent;
    return child;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    h.promise().scheduler->suspend(h.promise().task, *this);
}

// --- the scheduler ---

RoutineScheduler::~RoutineScheduler() {
    for (auto& t : tasks_)
        if (t.handle) t.handle.destroy();
}

// Reuses a freed slot where there is one. The fresh serial tells the new task from the old: if
// slot 0 held serial 1 and is reused with serial 2, a queued entry (0, 1) no longer passes alive.
std::uint32_t RoutineScheduler::allocate(Behaviour& owner, Routine::Handle h) {
    std::uint32_t index;
    if (free_.empty()) {
        index = std::uint32_t(tasks_.size());
        tasks_.emplace_back();
    } else {
        index = free_.back();
        free_.pop_back();
    }
    Task& t = tasks_[index];
    t = Task{};
    t.handle = h;
    t.owner = &owner;
    t.serial = nextSerial_++;
    h.promise().scheduler = this;
    h.promise().task = index;
    owner.routines_.push_back(index);
    return index;
}

// The routine may already have ended when this returns, and then running gives false for the pair.
// An empty routine returns 0 and leaves serial untouched.
std::uint32_t RoutineScheduler::start(Behaviour& owner, Routine routine, std::uint64_t& serial) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    std::uint32_t index = allocate(owner, h);
    serial = tasks_[index].serial;
    resume(index, serial);
    return index;
}

std::uint32_t RoutineScheduler::adoptChild(std::uint32_t parentTask, Routine::Handle child) {
    std::uint32_t index = allocate(*tasks_[parentTask].owner, child);
    // allocate may grow the table: index afresh.
    Task& parent = tasks_[parentTask];
    Task& made = tasks_[index];
    parent.child = index;
    parent.childSerial = made.serial;
    made.parent = parentTask;
    made.parentSerial = parent.serial;
    made.running = true; // it runs now, inside its parent's resume
    // Listed so that the enclosing resume clears the running flag once control returns to it.
    active_.emplace_back(index, made.serial);
    return index;
}

bool RoutineScheduler::alive(std::uint32_t task, std::uint64_t serial) const {
    if (serial == 0 || task >= tasks_.size()) return false;
    const Task& t = tasks_[task];
    return t.serial == serial && t.handle && !t.finished && !t.stopped;
}

void RoutineScheduler::resume(std::uint32_t task, std::uint64_t serial) {
    if (!alive(task, serial)) return;
    // Calls nest when a routine starts or resumes another, so each call settles just the entries
    // above its own mark.
    std::size_t mark = active_.size();
    active_.emplace_back(task, serial);
    tasks_[task].running = true;
    tasks_[task].handle.resume();
    // Everything that ran in this call has now suspended or finished.
    for (std::size_t i = active_.size(); i-- > mark;) {
        auto [index, s] = active_[i];
        Task& t = tasks_[index];
        // A parent can be listed twice, once when resumed and again when its child ended. If the
        // first visit freed it, the serial no longer matches.
        if (t.serial != s) continue;
        t.running = false;
        if (t.stopped) release(index);
    }
    active_.resize(mark);
    std::vector<std::uint32_t> done;
    // Swapped out first, so that the loop walks a list nobody else adds to.
    done.swap(reap_);
    for (std::uint32_t i : done)
        release(i);
}

void RoutineScheduler::finished(std::uint32_t task) {
    Task& t = tasks_[task];
    t.finished = true;
    reap_.push_back(task);
    // The parent resumes at once (the final awaiter transfers to it).
    if (t.parentSerial && tasks_[t.parent].serial == t.parentSerial) {
        Task& parent = tasks_[t.parent];
        parent.child = 0;
        parent.childSerial = 0;
        // Control passes straight to the parent without a new resume call, so it is marked and
        // listed here as resume would have done.
        parent.running = true;
        active_.emplace_back(t.parent, t.parentSerial);
    }
}

void RoutineScheduler::release(std::uint32_t task) {
    Task& t = tasks_[task];
    // A routine told to stop that then runs to its end is released twice by resume; the second
    // time finds an empty slot.
    if (!t.handle) return;
    if (t.owner) std::erase(t.owner->routines_, task);
    t.handle.destroy();
    t = Task{};
    free_.push_back(task);
}

void RoutineScheduler::stop(std::uint32_t task, std::uint64_t serial) {
    if (!alive(task, serial)) return;
    Task& t = tasks_[task];
    // The awaited child goes first, since its end would otherwise continue the parent.
    if (t.child && tasks_[t.child].serial == t.childSerial) stop(t.child, t.childSerial);
    Task& again = tasks_[task];
    if (again.running) {
        // Stopping itself from inside: the frame is freed once it suspends.
        again.stopped = true;
        return;
    }
    release(task);
}

void RoutineScheduler::stopOwned(Behaviour& owner) {
    // A copy, because release erases from the owner's list. Stopping a parent also frees its
    // child: with tasks 0 and 1, where 0 awaits 1, slot 1 has no owner by the time the loop
    // reaches it and is skipped.
    std::vector<std::uint32_t> owned = owner.routines_;
    for (std::uint32_t i : owned)
        if (i < tasks_.size() && tasks_[i].owner == &owner) stop(i, tasks_[i].serial);
}

bool RoutineScheduler::running(std::uint32_t task, std::uint64_t serial) const {
    return alive(task, serial);
}

void RoutineScheduler::suspend(std::uint32_t task, detail::WaitAwaiter& w) {
    std::uint64_t serial = tasks_[task].serial;
    switch (w.kind) {
    case detail::WaitKind::Game:
        // A negative wait counts as zero. At game time 10, wait(2) is due at 12 and wait(-1) at
        // 10. The rising order_ lets waits with equal due times resume in the order they began.
        game_.push({clock_.game + std::max(0.0, w.seconds), order_++, task, serial, clock_.frame});
        break;
    case detail::WaitKind::Real:
        real_.push({clock_.real + std::max(0.0, w.seconds), order_++, task, serial, clock_.frame});
        break;
    case detail::WaitKind::NextFrame:
        nextFrame_.push_back({task, serial, clock_.frame, {}});
        break;
    case detail::WaitKind::EndOfFrame:
        endOfFrame_.push_back({task, serial, clock_.frame, {}});
        break;
    case detail::WaitKind::Condition:
        conditions_.push_back({task, serial, clock_.frame, std::move(w.condition)});
        break;
    }
}

void RoutineScheduler::drainHeap(TimedHeap& heap, double now) {
    // Held back until the loop ends; pushed back at once, they would be popped again forever. A
    // wait(0) begun in frame 7 is thus resumed in frame 8 at the earliest.
    std::vector<Timed> later; // due, but began this very frame
    while (!heap.empty() && heap.top().due <= now + kClockEpsilon) {
        Timed t = heap.top();
        heap.pop();
        if (t.frame == clock_.frame)
            later.push_back(t);
        else
            resume(t.task, t.serial);
    }
    for (auto& t : later)
        heap.push(t);
}

void RoutineScheduler::resumePending(std::vector<Pending>& list, bool checkFrame) {
    if (list.empty()) return;
    std::vector<Pending> current;
    // Routines resumed below may wait again; those entries land in the emptied list and are left
    // for a later pass.
    current.swap(list);
    for (auto& p : current) {
        // Tested before the condition is called, since the condition may refer to locals of a
        // frame that has been freed.
        if (!alive(p.task, p.serial)) continue;
        bool due = (!checkFrame || p.frame != clock_.frame) && (!p.condition || p.condition());
        if (due)
            resume(p.task, p.serial);
        else
            list.push_back(std::move(p));
    }
}

void RoutineScheduler::resumeDue() {
    resumePending(nextFrame_, true);
    drainHeap(game_, clock_.game);
    drainHeap(real_, clock_.real);
    resumePending(conditions_, true);
    while (!invokes_.empty() && invokes_.top().due <= clock_.game + kClockEpsilon) {
        Invoke call = invokes_.top();
        // Popped before the call, because the operation may itself queue or cancel delayed calls.
        // These have no frame stamp, so a call queued here with no delay runs in this same loop.
        invokes_.pop();
        if (Component* c = call.target.get()) {
            const ClassInfo* cls = c->classInfo();
            // The empty argument suits only operations that take none; for others std::get throws.
            call.op->call(cls->fromComponent(c), OpArg{});
        }
    }
}

void RoutineScheduler::resumeEndOfFrame() {
    // No frame check: a wait begun earlier in this frame is due now.
    resumePending(endOfFrame_, false);
}

void RoutineScheduler::invokeLater(Behaviour& owner, const OperationInfo& op, double seconds) {
    // The operation is kept by address, so it must stay in place until the call is made.
    invokes_.push({clock_.game + std::max(0.0, seconds), order_++, Ref<Component>(&owner), &op});
}

void RoutineScheduler::cancelInvokes(const Behaviour& owner) {
    if (invokes_.empty()) return;
    // The queue cannot remove from its middle, so it is emptied and refilled. Kept calls retain
    // their due time and order, and so their sequence.
    std::vector<Invoke> keep;
    while (!invokes_.empty()) {
        if (invokes_.top().target.get() != &owner) keep.push_back(invokes_.top());
        invokes_.pop();
    }
    for (auto& k : keep)
        invokes_.push(k);
}

// Counts each task that still holds a frame, including parents awaiting a child.
std::size_t RoutineScheduler::waitingCount() const {
    std::size_t n = 0;
    for (auto& t : tasks_)
        n += t.handle ? 1 : 0;
    return n;
}

} // namespace engine
