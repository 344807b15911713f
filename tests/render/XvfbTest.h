#pragma once
// Tests that draw: each test program starts one private Xvfb (see XvfbDisplay) for its tests
// and skips them, saying why, only when Xvfb is not installed.
#include "tests/render/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <memory>

namespace render_test {

class XvfbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!display_) display_ = std::make_unique<XvfbDisplay>();
    }
    void SetUp() override {
        if (!XvfbDisplay::installed()) GTEST_SKIP() << display_->problem();
        ASSERT_TRUE(display_->running()) << display_->problem();
    }

private:
    // Kept for the whole program: the display goes when the program ends.
    static inline std::unique_ptr<XvfbDisplay> display_;
};

} // namespace render_test
