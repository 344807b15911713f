// The small relays of the field hunts: level groups, the crosshair, the gauges, the vehicle
// that runs deer over, the grenade counter, self-removal and the weapon loader.
#include "engine/animation/ClipAnimation.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/CrosssHairTransform.h"
#include "game/field/DeerAi.h"
#include "game/field/EnemyManager.h"
#include "game/field/GameOverVehicle.h"
#include "game/field/GrenadeText.h"
#include "game/field/bloodFind.h"
#include "game/field/destrydino.h"
#include "game/field/healthFind.h"
#include "game/field/lookAtdino.h"
#include "game/frontend/GunLockManagemnt.h"
#include "game/frontend/LockingManagementModren.h"
#include "kits/shooter/WeaponInventory.h"
#include "tests/game/field/FieldWorld.h"

#include <gtest/gtest.h>

namespace field_test {
namespace {

TEST(LevelGroups, OnlyTheGroupOfTheModernDayLevelIsActive) {
    FieldWorld w;
    // The level is a static that outlives the test. It is put back right after the step, which is
    // safe for the checks below because the groups have been switched by then.
    int saved = game::LockingManagementModren::LevelNumberMMD;
    game::LockingManagementModren::LevelNumberMMD = 3;
    auto& manager = w.t->create("Enemies").add<game::EnemyManager>();
    for (int i = 0; i < 5; ++i)
        manager.enemyLevels.push_back(&w.t->create("Group" + std::to_string(i)));
    w.t.step();
    game::LockingManagementModren::LevelNumberMMD = saved;
    EXPECT_EQ(manager.lvlNo, 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(manager.enemyLevels[std::size_t(i)]->activeSelf(), i == 3) << i;
}

// A camera looking down +Z at a box 10 m ahead.
struct Aim : ::testing::Test {
    // The world is declared first because the two references below are initialised from objects
    // created in it.
    FieldWorld w;
    SceneObject& camera = w.t->create("Camera");
    SceneObject& box = w.t->create("Box");

    void SetUp() override {
        camera.setTag("MainCamera");
        // Camera and box share x = 0 and height 1, so the unrotated view ray meets the middle of
        // the box.
        camera.setPosition({0, 1, 0});
        camera.add<Camera>();
        box.setPosition({0, 1, 10});
        box.add<BoxCollider>();
    }
    void lookAway() { camera.setEuler({-80, 0, 0}); } // at the sky
};

TEST_F(Aim, TheCrosshairReactsToFleshAndKeepsItsLastClipOnAMiss) {
    SceneObject& hair = w.t->create("CrossHair");
    auto& clips = hair.add<ClipAnimation>();
    clips.clips = {"crosshair", "crosshairout"};
    // Without automatic play, the current clip can only be one that the crosshair component chose.
    clips.playAutomatically = false;
    hair.add<game::CrosssHairTransform>();
    box.setTag("Flesh");
    w.t.step();
    EXPECT_EQ(clips.current(), "crosshair");
    // Looking at nothing must not change the clip. To get the other one, the ray has to hit
    // something again that is not tagged Flesh, so the box loses its tag before the camera turns
    // back.
    lookAway();
    w.t.step();
    EXPECT_EQ(clips.current(), "crosshair");
    box.setTag("Untagged");
    camera.setEuler({0, 0, 0});
    w.t.step();
    EXPECT_EQ(clips.current(), "crosshairout");
}

TEST_F(Aim, TheAnimalUnderTheAimShowsItsShareOfHitPointsOnTheBloodOverlay) {
    SceneObject& overlay = w.t->create("Blood");
    overlay.add<game::bloodFind>();
    auto& bar = overlay.add<Image>();
    box.setTag("Flesh");
    auto& damage = box.add<kits::CharacterDamage>();
    damage.hitPoints = 80;
    box.add<game::lookAtdino>();
    // This first frame runs with all 80 hit points, before any damage. After losing 20 the share
    // is 60 / 80 = 0.75.
    w.t.step();
    damage.ApplyDamage(20);
    w.t.step();
    EXPECT_TRUE(overlay.activeSelf());
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.75f);
    // The box stays under the aim and keeps its components; losing the tag alone is enough to hide
    // the overlay on the next frame.
    box.setTag("Untagged");
    w.t.step();
    EXPECT_FALSE(overlay.activeSelf());
}

TEST(Gauges, TheDamageGaugeReturnsToItsHitPointsAndTheGrenadeCounterShowsAmmo) {
    FieldWorld w;
    SceneObject& gaugeObject = w.t->create("Gauge");
    auto& image = gaugeObject.add<Image>();
    gaugeObject.add<game::healthFind>();
    w.t.step();
    // The fill is pushed down by hand with no damage behind it, and one frame must bring it back
    // to full.
    image.fillAmount -= 0.061f;
    w.t.step();
    EXPECT_FLOAT_EQ(image.fillAmount, 1);

    SceneObject& grenades = w.t->create("Grenades");
    auto& weapon = w.t->create("Grenade").add<kits::Weapon>();
    weapon.ammo = 3;
    auto& counter = grenades.add<game::GrenadeText>();
    // The field names read the other way round from their contents: grenade takes the text label
    // and grenadeText takes the weapon whose ammo is shown.
    counter.grenade = &grenades.add<Text>();
    counter.grenadeText = &weapon;
    w.t.step();
    EXPECT_EQ(counter.grenade->text(), "3");
}

TEST(Vehicle, ADeerItRunsIntoDiesOnItsNextFrameAndPays) {
    FieldWorld w;
    SceneObject& deerObject = w.t->create("Deer");
    deerObject.setPosition({0, 1, 6});
    deerObject.add<RigidBody>().isKinematic = true;
    deerObject.add<BoxCollider>().size = {1, 1, 2};
    auto& deer = deerObject.add<game::DeerAi>();
    SceneObject& car = w.t->create("Car");
    car.setPosition({0, 1, 0});
    car.add<BoxCollider>().size = {2, 1, 2};
    auto& body = car.add<RigidBody>();
    car.add<game::GameOverVehicle>();
    w.t.step();
    // The faces start 4 m apart: the car's front is at z = 1 and the deer's near side at z = 5. At
    // 12 m/s they meet after about a third of a second, well within the 2 s limit.
    body.setVelocity({0, 0, 12});
    ASSERT_TRUE(w.t.runUntil([&] { return deer.BulletHit == 4; }, 2));
    // The collision only sets BulletHit to 4. The deer acts on that in its own later frame, so the
    // payment needs further steps before it can be read.
    w.t.step(2);
    EXPECT_EQ(w.coins(), 100);
}

TEST(SelfRemoval, GoesFifteenSecondsAfterItsFirstFrame) {
    FieldWorld w;
    SceneObject& egg = w.t->create("Egg");
    egg.add<game::destrydino>();
    Ref<SceneObject> alive = &egg;
    // The two runs end at 14.9 s and 15.1 s, on either side of the fifteen-second mark.
    w.t.runFor(14.9);
    EXPECT_TRUE(alive);
    w.t.runFor(0.2);
    EXPECT_FALSE(alive);
}

TEST(WeaponLoader, TheStoredWeaponIsDrawnFirstAndOwnershipFollowsTheStoreForTenFrames) {
    FieldWorld w;
    w.prefs->setInt("currentWeapon", 3);
    // Ownership is stored under currentWeapon plus the slot number, while the bare key holds the
    // selected slot. Here slots 0 and 3 are owned and slot 3 is selected.
    w.prefs->setInt("currentWeapon0", 1);
    w.prefs->setInt("currentWeapon3", 1);
    SceneObject& playerObject = w.player->object();
    auto& inventory = playerObject.add<kits::WeaponInventory>();
    for (int i = 0; i < 7; ++i)
        inventory.weapons.push_back(
            &w.t->create("Weapon" + std::to_string(i), &playerObject).add<kits::Weapon>());
    // The loader is created inert so that its weapon list can be filled before it starts; wake
    // then runs its start-up with the list complete.
    SceneObject& loaderObject = w.t->createInert("Loader");
    auto& loader = loaderObject.add<game::GunLockManagemnt>();
    for (int k = 0; k < 5; ++k)
        loader.weaponObje.push_back(inventory.weapons[std::size_t(k + 2)]);
    w.t->wake(loaderObject);
    // The first weapon is checked before any step, since it has to be set in time for the
    // inventory's own first frame.
    EXPECT_EQ(inventory.firstWeapon, 5);
    w.t.step();
    EXPECT_EQ(inventory.currentWeapon, 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(loader.weaponObje[std::size_t(k)]->haveWeapon, k == 0 || k == 3) << k;
    // One step has already run, so nine more reach the tenth and last frame in which the store is
    // copied.
    w.t.step(9);
    EXPECT_EQ(loader.called, 10);
    // The store has no key for slot 1, so a further copy would take the weapon away again. That it
    // survives three more frames, with called still at 10, shows the copying has ended.
    loader.weaponObje[1]->haveWeapon = true; // given by a power-up
    w.t.step(3);
    EXPECT_TRUE(loader.weaponObje[1]->haveWeapon);
    EXPECT_EQ(loader.called, 10);
}

} // namespace
} // namespace field_test
