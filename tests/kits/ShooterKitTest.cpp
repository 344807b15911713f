// The shooter kit: the player's walk, jump and aim, the weapons' rounds, rate and reloads, the
// hit rules, character deaths, grenades and the inventory.
#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/core/Reflection.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/GroundCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "kits/shooter/CharacterDamage.h"
#include "kits/shooter/ClipFlash.h"
#include "kits/shooter/FpsPlayer.h"
#include "kits/shooter/HitRelay.h"
#include "kits/shooter/OnScreenStick.h"
#include "kits/shooter/ThrownGrenade.h"
#include "kits/shooter/WeaponInventory.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace kits {
namespace {

using namespace engine;

// Stands in for what a game hangs on its animals: a hit counter, a damage receiver and a death
// listener.
struct HitProbe : Behaviour {
    // The counter a weapon finds by name through its counterField. It starts at 1, so a counted
    // hit leaves 2.
    int BulletHit = 1;
    float lastDamage = 0;
    int hits = 0;
    // Static, hence shared by every probe and kept from test to test. A test that reads it must
    // set it to 0 first.
    static inline int deaths = 0;
    void Damage(float d) {
        lastDamage = d;
        hits += 1;
    }
    void Died() { deaths += 1; }
};
// The constant exists for its initialiser, which registers the probe before any test runs. Relays
// and death reports find the class and its methods by these strings, so a change here must be
// repeated where the tests spell them.
const bool probeRegistered = reflect<HitProbe>("KitHitProbe")
                                 .field("BulletHit", &HitProbe::BulletHit)
                                 .op("Damage", &HitProbe::Damage)
                                 .op("Died", &HitProbe::Died)
                                 .done();

// The player on flat ground at the origin looking down +Z, holding one gun.
struct Kit : ::testing::Test {
    // Members are initialised in the order they are declared, and each line below uses one above
    // it: the world, the player object, the pivot, then the eye. Keep that order.
    testing_support::TestWorld t;
    SceneObject& playerObject = t->create("Player");
    FpsPlayer& player = playerObject.add<FpsPlayer>();
    SceneObject& pivot = t->create("Pivot", &playerObject);
    SceneObject& eye = t->create("Eye", &pivot);
    Weapon* gun = nullptr;

