// The record of a run: what it counts from the hunts' events, the stars its rules give, the
// pay of a won course, the best result of each level and the box on the end panel.
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneError.h"
#include "engine/ui/Text.h"
#include "game/frontend/LockingManagementMountain.h"
#include "game/frontend/ScoreManager.h"
#include "game/progress/BestResults.h"
#include "game/progress/HuntRun.h"
#include "game/progress/LevelBadges.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using game::HuntRun;
using game::RunResult;
using game::StarRule;
using testing_support::TestWorld;

// Feeds a HuntRun by hand with the calls a hunt makes, then reads back what it counted, showed and
// stored. The fixture's world holds a won and a lost panel and a run tied to both; the tests send
// shots, hits and kills, close the run with runEnded, and look at the result, the summary box and
// the preferences. The in-memory store is shared between test and world, so a level number set
// before the end decides which best keys are written. The star rules, the level badges and the
// load checks need no such run and are tested outside the fixture.
struct Run : ::testing::Test {
    TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    SceneObject* won = nullptr;
    SceneObject* lost = nullptr;
    HuntRun* run = nullptr;

    void SetUp() override {
        t->setPrefs(prefs);
        SceneObject& canvas = t->create("Canvas");
        won = &t->create("Won", &canvas);
        lost = &t->create("Lost", &canvas);
        run = &t->create("Progress").add<HuntRun>();
        run->wonPanel = won;
        run->lostPanel = lost;
        run->list = "Sniper";
        // Two thresholds on one measure make steps: an accuracy from 0.6 to just under 1 meets one
        // rule, a perfect 1 meets both.
        run->starRules = {{"accuracy", 0.6f}, {"accuracy", 1}};
        // The first step comes after the fields are set, so the run starts with its panels, list
        // and rules in place.
        t.step();
    }
    static std::string textOf(SceneObject& panel, const char* line) {
        SceneObject* o = panel.child("RunSummary");
        SceneObject* label = o ? o->child(line) : nullptr;
        return label && label->get<Text>() ? label->get<Text>()->text() : "<none>";
    }
};

// Measures without a parameter here, such as timeLeft, keep the default of RunResult until the
// caller sets them.
RunResult runOf(bool won, int shots, int hits, float bestShot, int kills = 0) {
    RunResult r;
    r.won = won;
    r.shots = shots;
    r.hits = hits;
    r.bestShot = bestShot;
    r.kills = kills;
    return r;
}

TEST(Stars, AWonRunEarnsOneAndEachRuleMetOneMoreUpToThree) {
    // The lost run meets all three rules and still gets 0. The fourth case meets all three as well
    // (2/2, 120 m, 3 kills), which would be 1 + 3 = 4, and is held at 3.
    std::vector<StarRule> rules = {{"accuracy", 0.5f}, {"bestShot", 100}, {"kills", 3}};
    struct Case {
        RunResult result;
        int stars;
    } cases[] = {
        {runOf(false, 5, 5, 300, 5), 0},
        {runOf(true, 4, 1, 50), 1},
        {runOf(true, 4, 2, 50), 2}, // 0.5 is enough
        {runOf(true, 2, 2, 120, 3), 3},
        {runOf(true, 0, 0, 0), 1}, // no shot: no accuracy to speak of
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::starsFor(c.result, rules), c.stars)
            << c.result.hits << "/" << c.result.shots << " " << c.result.bestShot;
    // A course is judged without shots: 12 seconds left against a threshold of 10 adds one star to
    // the one for winning.
    RunResult course = runOf(true, 0, 0, 0);
    course.timeLeft = 12;
    EXPECT_EQ(game::starsFor(course, {{"timeLeft", 10}}), 2);
}

