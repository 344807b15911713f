#include "engine/prefs/PreferenceStore.h"

#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::PreferenceStore;

// Written by the writer process after each flush returns, read by the test after the kill.
struct SharedCounter {
    std::atomic<std::int32_t> lastFlushed{0};
};

// The writer: counts up from what the store holds, writing three keys per flush, until killed.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, SharedCounter& shared) {
    auto store = PreferenceStore::open(file);
    if (!store) _exit(2);
    for (std::int32_t n = store->getInt("a") + 1;; ++n) {
        store->setInt("a", n);
        store->setString("text", std::to_string(n));
        store->setInt("b", n);
        if (!store->flush()) _exit(3);
        shared.lastFlushed.store(n);
    }
}

TEST(PreferenceStoreKill, KillAtAnyMomentLeavesTheLastCompletedFlush) {
    prefs_test::TempDir dir;
    const auto file = dir / "prefs.sqlite";
    void* mapping = mmap(nullptr, sizeof(SharedCounter), PROT_READ | PROT_WRITE,
                         MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    auto* shared = new (mapping) SharedCounter;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    std::int32_t previous = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) writeUntilKilled(file, *shared);

        // Let it get going, then kill it at a random point of its loop.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (shared->lastFlushed.load() <= previous &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
        const std::int32_t acknowledged = shared->lastFlushed.load();
        ASSERT_GT(acknowledged, previous);

        std::string error;
        auto store = PreferenceStore::open(file, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(error, "");
        const std::int32_t a = store->getInt("a");
        // Every flush is whole, and none that returned is lost; the one cut short may have landed.
        EXPECT_EQ(store->getInt("b"), a);
        EXPECT_EQ(store->getString("text"), std::to_string(a));
        EXPECT_GE(a, acknowledged);
        EXPECT_LE(a, acknowledged + 1);
        previous = a;
        shared->lastFlushed.store(a);
    }
    munmap(mapping, sizeof(SharedCounter));
}

} // namespace