    void SetUp() override {
        t->create("Ground").add<GroundCollider>();
        playerObject.setTag("Player");
        auto& capsule = playerObject.add<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        playerObject.add<RigidBody>().isKinematic = true;
        // The eye sits 1.6 m up, the height at which target() places its box, so an unturned gun
        // shoots level into the middle of it.
        pivot.setLocalPosition({0, 1.6f, 0});
        eye.setTag("MainCamera");
        eye.add<Camera>();
        player.cameraPivot = &pivot;
        gun = &t->create("Gun", &eye).add<Weapon>();
        gun->haveWeapon = true;
        // The shot and reload tests count on these numbers: three rounds in the clip and four in
        // reserve, half a second between shots at a rate of 2, and one second to reload.
        gun->clipSize = gun->ammoInClip = 3;
        gun->ammo = 4;
        gun->fireRate = 2;
        gun->reloadTime = 1;
        gun->counterField = "BulletHit";
    }
    // A target 10 m ahead at eye height.
    SceneObject& target(int layer = 0, bool trigger = false, Vec3 at = {0, 1.6f, 10}) {
        SceneObject& o = t->create("Target");
        o.setLayer(layer);
        o.setPosition(at);
        o.add<BoxCollider>().isTrigger = trigger;
        return o;
    }
    // The last step lets the game see the release. With 0 seconds the press and the release are
    // fed with no time between them, which the inventory test uses as a tap.
    void hold(Key key, double seconds) {
        Input& input = t->system<Input>();
        input.feedKey(key, true);
        t.runFor(seconds);
        input.feedKey(key, false);
        t.step();
    }
};

TEST_F(Kit, AShotTakesARoundAtMostFireRateTimesASecondAndAnEmptyClipReloadsItself) {
    t.step();
    gun->Fire();
    gun->Fire(); // too soon after the first: kept, not lost
    EXPECT_EQ(gun->ammoInClip, 2);
    // At a rate of 2 the second round is due 0.5 s after the first. The waits add up to 0.45 s and
    // then 0.51 s, just before and just after that.
    t.runFor(0.45);
    EXPECT_EQ(gun->ammoInClip, 2) << "the kept press waits for the fire rate";
    t.runFor(0.06);
    EXPECT_EQ(gun->ammoInClip, 1);
    t.runFor(0.5);
    EXPECT_EQ(gun->ammoInClip, 1) << "one press fires one round";
    // The last round leaves the clip empty, and the reload begins within the same call, without a
    // step or a call to Reload().
    gun->Fire();
    EXPECT_EQ(gun->ammoInClip, 0);
    EXPECT_TRUE(gun->reloading);
    // Unlike a press that comes too soon after a shot, one made during a reload is dropped: the
    // clip is still full at 3 once the reload ends.
    gun->Fire(); // nothing while reloading
    t.runFor(1.05);
    EXPECT_FALSE(gun->reloading);
    EXPECT_EQ(gun->ammoInClip, 3);
    EXPECT_EQ(gun->ammo, 1);
    // The clip lacks two rounds but the reserve holds one, so one moves over: 1 + 1 = 2, with 0
    // left.
    gun->ammoInClip = 1;
    gun->Reload();
    t.runFor(1.05);
    EXPECT_EQ(gun->ammoInClip, 2); // the reserve had one round left
    EXPECT_EQ(gun->ammo, 0);
    gun->Reload();
    t.runFor(1.05);
    EXPECT_EQ(gun->ammoInClip, 2); // a dry reserve reloads nothing
    // An endless reserve fills the clip from an ammo count of 0 and leaves that count at 0. Twice
    // round shows that the first refill uses nothing up.
    gun->endlessReserve = true;
    for (int round = 0; round < 2; ++round) {
        gun->ammoInClip = 0;
        gun->Reload();
        t.runFor(1.05);
        EXPECT_EQ(gun->ammoInClip, 3);
        EXPECT_EQ(gun->ammo, 0);
    }
}

TEST_F(Kit, EveryPressFiresOneRoundAndAHeldTriggerFiresOnlyAnAutomaticAtItsRate) {
    auto& inventory = playerObject.add<WeaponInventory>();
    inventory.weapons.push_back(gun);
    inventory.firstWeapon = 0;
    gun->clipSize = gun->ammoInClip = 30;
    gun->ammo = 0;
    gun->fireRate = 4;
    t.step();
    // Six quick presses, a little faster than the rate: each fires its round, none is lost.
    for (int i = 0; i < 6; ++i) {
        inventory.Fire();
        t.runFor(0.2);
    }
    t.runFor(1);
    EXPECT_EQ(gun->ammoInClip, 24);

    struct Case {
        const char* name;
        bool automatic;
        bool byKey; // Space, else the on-screen button
        // Two seconds at 4 rounds a second make 8. The check counts all the rounds gone, so the
        // round of the opening press falls within its tolerance of 1: an automatic may use 9 and a
        // semi-automatic 1.
        int fired;  // in 2 s held, after the press that began it
    };
    const Case cases[] = {{"an automatic held by Space", true, true, 8},
                          {"an automatic held on the button", true, false, 8},
                          {"a semi-automatic held by Space", false, true, 0},
                          {"a semi-automatic held on the button", false, false, 0}};
    SceneObject& canvas = t->create("Canvas");
    canvas.add<Canvas>();
    canvas.add<RectTransform>();
    SceneObject& fire = t->create("Fire", &canvas);
    // The button keeps its default anchors and the press below goes to 960, 540, so the two must
    // agree; moving the button means moving the press.
    fire.add<RectTransform>().sizeDelta = {200, 200};
    Button& button = fire.add<Button>();
    inventory.fireButton = &button;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gun->automatic = c.automatic;
        gun->ammoInClip = 30;
        t.runFor(1);
        Ui& ui = t->system<Ui>();
        if (c.byKey)
            hold(Key::Space, 2);
        else {
            ui.pressDown({960, 540});
            t.runFor(2);
            ui.release({960, 540});
            t.step();
        }
        EXPECT_NEAR(30 - gun->ammoInClip, c.fired, 1);
        // The count is taken after the release and must stand still for a second, which would
        // catch a trigger left held by the key or the button.
        int after = gun->ammoInClip;
        t.runFor(1);
        EXPECT_EQ(gun->ammoInClip, after) << "let go, it stops";
    }
}

