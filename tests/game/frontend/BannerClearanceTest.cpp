// The menu, the shop and the hunts that show a banner keep it across the bottom of the screen:
// no button of theirs, on any panel, may sit under it, where a player can neither see nor press
// it. A tap-anywhere button as tall as the screen (the bullet camera's skip) is pressed above it.
#include "app/runner/Paths.h"
#include "engine/audio/AudioClip.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// The bottom banner's height in canvas pixels, as the window draws the test banner.
constexpr float kBannerStrip = 120;

TEST(BannerClearance, NoButtonOfAnySceneLiesUnderTheBottomBanner) {
    for (const char* scene : {"MainMenu", "Inventory", "SniperPlay", "Jungle", "Tropical"}) {
        testing_support::TestWorld t;
        t->setPrefs(engine::PreferenceStore::inMemory());
        t->system<engine::AudioClips>();
        auto& scenes = t->system<engine::Scenes>();
        scenes.setDataRoot(runner::defaultGameData());
        scenes.load(scene);
        t.step();
        int buttons = 0;
        for (engine::Button* button : t->findAll<engine::Button>(true)) {
            const auto* layout = button->object().get<engine::RectTransform>();
            if (!layout || layout->rect().size().y > 540) continue;
            ++buttons;
            EXPECT_GE(layout->rect().min.y, kBannerStrip)
                << scene << ": " << button->object().path() << " is under the banner";
        }
        EXPECT_GT(buttons, 3) << scene;
    }
}

} // namespace
