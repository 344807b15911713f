// Rounds, reloads and their labels: the clip, the reserve that pays for each reload, and the
// shot and reload routines that block each other.
#include "tests/game/sniper/SniperRig.h"

#include <gtest/gtest.h>

namespace sniper_test {
namespace {

struct RifleAmmo : ::testing::Test {
    TestWorld t;
    RifleRig rig{t};
    game::SniperControllerScrip& rifle = rig.rifle;
};

TEST_F(RifleAmmo, FiveShotsEmptyTheClipAndTheLastOneReloadsFromTheReserve) {
    for (int shot = 1; shot <= 5; ++shot) {
        rifle.FireBullet();
        EXPECT_TRUE(rifle.firingGun);
        // Half a second sees each shot's routine out; without it the next call would be refused
        // and the clip would not empty.
        t.runFor(0.5);
        EXPECT_FALSE(rifle.firingGun) << "shot " << shot;
    }
    EXPECT_EQ(rig.ammoLabel(), "0/100");
    EXPECT_TRUE(rifle.ReloadingGun) << "the fifth shot's routine ends with a reload";
    EXPECT_TRUE(rig.reloading.object().activeSelf());
    EXPECT_EQ(rig.handsAnim.currentState(), "Reload");

    // The reload takes two seconds, and the rounds move only at its end, so the label still reads
    // 0/100 at 1.9 s.
    t.runFor(1.9);
    EXPECT_EQ(rig.ammoLabel(), "0/100");
    t.runFor(0.1);
    EXPECT_FALSE(rifle.ReloadingGun);
    EXPECT_FALSE(rig.reloading.object().activeSelf());
    // One more frame lets the label show the new counts.
    t.step();
    EXPECT_EQ(rig.ammoLabel(), "5/95");
}

TEST_F(RifleAmmo, OneShotShowsTheRoundGoneAndPlaysFire) {
    rifle.FireBullet();
    t.step();
    EXPECT_EQ(rig.ammoLabel(), "4/100");
    EXPECT_EQ(rig.handsAnim.currentState(), "Fire");
}

TEST_F(RifleAmmo, ReloadMovesTheMissingRoundsFromTheReserve) {
    struct Case {
        float inClip, clipSize, reserve;
        const char* label; // after the reload
    };
    // The reserve pays the clip size less what is in the clip: 5 - 2 = 3 leaves 97, and 5 - 4.5 =
    // 0.5 leaves 99.5. In the second case 3 - 5 gives -2, and the clip is filled all the same.
    const Case cases[] = {
        {2, 5, 100, "5/97"},
        {0, 5, 3, "5/-2"}, // the reserve never limits a reload
        {4.5f, 5, 100, "5/99.5"},
        {0, 10, 100, "10/90"},
    };
    for (const Case& c : cases) {
        rifle.Ammo_Current = c.inClip;
        rifle.AmmoInClip = c.clipSize;
        rifle.TotalAmmo = c.reserve;
        rifle.Reload();
        ASSERT_TRUE(rifle.ReloadingGun) << c.label;
        t.runFor(2);
        t.step();
        EXPECT_EQ(rig.ammoLabel(), c.label);
        EXPECT_EQ(rifle.Ammo_Current, c.clipSize);
    }
}

TEST_F(RifleAmmo, AFullClipDoesNotReload) {
    rifle.Reload();
    EXPECT_FALSE(rifle.ReloadingGun);
    EXPECT_FALSE(rig.reloading.object().activeSelf()) << "hidden at start";
}

TEST_F(RifleAmmo, ShotsAndReloadsBlockEachOther) {
    // Three rounds leave two after the shot, so the clip is neither full nor empty and only the
    // running routine can be the reason for a refusal.
    rifle.Ammo_Current = 3;
    rifle.FireBullet();
    rifle.Reload();
    EXPECT_FALSE(rifle.ReloadingGun) << "no reload during a shot";
    rifle.FireBullet();
    EXPECT_EQ(rifle.Ammo_Current, 2) << "no second shot during a shot";

    // With the shot's routine over and two of five rounds left, the same call to Reload is now
    // accepted.
    t.runFor(0.5);
    rifle.Reload();
    ASSERT_TRUE(rifle.ReloadingGun);
    rifle.FireBullet();
    EXPECT_FALSE(rifle.firingGun) << "no shot during a reload";
    EXPECT_EQ(rifle.Ammo_Current, 2);
}

TEST_F(RifleAmmo, FireOnAnEmptyClipReloadsInstead) {
    rifle.Ammo_Current = 0;
    rifle.FireBullet();
    EXPECT_FALSE(rifle.firingGun);
    EXPECT_TRUE(rifle.ReloadingGun);
    // The clip is still empty because the new rounds arrive when the reload ends, not when it
    // begins.
    EXPECT_EQ(rifle.Ammo_Current, 0);
}

} // namespace
} // namespace sniper_test
