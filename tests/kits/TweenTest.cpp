/*
 * Loads one object carrying two tweens, restarts them by id and advances simulated time to check
 * its scale and position. Both tweens drive the same transform, so the order of restarts matters:
 * each one starts from whatever the previous one left behind.
 */
#include "kits/tween/TweenAnimation.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

TEST(Tween, RestartingAnIdEasesTheModelFromItsStartPoseToRest) {
    TestWorld t;
    t.loadSceneJson(R"({"objects": [{"name": "Gun", "transform": {"position": [1, 2, 3]},
        "components": [
            {"class": "TweenAnimation", "fields": {"id": "1", "fromScale": 0.2,
                                                   "fromOffset": [0, -1, 0], "duration": 0.5}},
            {"class": "TweenAnimation", "fields": {"id": "2", "toScale": 0}}]}]})");
    SceneObject& gun = *t->findByName("Gun");
    std::vector<kits::TweenAnimation*> tweens;
    gun.getAllInChildren(tweens);
    ASSERT_EQ(tweens.size(), 2u);
    kits::TweenAnimation& in = *tweens[0];
    kits::TweenAnimation& out = *tweens[1];
    EXPECT_FALSE(kits::TweenAnimation::Restart(gun, "3"));
    EXPECT_TRUE(kits::TweenAnimation::Restart(gun, "1"));
    EXPECT_TRUE(in.playing());
    EXPECT_FALSE(out.playing());
    EXPECT_NEAR(gun.localScale().x, 0.2f, 1e-6);
    // The offset is added to the rest position, 2 - 1 = 1, and the start pose is applied by
    // Restart itself, before any time runs.
    EXPECT_NEAR(gun.localPosition().y, 1, 1e-6);
    t.runFor(0.25);
    // A linear tween would be at exactly 0.2 + 0.8 * 0.5 = 0.6 here.
    EXPECT_GT(gun.localScale().x, 0.6f) << "eases out: most of the way at half time";
    t.runFor(0.3);
    // By now 0.55 s have run, past the 0.5 s duration.
    EXPECT_FALSE(in.playing());
    EXPECT_EQ(gun.localScale(), Vec3(1));
    EXPECT_EQ(gun.localPosition(), Vec3(1, 2, 3));
    kits::TweenAnimation::Restart(gun, "2"); // leaving ends away from rest ...
    t.runFor(0.5);
    EXPECT_EQ(gun.localScale(), Vec3(0));
    kits::TweenAnimation::Restart(gun, "1"); // ... and coming in again returns to the same rest
    t.runFor(0.6);
    EXPECT_EQ(gun.localScale(), Vec3(1));
}