TEST_F(Kit, HitsRaiseDefaultLayerCountersReachRelaysWithTheDamageAndPassThroughDeafTriggers) {
    struct Case {
        int layer;
        bool relay;
        int counter;
        float damage;
    };
    // The default layer 0 raises the counter from 1 to 2. On layer 8 it stays at 1, and the damage
    // of 25 arrives only where a relay passes it on.
    for (Case c : {Case{0, false, 2, 0}, Case{8, false, 1, 0}, Case{8, true, 1, 25}}) {
        SceneObject& deaf = target(0, true, {0, 1.6f, 5}); // a pickup volume on the way
        SceneObject& o = target(c.layer);
        auto& probe = o.add<HitProbe>();
        if (c.relay) o.add<HitRelay>().onHit = {{&o, "KitHitProbe", "Damage", {}}};
        gun->damage = 25;
        // Longer than the half second between shots, so Fire() acts at once and its effect can be
        // read without a step. The three cases use up exactly the three rounds in the clip.
        t.runFor(0.6);
        gun->Fire();
        EXPECT_EQ(probe.BulletHit, c.counter) << c.layer;
        EXPECT_FLOAT_EQ(probe.lastDamage, c.damage) << c.layer;
        // Both objects stand in the line of fire, so they must be gone before the next case, or
        // its shot would strike the old target.
        t->destroy(o);
        t->destroy(deaf);
        t.step();
    }
}

TEST_F(Kit, ACharacterDiesAtZeroReportsOnceStopsAndIsRemovedLater) {
    SceneObject& o = target(8);
    // There are now two probes of the reported class, this one and the victim's own. The total of
    // 1 below shows that one of them is told, and told once.
    t->create("Listener").add<HitProbe>();
    auto& walker = o.add<HitProbe>();
    auto& pose = o.add<Animator>();
    auto& damage = o.add<CharacterDamage>();
    damage.hitPoints = 50;
    damage.removeAfter = 2;
    damage.reportClass = "KitHitProbe";
    damage.reportMethod = "Died";
    HitProbe::deaths = 0;
    // A Ref turns false when its object is destroyed, so it can be tested after the removal, when
    // the plain reference o may no longer be used.
    Ref<SceneObject> alive = &o;
    // Two shots are needed: 50 - 30 leaves 20, and the second takes the rest. The third blow,
    // dealt by hand to the dead character, must not report again.
    gun->damage = 30;
    t.step();
    gun->Fire();
    EXPECT_FALSE(damage.dead);
    t.runFor(0.6);
    gun->Fire();
    EXPECT_TRUE(damage.dead);
    damage.ApplyDamage(30);
    EXPECT_EQ(HitProbe::deaths, 1);
    // Death switches off the other behaviours on the object, so a dead animal stops walking while
    // its Animator is told to play the fall.
    EXPECT_FALSE(walker.enabled());
    EXPECT_TRUE(pose.getBool("Die"));
    t.runFor(1.9);
    EXPECT_TRUE(alive);
    t.runFor(0.2);
    EXPECT_FALSE(alive);
}

TEST_F(Kit, ARagdollDeathDropsTheBodyAndStillReports) {
    SceneObject& o = target(8);
    t->create("Listener").add<HitProbe>();
    auto& body = o.add<RigidBody>();
    body.isKinematic = true;
    auto& pose = o.add<Animator>();
    auto& damage = o.add<CharacterDamage>();
    damage.ragdollDeath = true;
    damage.reportClass = "KitHitProbe";
    damage.reportMethod = "Died";
    HitProbe::deaths = 0;
    t.step();
    // A character starts with 100 hit points unless told otherwise, so this one blow is deadly. No
    // step follows: the body is let go, the animator stopped and the death reported within the
    // call.
    damage.ApplyDamage(100);
    EXPECT_FALSE(body.isKinematic);
    EXPECT_FALSE(pose.enabled());
    EXPECT_EQ(HitProbe::deaths, 1);
}

TEST_F(Kit, AGrenadeFliesGoesOffAfterItsFuseAndHurtsByDistanceWithinItsRadius) {
    // This is the pattern the gun copies from. Made inert in the template scene, it does not burn
    // its own fuse, and the search for live grenades below does not count it.
    SceneObject& grenade = t->createInert("Grenade", nullptr, World::kTemplateScene);
    grenade.add<SphereCollider>().radius = 0.08f;
    grenade.add<RigidBody>().mass = 0.4f;
    auto& fuse = grenade.add<ThrownGrenade>();
    fuse.fuse = 1;
    fuse.radius = 6;
    fuse.damage = 100;
    gun->isGrenade = true;
    gun->grenade = &grenade;
    gun->ammo = 2;
    gun->throwSpeed = 5;
    std::vector<CharacterDamage*> struck;
    // One character stands 3 m to the side of the throw and one 30 m away, far beyond the radius
    // of 6. The near one must lose some but not all of its 100 points, which shows that the damage
    // falls off with distance.
    for (float x : {3.0f, 30.0f}) {
        SceneObject& o = t->create("Near");
        o.setPosition({x, 0.5f, 6});
        o.add<BoxCollider>();
        struck.push_back(&o.add<CharacterDamage>());
    }
    t.step();
    gun->Fire();
    // A throw is paid for from ammo, the reserve of the other weapons; there is no clip in
    // between.
    EXPECT_EQ(gun->ammo, 1);
    t.runFor(1.1);
    EXPECT_TRUE(t->findAll<ThrownGrenade>().empty());
    EXPECT_LT(struck[0]->hitPoints, 100);
    EXPECT_GT(struck[0]->hitPoints, 0);
    EXPECT_FLOAT_EQ(struck[1]->hitPoints, 100);
}

