// The main-thread dispatcher: queue order, failures reported once, absent actions skipped,
// nested actions in the same drain, the drain's place in the frame, and many producers at once.
#include "game/ads/ThreadDispatcher.h"

#include "engine/core/Reflection.h"
#include "tests/game/ads/AdsWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

namespace {

using game::ThreadDispatcher;
using testing_support::AdsWorld;

// Notes the frame phase an action ran in: late updates set `lateDone`.
struct LateProbe : engine::Behaviour {
    bool* lateDone = nullptr;
    void lateUpdate() override { *lateDone = true; }
};

struct Dispatcher : ::testing::Test {
    AdsWorld w;
    void SetUp() override {
        ThreadDispatcher::Drain(); // nothing of an earlier test in this process
        ThreadDispatcher::Initialize();
    }
};

TEST_F(Dispatcher, RunsOnceAFrameAfterEveryLateUpdateInQueueOrder) {
    bool lateDone = false;
    // Made after the dispatcher, so its late update would come after a drain run from one.
    w.t->create("Probe").add<LateProbe>().lateDone = &lateDone;
    std::vector<int> ran;
    ThreadDispatcher::Enqueue([&] {
        EXPECT_TRUE(lateDone);
        ran.push_back(1);
    });
    ThreadDispatcher::Enqueue(nullptr); // skipped without a report
    ThreadDispatcher::Enqueue([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    w.t.step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(ThreadDispatcher::queueEmpty());
    EXPECT_TRUE(w.events("secondary", "error").empty());
}

TEST_F(Dispatcher, AnActionQueuedWhileDrainingRunsInTheSameDrainAfterTheOthers) {
    std::vector<std::string> ran;
    ThreadDispatcher::Enqueue([&] {
        ran.push_back("outer");
        ThreadDispatcher::Enqueue([&] { ran.push_back("nested"); });
    });
    ThreadDispatcher::Enqueue([&] { ran.push_back("second"); });
    w.t.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "second", "nested"}));
}

TEST_F(Dispatcher, AThrowingActionIsReportedOnceAndTheRestStillRun) {
    bool after = false;
    ThreadDispatcher::Enqueue([] { throw std::runtime_error("no ad object"); });
    ThreadDispatcher::Enqueue([&] { after = true; });
    w.t.step();
    EXPECT_TRUE(after);
    auto errors = w.events("secondary", "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["message"], "Dispatcher : no ad object");
    EXPECT_EQ(errors[0]["severity"], "exception");
    EXPECT_EQ(errors[0]["stack_trace"], "std::runtime_error");
}

TEST_F(Dispatcher, InDebugModeAFailureGoesToTheLogInstead) {
    w.prefs->setInt("DevMode", 1);
    ThreadDispatcher::Enqueue([] { throw 7; });
    w.t.step();
    EXPECT_TRUE(w.events("secondary", "error").empty());
    EXPECT_TRUE(w.logged("unknown exception\n  thrown as int"));
}

TEST_F(Dispatcher, ActionsWaitWhileNoDispatcherObjectIsLive) {
    engine::SceneObject* object = w.t->findByName(ThreadDispatcher::kObjectName);
    ASSERT_NE(object, nullptr);
    object->setActive(false);
    EXPECT_FALSE(ThreadDispatcher::isInitialized());
    int ran = 0;
    ThreadDispatcher::Enqueue([&] { ++ran; });
    w.t.step(2);
    EXPECT_EQ(ran, 0);
    ThreadDispatcher::Initialize(); // a new object
    w.t.step();
    EXPECT_EQ(ran, 1);
}

TEST_F(Dispatcher, NothingDrainsWhileTheApplicationIsInTheBackground) {
    int ran = 0;
    w.settings(R"({"admob": {"app_state": "background"}})");
    ThreadDispatcher::Enqueue([&] { ++ran; });
    w.t.step(3);
    EXPECT_EQ(ran, 0);
    w.settings(R"({"admob": {"app_state": "foreground"}})");
    w.t.step();
    EXPECT_EQ(ran, 1);
}

// Eight producers queue a million actions each while the main thread drains: every action runs
// exactly once, and each producer's actions run in the order it queued them.
TEST_F(Dispatcher, EightProducersLoseNothingAndKeepTheirOrder) {
    constexpr int kProducers = 8;
    constexpr int kEach = 1'000'000;
    std::vector<std::int64_t> next(kProducers, 0); // main thread only
    std::int64_t outOfOrder = 0, total = 0;
    std::atomic<int> finished{0};
    std::barrier start(kProducers + 1);
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            start.arrive_and_wait();
            for (std::int64_t i = 0; i < kEach; ++i)
                ThreadDispatcher::Enqueue([&, p, i] {
                    outOfOrder += next[p] != i;
                    next[p] = i + 1;
                    ++total;
                });
            finished.fetch_add(1);
        });
    start.arrive_and_wait();
    while (finished.load() < kProducers)
        ThreadDispatcher::Drain();
    for (auto& t : producers)
        t.join();
    ThreadDispatcher::Drain();
    EXPECT_EQ(total, std::int64_t(kProducers) * kEach);
    EXPECT_EQ(outOfOrder, 0);
    for (int p = 0; p < kProducers; ++p)
        EXPECT_EQ(next[p], kEach) << "producer " << p;
}

} // namespace