TEST_F(Run, CountsTheHuntsEventsAndShowsThemWithTheStarsOnTheWonPanel) {
    // The stored level becomes the end of the best keys, hence BestStarsSniper3 below.
    prefs->setInt("SniperLvl", 3);
    for (int i = 0; i < 4; ++i)
        run->shotFired();
    // The longest hit is kept together with its body part, so the later 80 and 90 do not replace
    // 151.6 and "Head"; the summary rounds it to 152.
    run->shotHit(151.6f, "Head");
    run->shotHit(80, "Body"); // the same shot: one hit
    run->shotFired();
    run->shotHit(90, "Legs");
    // A kill that pays nothing still counts as a kill: two kills, 0 + 100 coins.
    run->animalKilled(nullptr, 0);
    run->animalKilled(nullptr, 100);
    run->runEnded(true, 0);
    EXPECT_EQ(run->result().shots, 5);
    EXPECT_EQ(run->result().hits, 2);
    EXPECT_EQ(run->result().kills, 2);
    EXPECT_EQ(run->stars(), 1); // 2 of 5 meets no rule
    EXPECT_EQ(run->summaryText(), "Coins  +100\nKills  2\nShots  5  \u00b7  Hits  2\n"
                                  "Best shot  152 m  \u00b7  Head");
    EXPECT_EQ(textOf(*won, "Stars"), "\u2605\u2606\u2606");
    EXPECT_EQ(textOf(*won, "Best"), "New best!");
    // The box is made on the panel of the outcome alone; the other panel gets none.
    EXPECT_EQ(won->child("RunSummary") != nullptr && lost->child("RunSummary") == nullptr, true);
    EXPECT_EQ(prefs->getInt("BestStarsSniper3"), 1);
    EXPECT_EQ(prefs->getInt("BestCoinsSniper3"), 100);

    // Once ended, the run counts nothing more and does not end again.
    run->shotFired();
    run->runEnded(false, 0);
    EXPECT_EQ(run->result().shots, 5);
    EXPECT_TRUE(run->result().won);
}

TEST_F(Run, TheBestOfEachLevelKeepsTheMostStarsAndTheMostCoinsEachOnItsOwn) {
    prefs->setInt("SniperLvl", 2);
    prefs->setInt("BestStarsSniper2", 2);
    prefs->setInt("BestCoinsSniper2", 50);
    run->shotFired();
    run->shotHit(40, "Body");
    run->animalKilled(nullptr, 120);
    // One hit from one shot is accuracy 1, which meets both the 0.6 and the 1 rule: 1 + 2 stars.
    run->runEnded(true, 0); // 3 stars, 120 coins: both rise
    EXPECT_EQ(prefs->getInt("BestStarsSniper2"), 3);
    EXPECT_EQ(prefs->getInt("BestCoinsSniper2"), 120);
    // record answers whether either figure rose. {1, 500} lifts the coins from 120 to 500 and
    // leaves the 3 stars, so it is true; {2, 100} is below both and gives false.
    EXPECT_TRUE(game::bestresults::record(*prefs, "Sniper", 2, {1, 500}));
    EXPECT_EQ(prefs->getInt("BestStarsSniper2"), 3);
    EXPECT_EQ(prefs->getInt("BestCoinsSniper2"), 500);
    EXPECT_FALSE(game::bestresults::record(*prefs, "Sniper", 2, {2, 100}));
    EXPECT_FALSE(prefs->hasKey("SniperLvl2")) << "no key of the Parts' lists is touched";
}

TEST_F(Run, ALostRunShowsWhatItDidOnTheLostPanelWithoutStarsOrBest) {
    // No SniperLvl is stored in this test, so the run belongs to level 0.
    prefs->setInt("BestStarsSniper0", 2);
    run->shotFired();
    run->animalKilled(nullptr, 100);
    run->runEnded(false, 0);
    EXPECT_FALSE(prefs->hasKey("BestCoinsSniper0")) << "a lost run raises no best";
    EXPECT_EQ(run->stars(), 0);
    EXPECT_EQ(textOf(*lost, "Stars"), "\u2606\u2606\u2606");
    // The panel still shows the best from earlier runs; with no coins stored for the level, the
    // line ends after the stars.
    EXPECT_EQ(textOf(*lost, "Best"), "Best  \u2605\u2605\u2606");
    EXPECT_EQ(prefs->getInt("BestStarsSniper0"), 2);
    // A shot was fired but none hit, so a dash takes the place of the distance.
    EXPECT_NE(run->summaryText().find("Best shot  -"), std::string::npos);
}

