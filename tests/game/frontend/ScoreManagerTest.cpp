/*
 * Checks that the coin balance lives in the preference store under "HightScore" and that wallets
 * are only views of it. The fixture joins a world to a store, and wallet() builds an object whose
 * ScoreManager writes into a text beside it. Tests change the balance through a wallet, step
 * frames, then compare the stored number with the text shown. The shared instance across scenes
 * and the flush to a file are checked as well.
 */
#include "game/frontend/ScoreManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/game/frontend/StoreFile.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using game::ScoreManager;
using testing_support::TestWorld;

namespace {

struct Wallets : ::testing::Test {
    TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};

    // Installed before a test makes any wallet, so the wallets and the `prefs` the tests read are
    // the same store.
    void SetUp() override { t->setPrefs(prefs); }

    ScoreManager& wallet(const std::string& name) {
        SceneObject& o = t->create(name);
        auto& text = o.add<Text>();
        auto& w = o.add<ScoreManager>();
        // Set before the first frame runs; shown() reads the text through this same pointer.
        w.scoreText = &text;
        return w;
    }
    static const std::string& shown(const ScoreManager& w) { return w.scoreText->text(); }
};

} // namespace

TEST_F(Wallets, FreshInstallShowsZero) {
    auto& w = wallet("GameMaster");
    t.step();
    EXPECT_EQ(shown(w), "0");
    EXPECT_EQ(prefs->getInt("HightScore"), 0);
}

TEST_F(Wallets, AwardsAndSpendsChangeTheStoredBalance) {
    struct Case {
        int start;
        std::vector<int> changes; // positive: AddScore, negative: MinusScore
        int expected;
    };
    for (const Case& c : {Case{250, {100}, 350}, Case{0, {40, 40}, 80}, Case{1000, {-300}, 700},
                          Case{100, {-300}, -200},
                          // The balance holds at the 32-bit limits instead of wrapping.
                          Case{2147483000, {2000, 2000}, 2147483647},
                          Case{-2147483000, {-2000}, -2147483647 - 1}}) {
        // From 2147483000 the first 2000 would already pass 2147483647, so the balance stops
        // there, and the second award must leave it there.
        prefs->setInt("HightScore", c.start);
        auto& w = wallet("w");
        t.step();
        for (int change : c.changes)
            change > 0 ? w.AddScore(change) : w.MinusScore(-change);
        EXPECT_EQ(prefs->getInt("HightScore"), c.expected) << "from " << c.start;
        t.step(3);
        EXPECT_EQ(prefs->getInt("HightScore"), c.expected) << "later frames keep it";
        EXPECT_EQ(shown(w), std::to_string(c.expected));
        // The wallet goes before the next case, so that each start value is met by a single
        // wallet.
        t->destroy(w.object());
        t.step();
    }
}

TEST_F(Wallets, ASecondWalletShowsAChangeOneFrameLater) {
    auto& a = wallet("a");
    auto& b = wallet("b");
    t.step();
    a.AddScore(500);
    // The wallet that made the change updates its text within the call; the other one learns of it
    // from the store as frames run.
    EXPECT_EQ(shown(a), "500");
    t.step();
    t.step();
    EXPECT_EQ(shown(b), "500");
}

TEST_F(Wallets, SharedInstanceFindsTheNewSceneWalletAfterTheOldOneIsGone) {
    int first = t->addScene("MainMenu", 1);
    t->setActiveScene(first);
    auto& old = wallet("old");
    EXPECT_EQ(ScoreManager::Instance(), &old);
    int second = t->addScene("Inventory", 2);
    // The new scene is made active before the old one is unloaded. Instance() must then give null,
    // not the wallet that went with its scene, and must look again once a new one exists.
    t->setActiveScene(second);
    t->unloadScene(first);
    EXPECT_EQ(ScoreManager::Instance(), nullptr) << "no wallet in the new scene yet";
    auto& fresh = wallet("fresh");
    EXPECT_EQ(ScoreManager::Instance(), &fresh);
    ScoreManager::Instance()->AddScore(100);
    EXPECT_EQ(prefs->getInt("HightScore"), 100);
}

TEST_F(Wallets, EachFrameFlushesTheBalanceToTheFile) {
    auto file = t.dataDir() / "prefs.sqlite";
    t->setPrefs(std::shared_ptr<PreferenceStore>(PreferenceStore::open(file)));
    auto& w = wallet("w");
    t.step();
    w.AddScore(40);
    // Blanked so that the "40" expected below can only have been written by the frame.
    w.scoreText->setText("");
    t.step();
    // Read the file behind the open store's back: the frame's flush has put the balance there.
    EXPECT_EQ(frontend_test::intOnDisk(file, "HightScore"), 40);
    EXPECT_EQ(shown(w), "40");
}
