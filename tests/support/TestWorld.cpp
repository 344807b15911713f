#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <string>

namespace testing_support {
namespace {
std::filesystem::path makeDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hunt-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    return pattern;
}
} // namespace

TestWorld::TestWorld() : dataDir_(makeDataDir()) {}

TestWorld::~TestWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

void TestWorld::step(int frames) {
    for (int i = 0; i < frames; ++i)
        world_.step(kStep);
}

void TestWorld::runFor(double seconds) {
    double end = world_.clock().real + seconds - engine::kClockEpsilon;
    while (world_.clock().real < end)
        world_.step(kStep);
}

bool TestWorld::runUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    double end = world_.clock().real + timeoutSeconds;
    while (world_.clock().real < end) {
        world_.step(kStep);
        if (condition()) return true;
    }
    return false;
}

} // namespace testing_support
