// The jeep of the Jungle wave hunt: the view switch's buttons (and E) put the player in it and
// back out where it stands, the car's controls replace the shooter's, and a deer it runs into
// dies and pays.
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/field/DeerAi.h"
#include "game/frontend/PlayManager.h"
#include "kits/shooter/FpsPlayer.h"
#include "kits/vehicle/CarController.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;

class JungleJeep : public ::testing::Test {
protected:
    testing_support::TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    game::PlayManager* view = nullptr;
    SceneObject* player = nullptr;
    SceneObject* jeep = nullptr;

    void SetUp() override {
        t->setPrefs(prefs);
        t->system<Scenes>().load("Jungle");
        t.step();
        view = t->findFirst<game::PlayManager>();
        player = t->findByPath("Player");
        jeep = t->findByPath("Jeep");
        ASSERT_TRUE(view && player && jeep);
    }

    bool shown(const char* path) {
        SceneObject* o = t->findByPath(path);
        return o && o->activeInHierarchy();
    }
    // A press at the centre of the button, as a finger would.
    void press(const char* path) {
        SceneObject* button = t->findByPath(path);
        ASSERT_TRUE(button && button->activeInHierarchy()) << path;
        Vec2 centre = button->get<RectTransform>()->rect().center();
        ASSERT_NE(t->system<Ui>().press(centre), nullptr) << path;
        t.step();
    }
    void expectOnFoot() {
        EXPECT_FALSE(view->j);
        EXPECT_TRUE(player->activeInHierarchy());
        EXPECT_FALSE(jeep->activeInHierarchy());
        for (const char* control : {"FootHud/Controls/Drive", "Canvas/GamePlayPanel/Fire",
                                    "Canvas/GamePlayPanel/Stick", "Canvas/GamePlayPanel/CrossHair"})
            EXPECT_TRUE(shown(control)) << control;
        EXPECT_FALSE(shown("CarHud/Controls/GasPedal"));
        EXPECT_EQ(Camera::active(t.world()),
                  t->findByPath("Player/CameraPivot/MainCamera")->get<Camera>());
    }
    void expectDriving() {
        EXPECT_TRUE(view->j);
        EXPECT_FALSE(player->activeInHierarchy());
        EXPECT_TRUE(jeep->activeInHierarchy());
        for (const char* control :
             {"CarHud/Controls/GasPedal", "CarHud/Controls/BrakePedal",
              "CarHud/Controls/SteeringWheel", "CarHud/Controls/Speed", "CarHud/Controls/GetOut"})
            EXPECT_TRUE(shown(control)) << control;
        for (const char* control : {"Canvas/GamePlayPanel/Fire", "Canvas/GamePlayPanel/Stick",
                                    "Canvas/GamePlayPanel/CrossHair", "FootHud/Controls/Drive"})
            EXPECT_FALSE(shown(control)) << control;
        EXPECT_EQ(Camera::active(t.world()), t->findByPath("JeepCam")->get<Camera>());
    }
    // Full throttle, steering toward the deer: the axes a player's keys give.
    void steerAt(const SceneObject& target) {
        Vec3 to = target.position() - jeep->position();
        Vec3 ahead = jeep->forward();
        float angle = std::atan2(ahead.z * to.x - ahead.x * to.z, ahead.x * to.x + ahead.z * to.z);
        Input& input = t->system<Input>();
        input.setAxis("Vertical", 1);
        input.setAxis("Horizontal", std::clamp(angle * 3.0f, -1.0f, 1.0f));
    }
};

