// The bullet's flight in slow motion, the bullet camera's orbit and the impact.
#include "tests/game/sniper/SniperRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sniper_test {
namespace {

// Follows a bullet from arming to impact and on to the return of the main camera. SetBullet slows
// the game's time and hands the view to the bullet's own camera; steps then carry the bullet
// towards EndPos until a frame finds it within half a unit, and that frame sets funcCalled,
// strikes the deer and restores the time scale. The bullet object lives about two seconds longer
// to bring the main camera back. The time scale belongs to the world, so game time and frame count
// differ widely during a flight.
struct BulletFlight : ::testing::Test {
    TestWorld t;
    // Members are built in the order written, and those below take the world from t, so t has to
    // stay first.
    SceneObject& mainCamera = t->create("MainCamera");
    TargetAnimal deer{t.world(), "Deer", {0, 0, 100}, DeerParts::Body};
    SceneObject& bulletTemplate = makeBulletTemplate(t.world(), 2, 300);
    SceneObject* blood = &makeTemplate(t.world(), "Blood");

    // The struck part is the deer's body zone whatever the end point, so flights longer than the
    // 100 units to the deer still have a target.
    game::BulletScript& fire(Vec3 from, Vec3 to) {
        SceneObject& copy = t->instantiate(bulletTemplate, from);
        auto& bullet = *copy.get<game::BulletScript>();
        bullet.BloodParticle = blood;
        bullet.SetBullet(&mainCamera, deer.zone.get<game::DeerBodyPart>(), from, to);
        return bullet;
    }
    // Steps until the impact; the game time it took.
    double flyToImpact(game::BulletScript& bullet) {
        const double start = t->clock().game;
        // The limit turns a flight that never lands into a failure instead of a hang. It is EXPECT
        // because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(t.runUntil([&] { return bullet.funcCalled; }, 120));
        return t->clock().game - start;
    }
};

TEST_F(BulletFlight, AFlightLastsOneOverSpeedOfGameTimeWhateverItsLength) {
    for (float length : {100.0f, 300.0f}) {
        game::BulletScript& bullet = fire({0, 0, 0}, {0, 0, length});
        // Arrival is 0.5 units short of the end: 0.5 s x (1 - 0.5 / length) at Speed 2.
        const double expected = 0.5 * (1 - 0.5 / length);
        EXPECT_NEAR(flyToImpact(bullet), expected, 0.002) << length;
        // The first bullet is gone before the next is fired, so its wait after the impact cannot
        // touch the second flight.
        t->destroy(bullet.object());
        t.step();
    }
}

TEST_F(BulletFlight, TimeCrawlsFromTheShotRisingTowardsAFiftiethThenRunsAgainAtImpact) {
    game::BulletScript& bullet = fire({0, 0, 0}, {0, 0, 100});
    // Checked before any step: the slow motion starts with the arming, not with the first frame.
    EXPECT_EQ(t->timeScale(), game::BulletScript::kSlowMotion);
    t.step();
    double previous = t->timeScale();
    EXPECT_GT(previous, game::BulletScript::kSlowMotion);
    while (!bullet.funcCalled) {
        t.step();
        // The impact frame has already set the scale back to 1, which would break the upper bound
        // below.
        if (bullet.funcCalled) break;
        EXPECT_GE(t->timeScale(), previous);
        EXPECT_LE(t->timeScale(), game::BulletScript::kFlightScale);
        previous = t->timeScale();
    }
    EXPECT_GT(previous, 0.049) << "near a fiftieth before the impact";
    EXPECT_EQ(t->timeScale(), 1);
}

TEST_F(BulletFlight, EachFrameStepsUnderOneUnitAtTheSceneSettingsOverTheLongestShot) {
    // The scene's bullet (Speed 2.5) over 420 units, the far edge of the hunting ground.
    game::BulletScript& bullet = fire({0, 0, 0}, {0, 0, 420});
    // Set after arming but before the first step. At 2.5 the flight lasts 0.4 s of game time, so
    // 420 units pass at 1050 a second and a frame may advance game time by less than 1/1050 s.
    bullet.Speed = 2.5f;
    float largest = 0;
    Vec3 last = bullet.object().position();
    while (!bullet.funcCalled) {
        t.step();
        largest = std::max(largest, glm::distance(last, bullet.object().position()));
        last = bullet.object().position();
    }
    EXPECT_LT(largest, 1.0f);
}

TEST_F(BulletFlight, TheCameraCirclesInFlightAndTakesTheCloseOrbitAtTheFirstFrameWithinHalfAUnit) {
    game::BulletScript& bullet = fire({0, 0, 0}, {0, 0, 50});
    bullet.CameraRotate = 30;
    SceneObject& camera = *bullet.Cameraa;
    // Taken before the first step as the orbit's starting point: the flight must turn this offset
    // without changing its length.
    const Vec3 offset = camera.localPosition();
    t.step();
    EXPECT_NE(camera.localPosition(), offset) << "the flight orbit moved it";
    EXPECT_NEAR(glm::length(camera.localPosition()), glm::length(offset), 1e-4f);

    while (glm::distance(bullet.object().position(), bullet.EndPos) >= 0.5f) {
        EXPECT_FALSE(bullet.funcCalled);
        t.step();
    }
    // Arrival is judged from where the previous frame left the bullet, so the impact needs one
    // more step.
    EXPECT_FALSE(bullet.funcCalled) << "seen within reach at the end of this frame";
    t.step();
    ASSERT_TRUE(bullet.funcCalled);
    // The close orbit turns this offset about the vertical axis: its length of 3.5 and its height
    // of 1 stay, while x and z may change.
    const Vec3 close{3, 1, -1.5f};
    EXPECT_NEAR(glm::length(camera.localPosition()), glm::length(close), 1e-4f);
    EXPECT_NEAR(camera.localPosition().y, 1, 1e-4f);
    const Vec3 toEnd = glm::normalize(bullet.EndPos - camera.position());
    // A dot product over 0.999 is a deviation of less than 3 degrees.
    EXPECT_GT(glm::dot(toEnd, camera.forward()), 0.999f) << "looking at the struck point";
}

TEST_F(BulletFlight, TheCameraKeepsTheAnimalsBodyInFrameThroughoutTheFlight) {
    game::BulletScript& bullet = fire({0, 0, 0}, {0.05f, 0.05f, 99.9f});
    bullet.CameraRotate = 30; // a wide orbit: 150 degrees over the flight
    const Camera& camera = *bullet.Cameraa->get<Camera>();
    const Vec3 body = deer.zone.position();
    int frames = 0;
    while (!bullet.funcCalled && frames < 1000) {
        t.step();
        ++frames;
        // Viewport coordinates run from 0 to 1 across the picture and z is the depth ahead, so the
        // body must stay in the middle three fifths both ways.
        const Vec3 seen = camera.worldToViewport(body);
        SCOPED_TRACE(frames);
        EXPECT_GT(seen.z, 0) << "behind the camera";
        EXPECT_THAT(seen.x, ::testing::AllOf(::testing::Ge(0.2f), ::testing::Le(0.8f)));
        EXPECT_THAT(seen.y, ::testing::AllOf(::testing::Ge(0.2f), ::testing::Le(0.8f)));
        // Stops at the first bad frame, so a fault gives one report and not one for each remaining
        // frame.
        if (::testing::Test::HasFailure()) break;
    }
    // Guards against a flight so short that the loop proved nothing.
    EXPECT_GT(frames, 10);
}

TEST_F(BulletFlight, TheImpactStrikesOnceBleedsAndTheMainCameraReturnsTwoSecondsLater) {
    game::BulletScript& bullet = fire({0, 0, 0}, {0, 0, 99.9f});
    // These references turn false when their objects are destroyed, so they can be asked after the
    // bullet is gone.
    Ref<SceneObject> slug = bullet.BulletObj;
    Ref<SceneObject> bulletObject = &bullet.object();
    EXPECT_TRUE(slug->activeSelf()) << "shown when armed";
    EXPECT_FALSE(mainCamera.activeSelf());
    flyToImpact(bullet);

    EXPECT_TRUE(deer.ai.Died);
    // Looks among the scene's roots and under the struck zone, so the count holds whether or not
    // the spray is attached to the animal.
    auto bloods = [&] {
        int n = 0;
        for (SceneObject* root : t->roots())
            n += root->name() == "Blood(Clone)";
        for (SceneObject* child : deer.zone.children())
            n += child->name() == "Blood(Clone)";
        return n;
    };
    EXPECT_EQ(bloods(), 1);
    t.step();
    EXPECT_FALSE(slug) << "the visible bullet goes at once";
    ASSERT_TRUE(bulletObject);
    t.runFor(0.2);
    EXPECT_EQ(bloods(), 0);

    // With the 0.2 s before, this is just over 1.9 s after the impact, still too early; the next
    // 0.15 s passes two seconds.
    t.runFor(1.7);
    EXPECT_FALSE(mainCamera.activeSelf());
    t.runFor(0.15);
    EXPECT_TRUE(mainCamera.activeSelf());
    EXPECT_FALSE(bulletObject);
}

// The spray leaves the wound and stays on it while the struck animal moves (its carcass falls).
TEST_F(BulletFlight, TheBloodBurstsAtTheStruckPointAndMovesWithTheAnimal) {
    const Vec3 struck{0.08f, 0.06f, 99.9f};
    game::BulletScript& bullet = fire({0, 0, 0}, struck);
    flyToImpact(bullet);
    SceneObject* spray = t->findByName("Blood(Clone)");
    ASSERT_NE(spray, nullptr);
    EXPECT_LT(glm::distance(spray->position(), struck), 0.03f);
    const Vec3 fall{0.6f, -0.5f, 0.2f};
    // Only the animal's root is moved, so the spray can follow only by hanging on the animal.
    deer.root.setPosition(deer.root.position() + fall);
    t.step();
    EXPECT_LT(glm::distance(spray->position(), struck + fall), 0.03f) << "left in the air";
}

TEST_F(BulletFlight, ALongFrameStopsAtTheEndPointInsteadOfOvershooting) {
    game::BulletScript& bullet = fire({0, 0, 0}, {0, 0, 100});
    // At this speed a single frame would carry the bullet far beyond 100 units. The position must
    // equal EndPos exactly, and the impact follows in the next frame.
    bullet.Speed = 1e6f;
    t.step();
    EXPECT_EQ(bullet.object().position(), bullet.EndPos);
    t.step();
    EXPECT_TRUE(bullet.funcCalled);
}

TEST_F(BulletFlight, ABulletGoneBeforeItsImpactLeavesNormalTimeAndTheMainCamera) {
    game::BulletScript& bullet = fire({0, 0, 0}, {0, 0, 100});
    t.step();
    // Destroyed in mid-flight, the bullet has to undo its slow motion and camera change itself, as
    // no impact will, and must leave the deer unharmed.
    t->destroy(bullet.object());
    t.step();
    EXPECT_EQ(t->timeScale(), 1);
    EXPECT_TRUE(mainCamera.activeSelf());
    EXPECT_FALSE(deer.ai.Died);
}

} // namespace
} // namespace sniper_test
