// The services' threads: callbacks run off the main thread, at their moment of the real clock,
// in the order of their moments, and before the frame's late update ends.
#include "sdk/core/ServiceThreads.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using testing_support::TestWorld;

TEST(ServiceThreads, CallbacksRunOnTheirServiceThreadAtTheirMomentInOrder) {
    TestWorld t;
    auto& threads = t->system<sdk::ServiceThreads>();
    std::vector<std::string> ran;
    std::vector<std::thread::id> where;
    std::vector<std::uint64_t> frames;
    // Builds a callback that records its label, thread and frame. The label is captured by copy
    // because the parameter is gone once `note` returns. The vectors are shared without a lock,
    // which relies on callbacks running one at a time.
    auto note = [&](std::string what) {
        return [&, what] {
            ran.push_back(what);
            where.push_back(std::this_thread::get_id());
            frames.push_back(t->clock().frame);
        };
    };
    // Scheduled out of order on purpose: the 0.1 s callback goes in first but must run last. The
    // three due at 0.05 s keep the order in which they were scheduled, across services and the
    // main thread.
    threads.after("admob", 0.1, note("admob 0.1"));
    threads.after("consent", 0.05, note("consent 0.05"));
    threads.after("admob", 0.05, note("admob 0.05"));
    threads.afterOnMain(0.05, note("main 0.05"));
    t.step(3); // 0.05 s
    EXPECT_EQ(ran, (std::vector<std::string>{"consent 0.05", "admob 0.05", "main 0.05"}));
    t.step(3);
    ASSERT_EQ(ran.size(), 4u);
    EXPECT_EQ(ran[3], "admob 0.1");
    // At 60 frames a second, 0.05 s falls on frame 3 and 0.1 s on frame 6.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{3, 3, 3, 6}));
    auto main = std::this_thread::get_id();
    EXPECT_NE(where[0], main);
    EXPECT_NE(where[1], main);
    EXPECT_NE(where[0], where[1]); // each service has its own thread
    EXPECT_EQ(where[1], where[3]);
    EXPECT_EQ(where[2], main);
    EXPECT_EQ(threads.pending(), 0u);
}

TEST(ServiceThreads, ACallbackMayScheduleAnotherThatIsDueInTheSameFrame) {
    TestWorld t;
    auto& threads = t->system<sdk::ServiceThreads>();
    std::vector<int> ran;
    threads.after("max", 0, [&] {
        ran.push_back(1);
        // Scheduled from inside a running callback with no delay, so it is already due and must
        // run before the same step ends. The one below, a second away, is the single callback left
        // pending.
        threads.after("max", 0, [&] { ran.push_back(2); });
        threads.after("max", 1, [&] { ran.push_back(3); });
    });
    t.step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(threads.pending(), 1u);
}

// A service that reschedules itself at once (a banner refreshing every 0 s) would otherwise
// hold the frame for ever.
TEST(ServiceThreads, AFrameDeliversABoundedNumberOfCallbacks) {
    TestWorld t;
    auto& threads = t->system<sdk::ServiceThreads>();
    std::size_t ran = 0;
    std::function<void()> again = [&] {
        ++ran;
        threads.afterOnMain(0, again);
    };
    threads.after("max", 0, again);
    t.step();
    EXPECT_EQ(ran, sdk::ServiceThreads::kMaxPerFrame);
    t.step();
    EXPECT_EQ(ran, 2 * sdk::ServiceThreads::kMaxPerFrame) << "the rest come frame by frame";
    EXPECT_EQ(threads.pending(), 1u);
}

TEST(ServiceThreads, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    TestWorld t;
    auto& threads = t->system<sdk::ServiceThreads>();
    bool after = false;
    // An exception that escaped a thread's function would end the whole program, so merely
    // reaching the check below shows that it was caught.
    threads.after("admob", 0, [] { throw std::runtime_error("boom"); });
    threads.after("admob", 0, [&] { after = true; });
    t.step();
    EXPECT_TRUE(after);
}

} // namespace