TEST_F(JungleJeep, TheDriveButtonSeatsThePlayerTheJeepRunsADeerDownAndGettingOutLeavesHimByIt) {
    expectOnFoot();
    player->setPosition({-4, 0, 6}); // walked off the start
    t.step();
    ASSERT_TRUE(t.runUntil([&] { return !t->findAll<game::DeerAi>().empty(); }, 8));

    const Vec3 standing = player->position();
    press("FootHud/Controls/Drive");
    expectDriving();
    EXPECT_LT(glm::distance(jeep->position(), standing), 0.5f) << "the jeep comes to him";

    game::DeerAi* deer = t->findAll<game::DeerAi>().front();
    Ref<SceneObject> deerObject = &deer->object();
    const int coins = prefs->getInt("HightScore");
    const int kills = prefs->getInt("DinoKilled");
    // The impact itself stops the jeep, so its speed is read on the frame before the hit.
    float approach = 0;
    ASSERT_TRUE(t.runUntil(
        [&] {
            if (deer->BulletHit >= 4) return true;
            approach = jeep->get<kits::CarController>()->speed;
            steerAt(*deerObject);
            return false;
        },
        20))
        << "the jeep never reached the deer";
    EXPECT_GT(approach, 3.0f) << "it was run down, not nudged";
    t.step(2);
    EXPECT_EQ(prefs->getInt("HightScore"), coins + 100);
    EXPECT_EQ(prefs->getInt("DinoKilled"), kills + 1);
    t.runFor(1);
    EXPECT_EQ(prefs->getInt("HightScore"), coins + 100) << "one deer pays once";

    // Brake to a stop, then get out beside where it stands, facing its way.
    ASSERT_TRUE(t.runUntil(
        [&] {
            // Back brakes while rolling; let go at a crawl, the brakes hold the car.
            float speed = jeep->get<kits::CarController>()->speed;
            t->system<Input>().setAxis("Vertical", speed > 0.5f ? -1.0f : 0.0f);
            return std::abs(speed) < 0.05f;
        },
        5));
    Vec3 parked = jeep->position();
    Vec3 heading = jeep->forward();
    press("CarHud/Controls/GetOut");
    expectOnFoot();
    EXPECT_LT(
        glm::distance(Vec2(player->position().x, player->position().z), Vec2(parked.x, parked.z)),
        0.5f);
    heading.y = 0;
    Vec3 facing = player->forward();
    EXPECT_GT(glm::dot(glm::normalize(heading), facing), 0.98f)
        << "he looks the way the jeep faced";
    t.runFor(1);
    EXPECT_LT(glm::distance(jeep->position(), player->position()), 0.5f)
        << "the hidden jeep follows";
}

TEST_F(JungleJeep, EFlipsTheViewDuringPlayAndAPauseHidesTheCarControlsAndTheKey) {
    Input& input = t->system<Input>();
    auto tapE = [&] {
        input.feedKey(Key::E, true);
        t.step();
        input.feedKey(Key::E, false);
        t.step();
    };
    tapE();
    expectDriving();

    press("Canvas/GamePlayPanel/Pause");
    EXPECT_FALSE(shown("CarHud/Controls/GasPedal"));
    EXPECT_FALSE(shown("CarHud/Controls/GetOut"));
    tapE();
    EXPECT_TRUE(view->j) << "the key does nothing under the pause panel";

    press("Canvas/PausePanel/Resume");
    EXPECT_TRUE(shown("CarHud/Controls/GasPedal"));
    tapE();
    expectOnFoot();

    // Far from where the jeep was last driven, its camera starts behind it, not back there.
    player->setPosition({30, 0, -20});
    t.step();
    tapE();
    expectDriving();
    EXPECT_LT(glm::distance(t->findByPath("JeepCam")->position(), jeep->position()), 10.0f);
}

TEST_F(JungleJeep, FlatOutTowardTheEdgeOfTheGroundTheJeepStaysOnIt) {
    player->setPosition({80, 0, 0});
    player->get<kits::FpsPlayer>()->rotationY = 90; // facing east, the nearest edge
    t.step();
    press("FootHud/Controls/Drive");
    for (int frame = 0; frame < 8 * 60; ++frame) {
        t->system<Input>().setAxis("Vertical", 1);
        t.step();
    }
    EXPECT_LT(jeep->position().x, 100.0f);
    EXPECT_GT(jeep->position().y, -0.5f);
}

} // namespace
