#include "engine/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through sinks; standard error stays quiet unless asked for.
    if (!std::getenv("HUNT_LOG")) engine::log::setStderr(false);
    return RUN_ALL_TESTS();
}
