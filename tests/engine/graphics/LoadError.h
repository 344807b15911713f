#pragma once
// Scene data that must be refused: loading it throws a SceneError whose message names `field`.
#include "engine/scene/SceneError.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {

inline void expectRefused(const std::string& sceneJson, const std::string& field) {
    testing_support::TestWorld t;
    try {
        t.loadSceneJson(sceneJson);
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
}

} // namespace engine
