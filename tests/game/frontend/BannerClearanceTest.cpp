// The menu and the shop run with a banner across the bottom of the screen: no button of
// theirs, on any panel, may sit under it, where a player can neither see nor press it.
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/frontend/FrontendWorld.h"

#include <gtest/gtest.h>

using namespace frontend_test;

namespace {

// The bottom banner's height in canvas pixels, as the window draws the test banner.
constexpr float kBannerStrip = 120;

TEST(BannerClearance, NoButtonOfTheMenuOrTheShopLiesUnderTheBottomBanner) {
    for (const char* scene : {"MainMenu", "Inventory"}) {
        FrontendWorld w;
        w.load(scene);
        w.t.step();
        int buttons = 0;
        for (engine::Button* button : w.t->findAll<engine::Button>(true)) {
            const auto* layout = button->object().get<engine::RectTransform>();
            if (!layout) continue;
            ++buttons;
            EXPECT_GE(layout->rect().min.y, kBannerStrip)
                << scene << ": " << button->object().path() << " is under the banner";
        }
        EXPECT_GT(buttons, 10) << scene;
    }
}

} // namespace
