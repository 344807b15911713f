/*
 * Gives course tests a loaded scene and direct pointers to its layout, referee, director and car.
 * A test calls play before anything else, since the pointers are null until then and the other
 * helpers follow them. Calling play again loads the scene anew and refreshes all four.
 */
#pragma once
// The "JungleCar" scene of the repository loaded at a mountain level, with a store of its own.
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "game/field/CourseLayout.h"
#include "game/field/CourseReferee.h"
#include "game/field/GameMaster1.h"
#include "game/frontend/LockingManagementMountain.h"
#include "kits/vehicle/CarController.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace game {

class JungleCarWorld : public ::testing::Test {
protected:
    testing_support::TestWorld w;
    CourseLayout* layout = nullptr;
    CourseReferee* referee = nullptr;
    GameMaster1* director = nullptr;
    engine::SceneObject* car = nullptr;

    void SetUp() override { w->setPrefs(engine::PreferenceStore::inMemory()); }
    void TearDown() override { LockingManagementMountain::LevelNumberM = 0; }
    // Loads the scene at that level and runs its first frame.
    void play(int level) {
        // The level is set before loading so that the scene's components see it from their first
        // frame on.
        LockingManagementMountain::LevelNumberM = level;
        w->system<engine::Scenes>().load("JungleCar");
        w.step();
        layout = w->findFirst<CourseLayout>();
        referee = w->findFirst<CourseReferee>();
        director = w->findFirst<GameMaster1>();
        car = w->findWithTag("Player");
        // A fatal assertion leaves only this function, so the calling test carries on unless it
        // checks for the failure itself.
        ASSERT_TRUE(layout && referee && director && car);
    }
    const CourseLevel& course() const {
        // at() throws for an index outside the list; a negative one becomes a huge unsigned value
        // and throws too.
        return layout->levels.at(std::size_t(layout->courseIndex));
    }
    std::vector<engine::SceneObject*> obstacles(const std::string& name) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : w->findByPath("Course/Obstacles")->children())
            if (o->name() == name + "(Clone)") out.push_back(o);
        return out;
    }
};

} // namespace game
