// The shop as shipped leads into the hunt of the ground chosen in the menu, and back to its usual
// hunt buttons once the menu is visited again and left by its play button.
#include "game/progress/GroundHuntButton.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "game/progress/GroundChoice.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace progress_test {
namespace {

struct Shop {
    testing_support::TestWorld t;
    Shop() {
        t->setPrefs(std::shared_ptr<engine::PreferenceStore>{engine::PreferenceStore::inMemory()});
    }
    void open(const char* scene) {
        t->system<engine::Scenes>().load(scene);
        t.step(2);
    }
    bool shown(const std::string& button) {
        return t->findByPath("Canvas/Price/PlayButtons/" + button)->activeSelf();
    }
};

TEST(GroundHuntButton, TheChosenGroundsButtonStandsInForTheUsualHuntsUntilTheMenuIsSeenAgain) {
    Shop s;
    game::GroundChoice::chosen = "ModernNight";
    s.open("Inventory");
    EXPECT_TRUE(s.shown("HuntGround"));
    for (const char* usual : {"HuntJungle", "HuntTropical", "HuntJeep"})
        EXPECT_FALSE(s.shown(usual)) << usual;
    EXPECT_EQ(
        s.t->findByPath("Canvas/Price/PlayButtons/HuntGround/Label")->get<engine::Text>()->text(),
        "HUNT: MODERN NIGHT");
    s.t->findFirst<game::GroundHuntButton>()->Enter();
    s.t.runFor(8);
    EXPECT_EQ(s.t->activeScene().name, "ModernNight");

    s.open("MainMenu");
    EXPECT_TRUE(game::GroundChoice::chosen.empty());
    s.open("Inventory");
    EXPECT_FALSE(s.shown("HuntGround"));
    for (const char* usual : {"HuntJungle", "HuntTropical", "HuntJeep"})
        EXPECT_TRUE(s.shown(usual)) << usual;
}

} // namespace
} // namespace progress_test
