/*
 * Compares recursively, with `expected` deciding how strict each level is: extra object members in
 * `actual` are ignored, while arrays must agree in length and order.
 */
#include "engine/trace/JsonMatch.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool jsonMatches(const Json& actual, const Json& expected) {
    if (expected.is_number() && actual.is_number()) {
        double a = actual.get<double>(), e = expected.get<double>();
        // The tolerance is absolute up to 1 and relative above: 0.00001 for an expected 0.1, 0.01
        // for 1000.
        return std::abs(a - e) <= 1e-5 * std::max(1.0, std::abs(e));
    }
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        for (auto& [key, value] : expected.items()) {
            auto it = actual.find(key);
            if (it == actual.end() || !jsonMatches(*it, value)) return false;
        }
        return true;
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!jsonMatches(actual[i], expected[i])) return false;
        return true;
    }
    return actual == expected;
}

} // namespace engine
