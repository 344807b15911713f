// The sniper level list of the main menu, played through its buttons.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelManager.h"
#include "tests/game/frontend/FrontendWorld.h"

#include <gtest/gtest.h>

using namespace frontend_test;

namespace {

// Takes the level's index from 0, while the objects are named from 1: level(3) is "Level4".
std::string level(int i) {
    return "Canvas/SniperPanel/Levels/Level" + std::to_string(i + 1);
}

TEST(SniperLevels, MarksEachLevelFromTheHighestOneReached) {
    struct Case {
        int max;           // "SniperLvlMax"; -1 leaves it absent
        std::string marks; // per level: P played, S start, L locked
    };
    // Levels below the stored maximum are played, the one equal to it can be started and those
    // above are locked: 3 gives three P, one S and six L. An absent key reads like 0, and 12, past
    // the last index 9, leaves all ten played.
    for (const Case& c : {Case{-1, "SLLLLLLLLL"}, Case{0, "SLLLLLLLLL"}, Case{3, "PPPSLLLLLL"},
                          Case{9, "PPPPPPPPPS"}, Case{12, "PPPPPPPPPP"}}) {
        FrontendWorld w;
        if (c.max >= 0) w.prefs->setInt("SniperLvlMax", c.max);
        w.load("MainMenu");
        w.t.step();
        // The scene keeps its two button faces as images, so the colours are compared with those
        // instead of fixed numbers. Played and startable levels share the open one.
        const Color open = w.at("Canvas/Faces/ButtonOpen").get<Image>()->color;
        const Color locked = w.at("Canvas/Faces/ButtonLocked").get<Image>()->color;
        for (int i = 0; i < 10; ++i) {
            char mark = c.marks[std::size_t(i)];
            const char* caption = mark == 'P' ? "Played" : mark == 'S' ? "Start" : "Locked";
            EXPECT_EQ(w.at(level(i) + "/Bottom/Caption").get<Text>()->text(), caption)
                << "max " << c.max << " level " << i;
            EXPECT_EQ(w.at(level(i)).get<Button>()->interactable, mark != 'L') << i;
            EXPECT_EQ(w.at(level(i)).get<Image>()->color, mark == 'L' ? locked : open) << i;
        }
    }
}

TEST(SniperLevels, ALockedLevelIsRefusedWithoutATrace) {
    FrontendWorld w;
    w.prefs->setInt("SniperLvlMax", 3);
    w.load("MainMenu");
    w.t.step();
    // Called directly, past the buttons, so the method itself has to refuse. With a maximum of 3,
    // index 5 is still locked and -1 lies before the list.
    w.the<game::LevelManager>()._SetLevels(5);
    w.the<game::LevelManager>()._SetLevels(-1);
    // Longer than the 5.5 s delay of a real choice, so a load begun by mistake would have changed
    // the scene.
    w.t.runFor(6);
    EXPECT_FALSE(w.prefs->hasKey("SniperLvl"));
    EXPECT_FALSE(w.shown("Canvas/SniperLoading"));
    EXPECT_FALSE(w.event("Sniper_Mode_Selected"));
    EXPECT_EQ(w.scene(), "MainMenu");
}

TEST(SniperLevels, AnOpenLevelIsStoredAndTheSniperSceneLoadsAfterFiveAndAHalfGameSeconds) {
    FrontendWorld w;
    w.prefs->setInt("SniperLvlMax", 3);
    w.load("MainMenu");
    w.t.step();
    // The fourth button, whose index equals the stored maximum: the highest level still open.
    w.press(level(3));
    EXPECT_EQ(w.prefs->getInt("SniperLvl"), 3);
    EXPECT_TRUE(w.shown("Canvas/SniperLoading"));
    // The event carries the scene's build index, whatever level was chosen.
    EXPECT_TRUE(w.event("Sniper_Mode_Selected"));
    EXPECT_TRUE(w.event("Sniper_Level_Selected_6"));
    // Just short of the 5.5 s; the next run ends at 5.6 s, so the two checks enclose the moment of
    // the change.
    w.t.runFor(5.45);
    EXPECT_EQ(w.scene(), "MainMenu");
    w.t.runFor(0.15); // its load, begun at 5.5 s, takes a few frames
    EXPECT_EQ(w.scene(), "SniperPlay");
}

} // namespace
