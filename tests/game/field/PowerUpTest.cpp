// Power-ups: the offer shown and hidden by the trigger, acceptance through the ads manager, and
// what each kind grants once the reward comes back.
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/field/PowerUpScript.h"
#include "kits/shooter/WeaponInventory.h"
#include "tests/game/field/FieldWorld.h"

#include <gtest/gtest.h>

namespace field_test {
namespace {

struct PowerUp : ::testing::Test {
    FieldWorld w;
    // Members are initialised in declaration order, so w must stay above panel, whose initialiser
    // creates an object in it.
    SceneObject* panel = &w.t->create("Offer");

    // Lays a trigger 20 m down +Z by default, away from the player at the origin, so no offer
    // appears by accident. Kind and panel are filled in before the caller steps the world.
    game::PowerUpScript& lay(game::PowerUpScript::State state, Vec3 at = {0, 0, 20}) {
        SceneObject& o = w.t->create("PowerUp");
        o.setPosition(at);
        o.add<SphereCollider>().isTrigger = true;
        auto& p = o.add<game::PowerUpScript>();
        p.state = state;
        p.ShowPanel = panel;
        return p;
    }
};

TEST_F(PowerUp, HealthAt23Of100HealsFullyDisappearsAndReportsInOrder) {
    auto& p = lay(game::PowerUpScript::State::Health);
    // The reference turns false once the object is destroyed, so it can still be tested after the
    // pickup is gone.
    Ref<SceneObject> alive = &p.object();
    w.player->hitPoints = 23;
    w.t.step();
    p.yes();
    // PowerCalling marks an accepted offer that awaits its reward: yes raises it to 1 and
    // RewardReturn puts it back to 0.
    EXPECT_EQ(w.prefs->getInt("PowerCalling"), 1);
    p.RewardReturn();
    w.t.step();
    EXPECT_FLOAT_EQ(w.player->hitPoints, 100);
    EXPECT_FALSE(alive);
    EXPECT_EQ(w.prefs->getInt("PowerCalling"), 0);
    std::vector<std::string> events = w.eventNames();
    ASSERT_GE(events.size(), 2u);
    // Only the last two names are compared, since other events may have been traced earlier. The
    // size check above must come first, because end() - 2 is invalid on a shorter list.
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"Power_Up_Item_Health", "Power_Up_Video_Watched"}));
}

TEST_F(PowerUp, TwoConsumablesRaiseTheCountByTwo) {
    // The reward is delivered without yes or a frame in between, so the grant must not depend on
    // either. Two separate pickups show that the stored count adds up.
    lay(game::PowerUpScript::State::InstantDeath).RewardReturn();
    lay(game::PowerUpScript::State::InstantDeath).RewardReturn();
    EXPECT_EQ(w.prefs->getInt("Consumable"), 2);
    EXPECT_EQ(w.events("Power_Up_Item_Instant_Death"), 2);
}

TEST_F(PowerUp, AWeaponIsGivenAndDrawn) {
    SceneObject& playerObject = w.player->object();
    auto& inventory = playerObject.add<kits::WeaponInventory>();
    for (int i = 0; i < 4; ++i)
        inventory.weapons.push_back(
            &w.t->create("Weapon" + std::to_string(i), &playerObject).add<kits::Weapon>());
    // Only weapon 0 is owned at first, so ownership of weapon 3 can come from the reward alone.
    // The same number ends the event name, Power_Up_Item_Gun_3.
    inventory.weapons[0]->haveWeapon = true;
    auto& p = lay(game::PowerUpScript::State::Pickable);
    p.WeaponeNumber = 3;
    w.t.step();
    p.RewardReturn();
    EXPECT_TRUE(inventory.weapons[3]->haveWeapon);
    EXPECT_EQ(inventory.currentWeapon, 3);
    EXPECT_EQ(w.events("Power_Up_Item_Gun_3"), 1);
}

TEST_F(PowerUp, WalkingInShowsTheOfferAndAnyColliderLeavingHidesIt) {
    SceneObject& playerObject = w.player->object();
    playerObject.add<SphereCollider>().radius = 0.5f;
    // Trigger contacts need a rigid body on the moving side; making it kinematic keeps gravity
    // from shifting the player out of the positions set here.
    playerObject.add<RigidBody>().isKinematic = true;
    SceneObject& dog = w.t->create("Dog");
    dog.setPosition({0, 0.5f, 20});
    dog.add<SphereCollider>().radius = 0.3f;
    dog.add<RigidBody>().isKinematic = true;
    auto& p = lay(game::PowerUpScript::State::Health);
    // With radius 2 around (0, 0, 20) the dog, half a metre up, is inside from the start while the
    // player is still 20 m away.
    p.object().get<SphereCollider>()->radius = 2;
    panel->setActive(false);
    w.t.step();
    EXPECT_FALSE(panel->activeSelf()); // the dog is no player
    playerObject.setPosition({0, 0.5f, 20});
    w.t.step();
    EXPECT_TRUE(panel->activeSelf());
    // Only the dog moves out of the trigger. The offer closes all the same, because leaving is not
    // filtered by tag as entering is.
    dog.setPosition({0, 0.5f, 40}); // the player stays inside
    w.t.step();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PowerUp, AcceptingWithoutARewardLeavesItInPlaceAndTheCallPending) {
    auto& p = lay(game::PowerUpScript::State::Health);
    Ref<SceneObject> alive = &p.object();
    p.yes();
    // Several frames pass so that a delayed removal or reset would be noticed.
    w.t.step(3);
    EXPECT_TRUE(alive);
    EXPECT_EQ(w.prefs->getInt("PowerCalling"), 1);
}

} // namespace
} // namespace field_test
