/*
 * Gives tests an assertion that stops at the first component out of tolerance and prints both
 * whole vectors.
 */
#pragma once
// Component-wise comparison of vectors with a readable failure message.
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

inline ::testing::AssertionResult vecNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    for (int i = 0; i < 3; ++i) {
        // Written as a negated `<=` so that a NaN component fails; a difference equal to the
        // tolerance passes.
        if (!(std::abs(actual[i] - expected[i]) <= tolerance)) {
            std::ostringstream text;
            text << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                 << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z
                 << ")";
            return ::testing::AssertionFailure() << text.str();
        }
    }
    return ::testing::AssertionSuccess();
}