TEST_F(Kit, ThePlayerWalksOnTheGroundStopsAtAWallAndJumps) {
    t.step();
    SceneObject& wall = t->create("Wall");
    wall.setPosition({0, 1, 3});
    wall.add<BoxCollider>().size = {6, 2, 0.5f};
    hold(Key::W, 2);
    Vec3 at = playerObject.position();
    EXPECT_NEAR(at.x, 0, 1e-3f);
    EXPECT_GT(at.z, 2.0f);
    // The wall's near face is at 3 - 0.25 = 2.75 and the capsule's radius keeps the player's
    // centre 0.4 short of it, at 2.35. The last 0.05 is slack.
    EXPECT_LT(at.z, 3 - 0.25f - 0.4f + 0.05f);
    EXPECT_NEAR(at.y, 0, 1e-3f);
    player.Jump();
    t.runFor(0.2);
    EXPECT_GT(playerObject.position().y, 0.5f);
    t.runFor(1);
    EXPECT_TRUE(player.grounded);
    EXPECT_NEAR(playerObject.position().y, 0, 1e-3f);
}

TEST_F(Kit, AimingTurnsTheViewOntoTheTargetAndAShotHitsIt) {
    // Off to the left and above the eye, so that the aim needs both a turn and a tilt. A dot
    // product above 0.9999 means within about 0.8 degrees.
    SceneObject& o = target(0, false, {-6, 3, 8});
    auto& probe = o.add<HitProbe>();
    t.step();
    // The view turns within the call: the direction is read and the shot fired without a step in
    // between.
    player.AimAt(&o);
    Vec3 wanted = glm::normalize(o.position() - eye.position());
    EXPECT_GT(glm::dot(eye.forward(), wanted), 0.9999f);
    gun->Fire();
    EXPECT_EQ(probe.BulletHit, 2);
}

TEST_F(Kit, TheInventoryDrawsOnlyCarriedWeaponsByKeyWheelOrGift) {
    auto& inventory = playerObject.add<WeaponInventory>();
    for (int i = 0; i < 4; ++i) {
        std::string name = "W";
        name += char('0' + i);
        auto& w = t->create(name, &eye).add<Weapon>();
        w.haveWeapon = i != 2;
        inventory.weapons.push_back(&w);
    }
    inventory.firstWeapon = 1;
    t.step();
    EXPECT_EQ(inventory.currentWeapon, 1);
    EXPECT_FALSE(inventory.weapons[0]->object().activeSelf());
    EXPECT_TRUE(inventory.weapons[1]->object().activeSelf());
    // Number keys count from one and weapons from zero, so Num3 asks for weapon 2. Refused, it
    // leaves the current weapon in hand.
    hold(Key::Num3, 0); // weapon 2 is not carried
    EXPECT_EQ(inventory.currentWeapon, 1);
    t->system<Input>().feedScroll(1);
    t.step();
    EXPECT_EQ(inventory.currentWeapon, 3); // past the one not carried
    hold(Key::Num1, 0);
    EXPECT_EQ(inventory.currentWeapon, 0);
    // The gift is drawn at once, before any step, and its flag is set so that it counts as carried
    // from then on.
    inventory.GiveWeapon(2);
    EXPECT_EQ(inventory.currentWeapon, 2);
    EXPECT_TRUE(inventory.weapons[2]->haveWeapon);
    // An ownership loader that has not heard of the weapon taken in clears its flag: the player
    // can still draw it again, by key and by wheel.
    inventory.weapons[1]->haveWeapon = false;
    hold(Key::Num2, 0);
    EXPECT_EQ(inventory.currentWeapon, 1);
    hold(Key::Num1, 0);
    t->system<Input>().feedScroll(1);
    t.step();
    EXPECT_EQ(inventory.currentWeapon, 1);
}

