// Rewards in the Jungle wave hunt as shipped: a stag pays as a deer does, every kill's pay
// shows where the animal fell and beside the coin counter, the instant-kill charge makes every
// hit a kill for its 20 s, and the cleared wave's panel shows the run's record.
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "game/field/DeerAi.h"
#include "game/field/GameMaster.h"
#include "game/field/StagAi.h"
#include "game/progress/CoinFloats.h"
#include "game/progress/HuntRun.h"
#include "game/progress/InstantKill.h"
#include "game/progress/KillFloats.h"
#include "kits/shooter/FpsPlayer.h"
#include "kits/shooter/WeaponInventory.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using testing_support::TestWorld;

// Plays the shipped Jungle scene with its own player and weapons: a test places an animal from a
// scene template, shoots it down and then looks at what the kill left behind. A kill's effects
// spread to the wallet preference, the two floating texts and the run's record, and the tests read
// them after a further step or a short wait. The in-memory store is set before the scene loads, so
// every test starts with no coins and no best results.
struct Jungle : ::testing::Test {
    TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    kits::FpsPlayer* player = nullptr;
    kits::WeaponInventory* inventory = nullptr;

    void SetUp() override {
        t->setPrefs(prefs);
        t->system<Scenes>().load("Jungle");
        // The step lets the loaded scene come up before its player and inventory are looked for.
        t.step();
        player = t->findFirst<kits::FpsPlayer>();
        inventory = t->findFirst<kits::WeaponInventory>();
        ASSERT_TRUE(player && inventory);
    }
    // The template is dereferenced at once, so the name must be one the loaded scene defines.
    SceneObject& spawn(const char* name, Vec3 at) {
        return t->instantiate(*t->system<Scenes>().findTemplate(name), at);
    }
    // Shoots at `target` until `down` holds; the shots it took.
    int shootUntil(SceneObject& target, const std::function<bool()>& down, int most = 12) {
        int shots = 0;
        // The condition is asked before each shot, so the shot that fells the animal is the last
        // one counted. The limit ends the loop when it is never met; callers check the state or
        // the count afterwards.
        while (!down() && shots < most) {
            // Aimed anew for each shot, since the animal may have moved during the wait.
            player->AimAt(&target);
            inventory->Fire();
            ++shots;
            t.runFor(0.7);
        }
        return shots;
    }
    // Collects by object name, so that a test sees duplicates as well as absence: one kill must
    // give exactly one "KillPay".
    std::vector<std::string> texts(const char* name) {
        std::vector<std::string> out;
        for (Text* text : t->findAll<Text>())
            if (text->object().name() == name) out.push_back(text->text());
        return out;
    }
};

TEST_F(Jungle, AStagShotDownPaysAsADeerDoesAndShowsItsPayTwice) {
    SceneObject& stag = spawn("FieldStag", {0, 0, 9});
    auto* ai = stag.get<game::StagAi>();
    SceneObject* head = stag.child("HeadZone");
    ASSERT_TRUE(ai && head);
    shootUntil(*head, [&] { return ai->isDead; });
    ASSERT_TRUE(ai->isDead);
    t.step();
    EXPECT_EQ(prefs->getInt("HightScore"), 100);
    EXPECT_EQ(prefs->getInt("DinoKilled"), 1);
    auto* coinFloats = t->findFirst<game::CoinFloats>();
    EXPECT_EQ(coinFloats->shownTexts(), std::vector<std::string>{"+100 Stag"});
    EXPECT_EQ(texts("KillPay"), std::vector<std::string>{"+100"});
    // The floats must be removed and not just faded out, hence the search for the object itself
    // below.
    t.runFor(3); // both fade and go
    EXPECT_TRUE(coinFloats->shownTexts().empty());
    EXPECT_EQ(t->findByPath("Canvas/CoinFloat"), nullptr);
    EXPECT_TRUE(texts("KillPay").empty());
    // The record keeps the kill after its floats are gone.
    EXPECT_EQ(t->findFirst<game::HuntRun>()->result().kills, 1);
}

TEST_F(Jungle, TheInstantKillChargeMakesEveryHitAKillForTwentySecondsWithItsTimerShowing) {
    auto* charge = t->findFirst<game::InstantKill>();
    ASSERT_NE(charge, nullptr);
    EXPECT_FALSE(charge->timer->object().activeInHierarchy());
    // The charge starts from the stored count rising by one, noticed within the next step; nothing
    // calls it directly.
    prefs->setInt("Consumable", prefs->getInt("Consumable") + 1); // as the power-up grants it
    t.step();
    ASSERT_TRUE(charge->active());
    EXPECT_TRUE(charge->timer->object().activeInHierarchy());
    EXPECT_EQ(charge->timer->text(), "INSTANT KILL  20 s");

    SceneObject& deer = spawn("FieldDeer", {0, 0, 8});
    auto* ai = deer.get<game::DeerAi>();
    // One shot is enough here, where the uncharged deer further down needs at least two.
    EXPECT_EQ(shootUntil(deer, [&] { return ai->BulletHit >= 3; }), 1);

    // Shooting the first deer already used 0.7 s of the charge, so 20 s more goes past its end.
    t.runFor(20);
    EXPECT_FALSE(charge->active());
    EXPECT_FALSE(charge->timer->object().activeInHierarchy());
    SceneObject& second = spawn("FieldDeer", {2, 0, 8});
    auto* other = second.get<game::DeerAi>();
    // A lower bound, because a missed shot may add to the two hits needed.
    EXPECT_GE(shootUntil(second, [&] { return other->BulletHit >= 3; }), 2)
        << "a deer takes two hits again once the charge is spent";
}

TEST_F(Jungle, TheClearedWavesPanelShowsTheRunsRecord) {
    SceneObject& deer = spawn("FieldDeer", {0, 0, 8});
    auto* ai = deer.get<game::DeerAi>();
    // The number of shots is kept and compared with the panel's figure instead of being assumed.
    int shots = shootUntil(deer, [&] { return ai->BulletHit >= 3; });
    t.step();
    // The routine is started by name, without playing a whole wave; the 2.5 s leave it time to
    // bring up the panel.
    t->findFirst<game::GameMaster>()->startRoutine("WaitFroWhile"); // as the spawner does
    t.runFor(2.5);
    SceneObject* box = t->findByPath("Canvas/LevelCompletPanel/RunSummary");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->activeInHierarchy());
    std::string figures = box->child("Figures")->get<Text>()->text();
    EXPECT_NE(figures.find("Coins  +100\nKills  1\nShots  " + std::to_string(shots)),
              std::string::npos)
        << figures;
    // The distance depends on where the deer stood when hit, so just the unit and the struck part
    // are checked.
    EXPECT_NE(figures.find("m  \u00b7  Body"), std::string::npos) << figures;
    // Winning gives one star and accuracy may add more, while one deer's coins are exact. No level
    // is stored, hence the 0 in the key.
    EXPECT_GE(prefs->getInt("BestStarsJL0"), 1);
    EXPECT_EQ(prefs->getInt("BestCoinsJL0"), 100);
}

} // namespace