TEST_F(Run, AWonCoursePaysForItsTimeLeftThroughTheWalletAndALostOneNothing) {
    // The pay reaches HightScore through this component, so the world needs one before the run
    // ends.
    auto& wallet = t->create("Wallet").add<game::ScoreManager>();
    (void)wallet;
    run->list = "ML";
    run->coursePay = 500;
    run->payPerSecondLeft = 20;
    run->starRules = {{"timeLeft", 10}, {"timeLeft", 20}};
    // The pay is 500 plus 20 for each second left: 12.5 s gives 500 + 250. Negative time counts as
    // none and takes nothing from the base pay.
    for (auto [left, pay] : {std::pair{0.0f, 500}, {12.5f, 750}, {-3.0f, 500}})
        EXPECT_EQ(run->payFor(left), pay) << left;
    // The ML list takes its level from this static instead of SniperLvl. It outlives the world, so
    // the test sets it back to 0 at its end.
    game::LockingManagementMountain::LevelNumberM = 4;
    t.step();
    // 500 + 21.3 x 20 = 926, and 21.3 passes both time rules for three stars. The summary shows
    // whole seconds, 00:21, and has no shot lines since none was fired.
    run->runEnded(true, 21.3f);
    EXPECT_EQ(prefs->getInt("HightScore"), 926);
    EXPECT_EQ(run->result().coins, 926);
    EXPECT_EQ(run->stars(), 3);
    EXPECT_EQ(prefs->getInt("BestCoinsML4"), 926);
    EXPECT_EQ(run->summaryText(), "Coins  +926\nKills  0\nTime left  00:21");

    // A second run in the same world, lost with 30 seconds left: neither the base pay nor the time
    // may add to the 926 already there.
    HuntRun& second = t->create("Again").add<HuntRun>();
    second.coursePay = 500;
    second.runEnded(false, 30);
    EXPECT_EQ(prefs->getInt("HightScore"), 926);
    game::LockingManagementMountain::LevelNumberM = 0;
}

TEST(LevelBadges, EachButtonShowsItsLevelsBestAndALevelNeverWonShowsNothing) {
    TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    t->setPrefs(prefs);
    prefs->setInt("BestStarsJL2", 2);
    prefs->setInt("BestCoinsJL2", 350);
    // Stars without coins: this badge must show the stars alone, with no trailing 0.
    prefs->setInt("BestStarsJL3", 3);
    prefs->setInt("BestStarsL2", 1); // another list's
    SceneObject& levels = t->create("Levels");
    for (int i = 1; i <= 3; ++i)
        t->create("Level" + std::to_string(i), &levels);
    auto& badges = t->create("Badges").add<game::LevelBadges>();
    badges.list = "JL";
    badges.levels = &levels;
    // The first child stands for level 1, so the button at index i reads the keys ending in JL and
    // i + 1.
    badges.firstLevel = 1;
    t.step();
    auto badge = [&](int i) {
        // The label is a child named "Best" that a level without a stored best does not get, so
        // its absence is the expected answer for the first button.
        SceneObject* b = levels.children()[std::size_t(i)]->child("Best");
        return b ? b->get<Text>()->text() : "<none>";
    };
    EXPECT_EQ(badge(0), "<none>");
    EXPECT_EQ(badge(1), "\u2605\u2605\u2606  350");
    EXPECT_EQ(badge(2), "\u2605\u2605\u2605");
}

TEST(RunRecordData, AListOrAMeasureThatNamesNothingFailsTheLoadNamingTheField) {
    TestWorld t;
    t->setPrefs(PreferenceStore::inMemory());
    // One fault for each case: a list that is not known, a measure that is not known, and a pay
    // below zero.
    for (const char* fields :
         {R"({"list": "Jungle"})", R"({"starRules": [{"measure": "speed", "atLeast": 1}]})",
          R"({"coursePay": -5})"}) {
        std::string scene = std::string(R"({"objects": [{"name": "Progress", "components": [
            {"class": "HuntRun", "fields": )") +
                            fields + "}]}]}";
        try {
            t.loadSceneJson(scene);
            // Reached only when the load did not throw, which is itself the failure.
            ADD_FAILURE() << fields << " loaded";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("Progress"), std::string::npos) << e.what();
        }
    }
}

} // namespace