TEST_F(Kit, TheOnScreenStickWalksThePlayerOnlyForADragThatBeganOnIt) {
    SceneObject& canvas = t->create("Canvas");
    canvas.add<Canvas>();
    auto& canvasRect = canvas.add<RectTransform>();
    canvasRect.anchorMin = {0, 0};
    canvasRect.anchorMax = {1, 1};
    SceneObject& pad = t->create("Stick", &canvas);
    auto& area = pad.add<RectTransform>();
    // Anchored to the corner at the origin, the pad has its middle at 200, 200 in the same
    // coordinates the mouse is fed in.
    area.anchorMin = area.anchorMax = {0, 0};
    area.anchoredPosition = {200, 200};
    area.sizeDelta = {200, 200};
    pad.add<Button>();
    auto& stick = pad.add<OnScreenStick>();
    stick.radius = 100;
    player.stick = &stick;
    Input& input = t->system<Input>();
    t.step();
    input.feedMouse({900, 900}); // a drag elsewhere turns the view, not the legs
    input.feedMouseButton(0, true);
    t.step();
    input.feedMouse({1000, 900});
    t.step();
    EXPECT_EQ(stick.direction, Vec2(0));
    // The button goes up before the pointer moves to the pad. A drag belongs to the place where it
    // began, so the next press has to start on the stick.
    input.feedMouseButton(0, false);
    input.feedMouse({200, 200});
    t.step();
    input.feedMouseButton(0, true);
    t.step();
    // The pointer is 200 above the middle while the stick's radius is 100, so the direction is cut
    // to length 1 and the player covers walkSpeed times one second.
    input.feedMouse({200, 400}); // pushed up past the rim: full speed ahead
    t.runFor(1);
    EXPECT_NEAR(stick.direction.y, 1, 1e-5f);
    EXPECT_NEAR(playerObject.position().z, player.walkSpeed * 1.0f, 0.2f);
    EXPECT_NEAR(playerObject.position().x, 0, 1e-3f);
    input.feedMouseButton(0, false);
    t.step();
    EXPECT_EQ(stick.direction, Vec2(0));
}

} // namespace
} // namespace kits

namespace kits {
namespace {

// A HUD flash: hidden at rest, full and swollen while its clip is held, fading by the clip's
// end, and back to rest, at its authored size, once the clip is over.
TEST(ClipFlashTest, AClipShowsTheElementSwollenThenFadesItBackToRest) {
    testing_support::TestWorld t;
    engine::SceneObject& o = t->create("Flash");
    auto& rect = o.add<engine::RectTransform>();
    rect.sizeDelta = {100, 40};
    auto& image = o.add<engine::Image>();
    // The authored alpha of 0.5 is what "full" means here: the flash returns to it rather than to
    // 1.
    image.color = {1, 0, 0, 0.5f};
    auto& text = o.add<engine::Text>();
    text.fontSize = 20;
    auto& clips = o.add<engine::ClipAnimation>();
    clips.clips = {"pop"};
    // Left to start by itself, the clip would already be showing at the first step, and the hidden
    // rest state could not be checked.
    clips.playAutomatically = false;
    clips.clipLength = 1;
    auto& flash = o.add<ClipFlash>();
    flash.peakScale = 2;
    flash.hold = 0.5f;
    t.step();
    EXPECT_FLOAT_EQ(image.color.a, 0);
    EXPECT_FLOAT_EQ(text.color.a, 0);

    clips.play("pop");
    t.runFor(0.25);
    // A quarter of the way through lies within the hold of 0.5, so the flash is at its peak: the
    // authored alpha and twice the size, 100 to 200 and the font from 20 to 40.
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
    EXPECT_FLOAT_EQ(image.color.r, 1);
    EXPECT_FLOAT_EQ(rect.sizeDelta.x, 200);
    EXPECT_EQ(text.fontSize, 40);
    t.runFor(0.5); // three quarters through: half the way back
    // At 0.75 the fade from 0.5 to 1 is half done: alpha 0.5 falls to 0.25 and the scale from 2 to
    // 1.5, so the height is 40 * 1.5 = 60. The tolerances allow for a frame either way.
    EXPECT_NEAR(image.color.a, 0.25f, 0.02f);
    EXPECT_NEAR(rect.sizeDelta.y, 60, 2);
    t.runFor(0.5);
    EXPECT_FALSE(clips.isPlaying());
    EXPECT_FLOAT_EQ(image.color.a, 0);
    EXPECT_FLOAT_EQ(rect.sizeDelta.x, 100);
    EXPECT_EQ(text.fontSize, 20);
}

} // namespace
} // namespace kits
