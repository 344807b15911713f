// What the sniper scene shows around the rules: the level line, the scope buttons in turn,
// markers towards prey out of view, the bullet camera's clean picture with its skip and its
// ears, and the feedback of each shot.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/graphics/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/sniper/BulletCamHud.h"
#include "game/sniper/LevelReadout.h"
#include "game/sniper/PreyMarkers.h"
#include "tests/game/sniper/LevelWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sniper_test {
namespace {

// Each test gets its own fixture object from GoogleTest, and so its own world with the scene
// loaded afresh; what one test kills or moves never reaches the next.
struct SniperScreen : ::testing::Test {
    TestWorld t;

    void SetUp() override {
        // The in-memory store goes in before the scene loads, so a preference read during loading
        // finds nothing kept from an earlier run. The tests count on that fresh start, for
        // instance on the line reading "Level 1".
        t->setPrefs(PreferenceStore::inMemory());
        t->system<AudioClips>();
        t->system<Scenes>().load(game::DeerGameManager::kSniperScene);
        t.runFor(1.5); // the animals are out and walking
    }
    game::SniperControllerScrip& rifle() { return *t->findFirst<game::SniperControllerScrip>(); }
    SceneObject& at(const char* path) { return *t->findByPath(path); }
    // Returns the first animal found that has not died, or null once all have. The callers use the
    // result straight away, so call it only while an animal is left.
    game::DeerEnemyAI* liveAnimal() {
        for (auto* a : t->findAll<game::DeerEnemyAI>())
            if (!a->Died) return a;
        return nullptr;
    }
    std::size_t aliveCount() {
        std::size_t n = 0;
        for (auto* a : t->findAll<game::DeerEnemyAI>())
            n += a->Died ? 0 : 1;
        return n;
    }
    // Aims at a living animal and fires: the bullet in flight.
    game::BulletScript& shootAnAnimal() {
        // The order matters: aim, fire, then one frame before the bullet is looked up. A miss
        // leaves no BulletScript in the world, as the dust test checks, so finding one is the
        // proof that the shot struck a zone.
        rifle().AimAt(&liveAnimal()->object());
        rifle().FireBullet();
        t.step();
        auto* bullet = t->findFirst<game::BulletScript>();
        EXPECT_NE(bullet, nullptr) << "the shot should have struck a hit zone";
        return *bullet;
    }
};

TEST_F(SniperScreen, TheLevelLineCountsTheAnimalsLeft) {
    // Bound by reference to the label's own string, so the same name reads the new text after the
    // step. A copy would go on saying 3 of 3.
    const std::string& line = at("Canvas/Hud/LevelText").get<Text>()->text();
    EXPECT_EQ(line, "Level 1 \u00b7 3 of 3 left");
    liveAnimal()->Damage(0, 0);
    t.step();
    EXPECT_EQ(line, "Level 1 \u00b7 2 of 3 left");
    // The level index counts from zero while the text counts from one: index 9 reads "Level 10".
    // The other two arguments are the animals left and the total, and none left still gives a full
    // line.
    EXPECT_EQ(game::LevelReadout::line(9, 0, 15), "Level 10 \u00b7 0 of 15 left");
}

TEST_F(SniperScreen, ScopeShowsOnlyAtTheHipAndUnscopeOnlyInTheScope) {
    SceneObject& scope = at("Canvas/Hud/Scope");
    SceneObject& unscope = at("Canvas/Hud/Unscope");
    EXPECT_TRUE(scope.activeSelf());
    EXPECT_FALSE(unscope.activeSelf());
    rifle().SetPositionScope();
    t.step();
    EXPECT_FALSE(scope.activeSelf());
    EXPECT_TRUE(unscope.activeSelf());
    rifle().SetPositionIdle();
    t.step();
    EXPECT_TRUE(scope.activeSelf());
    EXPECT_FALSE(unscope.activeSelf());
}

// The animal's name and distance under the crosshair sit below the menu button, not under it,
// and the markers slide past every readout and button, those two included.
TEST_F(SniperScreen, NoReadoutOfTheHudLiesUnderAButtonOrAMarker) {
    // Sorts the HUD's direct children. Button is tested first, so a button that also carries a
    // Text counts as a button and is not compared with itself as a readout.
    std::vector<SceneObject*> buttons, readouts;
    for (SceneObject* child : at("Canvas/Hud").children())
        if (child->get<Button>())
            buttons.push_back(child);
        else if (child->get<Text>())
            readouts.push_back(child);
    // Without these minimums an empty list would let the loops below pass without comparing
    // anything.
    ASSERT_GE(buttons.size(), 4u);
    ASSERT_GE(readouts.size(), 4u);
    for (SceneObject* readout : readouts)
        for (SceneObject* button : buttons)
            EXPECT_FALSE(readout->get<RectTransform>()->rect().overlaps(
                button->get<RectTransform>()->rect()))
                << readout->name() << " lies under " << button->name();

    // Each button and readout found above must be listed in KeepClear. Adding one to the HUD
    // without adding it there fails here, since the markers steer clear of nothing but that list.
    const auto& keptClear = t->findFirst<game::PreyMarkers>()->KeepClear;
    for (const auto& widgets : {buttons, readouts})
        for (SceneObject* widget : widgets)
            EXPECT_TRUE(std::any_of(keptClear.begin(), keptClear.end(),
                                    [&](const auto& kept) { return kept.get() == widget; }))
                << "markers may cover " << widget->name();
}

TEST_F(SniperScreen, MarkersPointAtThePreyOutOfView) {
    using game::EdgeMarkers;
    using game::PreyMarkers;
    const Vec2 canvas{1920, 1080};
    struct Case {
        Vec3 viewport;
        bool scoped;
        bool marked;
        Vec2 place;
    };
    // Viewport x and y run from 0 to 1 across the view, and z is the depth, negative behind the
    // camera. With a margin of 70 on a canvas 1920 wide, the right edge is 1920 - 70 = 1850, and
    // the bottom edge is y = 70, counted upwards. A point in view gets no marker at all.
    const Case cases[] = {
        {{0.5f, 0.5f, 50}, false, false, {}},
        {{1.5f, 0.5f, 50}, false, true, {1850, 540}},   // right of the view: the right edge
        {{0.5f, -1, 50}, false, true, {960, 70}},       // below: the bottom edge
        {{0.25f, 0.5f, -50}, false, true, {1850, 540}}, // behind on the left: mirrored
        {{-2, 0.5f, 50}, true, true, {218, 540}},       // scoped: in the black beside the lens
    };
    for (const Case& c : cases) {
        auto place = EdgeMarkers::placeFor(c.viewport, canvas, 70, c.scoped);
        // Must stop the test on a mismatch, because the lines below read the optional's value.
        ASSERT_EQ(place.has_value(), c.marked) << c.viewport.x << "," << c.viewport.y;
        if (c.marked) {
            EXPECT_NEAR(place->x, c.place.x, 1) << c.viewport.x;
            EXPECT_NEAR(place->y, c.place.y, 1) << c.viewport.y;
        }
    }

    // Turned as far left as the rifle goes, the prey ahead and to the right are out of view.
    rifle().rotationY = rifle().ClampValueX.x;
    t.step();
    auto* markers = t->findFirst<PreyMarkers>();
    std::size_t shown = 0;
    for (const auto& m : markers->markers())
        shown += m && m->activeSelf() ? 1 : 0;
    EXPECT_GE(shown, 1u);
    // Prey in view needs no marker and dead prey gets none, so the living animals are the upper
    // bound.
    EXPECT_LE(shown, aliveCount());
    // Each shown marker is compared with those placed before it, which covers every pair once.
    std::vector<Vec2> placed;
    for (const auto& m : markers->markers())
        if (m && m->activeSelf()) {
            EXPECT_NE(m->getInChildren<Text>()->text().find('m'), std::string::npos);
            Vec2 at = m->get<RectTransform>()->anchoredPosition;
            for (Vec2 other : placed)
                EXPECT_GE(glm::distance(at, other), 60) << "markers must not cover each other";
            placed.push_back(at);
        }
}

TEST_F(SniperScreen, MarkersSlidePastTheReadoutsAndButtonsTheyWouldCover) {
    rifle().rotationY = rifle().ClampValueX.x;
    t.step();
    auto* markers = t->findFirst<game::PreyMarkers>();
    // Collected anew at each call, since a step may show, hide or move markers; a list kept from
    // before the step could be out of date.
    auto shownMarkers = [&] {
        std::vector<SceneObject*> shown;
        for (const auto& m : markers->markers())
            if (m && m->activeSelf()) shown.push_back(m.get());
        return shown;
    };
    ASSERT_FALSE(shownMarkers().empty());
    SceneObject& first = *shownMarkers().front();

    // A readout right where that marker and its distance label sit.
    SceneObject& readout = t->create("Readout", first.parent());
    // The same parent and zero anchors put the box in the coordinates the marker's
    // anchoredPosition is given in, so copying that value lays the box over it.
    auto& box = readout.add<RectTransform>();
    box.anchorMin = box.anchorMax = Vec2(0);
    box.anchoredPosition = first.get<RectTransform>()->anchoredPosition;
    box.sizeDelta = {200, 140};
    // The scene's own list is emptied first, leaving this readout as the one thing to avoid. It
    // must be in place before the step, in which the markers are laid out again.
    markers->KeepClear.clear();
    markers->KeepClear.emplace_back(&readout);
    t.step();

    const engine::Rect covered = box.rect();
    ASSERT_FALSE(shownMarkers().empty());
    for (SceneObject* m : shownMarkers()) {
        EXPECT_FALSE(covered.overlaps(m->get<RectTransform>()->rect()))
            << "the marker covers the readout";
        EXPECT_FALSE(
            covered.overlaps(m->getInChildren<Text>()->object().get<RectTransform>()->rect()))
            << "its label covers the readout";
    }
}

TEST_F(SniperScreen, TheBulletCameraShowsTheFlightAloneHearsItAndSkipsToTheSameKill) {
    SceneObject& hud = at("Canvas/Hud");
    SceneObject& skip = at("Canvas/Skip");
    EXPECT_TRUE(hud.activeSelf());
    EXPECT_FALSE(skip.activeSelf());

    game::BulletScript& bullet = shootAnAnimal();
    // The zone and its animal are taken while the bullet is in flight, so that the checks after
    // the skip can show that the kill fell on this very animal and the label named this very zone.
    game::DeerBodyPart* zone = bullet.hit.get();
    ASSERT_NE(zone, nullptr);
    auto* target = zone->object().getInParent<game::DeerEnemyAI>();
    t.step();
    EXPECT_FALSE(hud.activeSelf()) << "scope mask, crosshair, buttons and readouts hidden";
    EXPECT_TRUE(skip.activeSelf());
    EXPECT_TRUE(at("Canvas/HitInfo").activeSelf()) << "the hit label may stay";
    // The sound goes on, heard from the bullet camera.
    auto& audio = t->system<Audio>();
    EXPECT_TRUE(audio.listening());
    ASSERT_TRUE(audio.earPosition().has_value());
    EXPECT_LT(glm::distance(*audio.earPosition(), bullet.Cameraa->position()), 1e-4f);

    // The impact must still be to come here, otherwise the skip would have nothing to bring
    // forward and the checks after it would prove nothing.
    EXPECT_FALSE(bullet.funcCalled);
    skip.get<Button>()->click();
    t.step();
    EXPECT_TRUE(bullet.funcCalled) << "the skip brings the impact at once";
    EXPECT_TRUE(target->Died) << "the same animal falls";
    EXPECT_EQ(at("Canvas/HitInfo").get<Text>()->text(), engine::enumName(zone->Part) + " Hit");
    EXPECT_FALSE(skip.activeSelf()) << "nothing left to skip";
    // The rest of the shot keeps its timings: the main camera is back 2 s after the impact.
    t.runFor(1.9);
    EXPECT_FALSE(hud.activeSelf());
    t.runFor(0.2);
    EXPECT_TRUE(hud.activeSelf());
    EXPECT_TRUE(rifle().CameraMain->activeSelf());
}

TEST_F(SniperScreen, TheMidScreenBannerNamesEachHitsZoneForTwoSecondsWhileTheSmallLabelKeepsIt) {
    SceneObject& banner = at("Canvas/ZoneBanner/Label");
    EXPECT_FALSE(banner.activeSelf());
    game::BulletScript& bullet = shootAnAnimal();
    // Kept as a string of its own, because it is compared again some two seconds later, without
    // relying on the bullet still being there.
    const std::string zone = engine::enumName(bullet.hit->Part) + " Hit";
    t.step();
    ASSERT_TRUE(banner.activeSelf());
    EXPECT_EQ(banner.get<Text>()->text(), zone);
    t.runFor(1.8); // real time, whatever the bullet camera does to game time
    EXPECT_TRUE(banner.activeSelf());
    t.runFor(0.3);
    EXPECT_FALSE(banner.activeSelf()) << "gone 2 s after the hit";
    EXPECT_EQ(at("Canvas/HitInfo").get<Text>()->text(), zone) << "the readout keeps the last hit";
}

TEST_F(SniperScreen, EveryShotFlashesAndKicksAndAMissRaisesDustOrBark) {
    SceneObject& hands = *rifle().HandsWitAnim;
    auto& particles = t->system<Particles>();
    // Counts objects by their exact name. The "(Clone)" ending marks a spawned copy, so an
    // effect's template, named without it, is not counted.
    auto clones = [&](const char* name) {
        std::size_t n = 0;
        for (auto& o : t->objects())
            n += o->name() == name ? 1 : 0;
        return n;
    };
    // At the ground a little ahead.
    rifle().rotationX = 25;
    rifle().rotationY = 0;
    t.step();
    // No animal may be under the crosshair, or the shot would fly a bullet instead of raising
    // dust.
    ASSERT_EQ(rifle().AnimalName->text(), "");
    rifle().FireBullet();
    t.step();
    EXPECT_EQ(clones("SniperMuzzleFlash(Clone)"), 1u);
    EXPECT_EQ(clones("SniperDust(Clone)"), 1u);
    // An Euler angle may come back as 357 rather than -3. The remainder by 360 folds it into -180
    // to 180, so 357 becomes -3 and a kick upwards reads as negative.
    EXPECT_LT(std::remainder(hands.localEuler().x, 360.0f), -1) << "the rifle kicks up";
    t.step();
    EXPECT_GT(particles.particles().size(), 20u);
    int rising = 0;
    for (const Particle& p : particles.particles()) {
        ASSERT_TRUE(std::isfinite(p.position.y));
        rising += p.velocity.y > 0 ? 1 : 0;
    }
    EXPECT_GT(rising, 20) << "the dust rises off the ground";
    EXPECT_EQ(t->findFirst<game::BulletScript>(), nullptr) << "a miss flies no bullet";
    t.runFor(1);
    EXPECT_NEAR(std::remainder(hands.localEuler().x, 360.0f), 0, 0.05f) << "and settles back";

    // At a tree: bark.
    SceneObject* tree = nullptr;
    // Picks the tree nearest the world's origin, since the lengths are of positions and not of
    // distances from the rifle.
    for (SceneObject* o : t->findAllWithTag("Wood"))
        if (!tree || glm::length(o->position()) < glm::length(tree->position())) tree = o;
    ASSERT_NE(tree, nullptr);
    rifle().AimAt(tree);
    t.step();
    rifle().FireBullet();
    t.step();
    EXPECT_EQ(clones("SniperBark(Clone)"), 1u);
    t.runFor(3);
    EXPECT_EQ(clones("SniperBark(Clone)"), 0u) << "the effect's object goes";
}

} // namespace
} // namespace sniper_test
