// The wave hunt's top line counts what is left of the wave, and edge markers point at the living
// animals out of view, as shipped in Jungle.
#include "engine/graphics/Camera.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/field/DeerAi.h"
#include "game/field/WaveSpawner.h"
#include "game/field/hud/QuarryMarkers.h"
#include "game/field/hud/WaveLeftReadout.h"
#include "game/frontend/PlayManager.h"
#include "kits/shooter/FpsPlayer.h"
#include "tests/game/field/FieldWorld.h"

#include <gtest/gtest.h>

namespace field_test {
namespace {

struct JungleHud : ::testing::Test {
    testing_support::TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    void SetUp() override {
        t->setPrefs(prefs);
        t->system<Scenes>().load("Jungle");
        t.step();
    }
    std::string waveLeft() { return t->findByName("WaveLeft")->get<Text>()->text(); }
    void kill(game::DeerAi& deer) {
        deer.ApplyDamage();
        deer.ApplyDamage();
        t.runFor(0.1);
        ASSERT_FALSE(deer.togle) << "two hits kill a deer";
    }
    std::vector<SceneObject*> shownMarkers() {
        std::vector<SceneObject*> shown;
        for (const auto& m : t->findFirst<game::QuarryMarkers>()->markers())
            if (m && m->activeInHierarchy()) shown.push_back(m.get());
        return shown;
    }
};

TEST_F(JungleHud, TheTopLineNamesTheWaveAndCountsTheAnimalsLeftTheDeadNotAmongThem) {
    const game::Wave& first = t->findFirst<game::WaveSpawner>()->waves[0];
    ASSERT_EQ(first.count, 2);
    EXPECT_EQ(waveLeft(), first.name + " · 2 left") << "the whole wave, before it spawns";
    ASSERT_TRUE(t.runUntil([&] { return t->findAll<game::DeerAi>().size() == 2; }, 10));
    t.step();
    EXPECT_EQ(waveLeft(), first.name + " · 2 left");
    kill(*t->findFirst<game::DeerAi>());
    EXPECT_EQ(waveLeft(), first.name + " · 1 left") << "a dead deer lies there, but is not left";
    EXPECT_EQ(game::WaveLeftReadout::line("", 3), "3 left");
}

TEST_F(JungleHud, MarkersPointAtLivingAnimalsOutOfViewWithTheirDistance) {
    ASSERT_TRUE(t.runUntil([&] { return t->findAll<game::DeerAi>().size() == 2; }, 10));
    auto* player = t->findFirst<kits::FpsPlayer>();
    auto deer = t->findAll<game::DeerAi>();
    // Facing one deer, the other (elsewhere on the spawn ring) may be out of view: turn to face
    // directly away from the first so at least it is marked.
    player->AimAt(&deer[0]->object());
    t.step();
    SceneObject& eye = *t->findWithTag("MainCamera");
    Vec3 away = eye.position() * 2.0f - deer[0]->object().position();
    SceneObject& behind = t->create("Behind");
    behind.setPosition({away.x, eye.position().y, away.z});
    player->AimAt(&behind);
    t.step();
    auto shown = shownMarkers();
    ASSERT_GE(shown.size(), 1u);
    ASSERT_LE(shown.size(), 2u);
    const std::string label = shown[0]->getInChildren<Text>()->text();
    EXPECT_EQ(label.back(), 'm');
    EXPECT_GT(std::stoi(label), 0);

    for (game::DeerAi* d : deer)
        kill(*d);
    EXPECT_TRUE(shownMarkers().empty()) << "the dead get no marker";
}

TEST_F(JungleHud, ACrowdOutOfViewIsMarkedByItsNearestSixteenOnly) {
    t->findFirst<game::WaveSpawner>()->setEnabled(false);
    auto* player = t->findFirst<kits::FpsPlayer>();
    SceneObject& ahead = t->create("Ahead");
    ahead.setPosition({0, 1.6f, 80});
    player->AimAt(&ahead);
    t.step();
    // Thirty deer in a row behind the player, 10 to 39 m away.
    for (int i = 0; i < 30; ++i)
        t->instantiate(*t->system<Scenes>().findTemplate("FieldDeer"), Vec3{0, 0, -10.0f - i},
                       std::nullopt);
    t.step();
    auto shown = shownMarkers();
    ASSERT_EQ(shown.size(), 16u);
    int farthest = 0;
    for (SceneObject* m : shown)
        farthest = std::max(farthest, std::stoi(m->getInChildren<Text>()->text()));
    EXPECT_LE(farthest, 26) << "the nearest are the ones marked";
}

TEST_F(JungleHud, NeitherViewsControlsDrawOverTheLoadingCover) {
    t->findFirst<game::PlayManager>()->FPSOn(1); // into the jeep
    t.step();
    SceneObject& carControls = *t->findByPath("CarHud/Controls");
    ASSERT_TRUE(carControls.activeInHierarchy());
    t->findFirst<game::GameMaster>()->Next(); // the cover goes up over a playing panel
    t.step();
    ASSERT_TRUE(t->findByPath("Canvas/LoadingSplash")->activeInHierarchy());
    ASSERT_TRUE(t->findByPath("Canvas/GamePlayPanel")->activeInHierarchy());
    EXPECT_FALSE(carControls.activeInHierarchy()) << "the jeep's HUD would draw over the cover";
    EXPECT_FALSE(t->findByPath("FootHud/Controls")->activeInHierarchy());
}

// The band where animals walk with the view level: from the hooves of one 12 m away up to the
// antlers of a stag there; farther animals stand nearer the horizon, inside it.
TEST(WaveHudLayout, NoControlOfEitherHuntLiesInTheBandWhereAnimalsWalk) {
    for (const char* name : {"Jungle", "Tropical"}) {
        SCOPED_TRACE(name);
        testing_support::TestWorld t;
        t->setPrefs(std::shared_ptr<PreferenceStore>(PreferenceStore::inMemory()));
        t->system<Scenes>().load(name);
        t.step();
        SceneObject& eye = *t->findWithTag("MainCamera");
        const Camera& camera = *eye.get<Camera>();
        const Vec3 ahead = eye.position() + eye.forward() * 12.0f;
        const float ground = t->findWithTag("Player")->position().y;
        const float canvasHeight = t->system<Ui>().canvasSize().y;
        const float low = camera.worldToViewport({ahead.x, ground, ahead.z}).y * canvasHeight;
        const float high =
            camera.worldToViewport({ahead.x, ground + 2.3f, ahead.z}).y * canvasHeight;
        ASSERT_LT(low, high);
        int controls = 0;
        for (Button* b : t->findAll<Button>()) {
            const auto* rt = b->object().get<RectTransform>();
            if (!rt || !b->object().activeInHierarchy()) continue;
            ++controls;
            const engine::Rect r = rt->rect();
            EXPECT_TRUE(r.max.y <= low || r.min.y >= high)
                << b->object().path() << " spans " << r.min.y << ".." << r.max.y
                << " across the band " << low << ".." << high;
        }
        EXPECT_GE(controls, 7) << "FIRE, RELOAD, JUMP, GRENADE, WEAPON, the stick, pause";
    }
}

} // namespace
} // namespace field_test
