// The coin floats: each wallet change shows its amount and reason beside the counter, stacked
// under the ones still showing, and goes on real time even while the game's time is stopped.
#include "game/progress/CoinFloats.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/ScoreManager.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using testing_support::TestWorld;

TEST(CoinFloats, EachChangeFloatsItsAmountAndReasonAndFadesOnRealTime) {
    TestWorld t;
    t->setPrefs(PreferenceStore::inMemory());
    SceneObject& canvas = t->create("Canvas");
    SceneObject& counter = t->create("Coins", &canvas);
    counter.add<RectTransform>().anchoredPosition = {500, 300};
    auto& wallet = t->create("Wallet").add<game::ScoreManager>();
    auto& floats = t->create("Floats").add<game::CoinFloats>();
    floats.counter = &counter;
    t.step();

    t->setTimeScale(0); // a settings screen stops the game's time
    wallet.AddScore(100, "Deer");
    wallet.MinusScore(8000, "Assault Rifle");
    wallet.AddScore(40);
    EXPECT_EQ(floats.shownTexts(),
              (std::vector<std::string>{"+100 Deer", "-8000 Assault Rifle", "+40"}));
    std::vector<SceneObject*> shown;
    for (SceneObject* c : canvas.children())
        if (c->name() == "CoinFloat") shown.push_back(c);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1]->child("Text")->get<Text>()->color.r, floats.spendColor.r);
    EXPECT_GT(shown[0]->get<RectTransform>()->anchoredPosition.y,
              shown[1]->get<RectTransform>()->anchoredPosition.y)
        << "a later float stacks under the earlier";

    for (int i = 0; i < 4; ++i)
        wallet.AddScore(1, "bonus");
    EXPECT_EQ(floats.shownTexts().size(), 5u) << "the oldest give way to the newest";
    EXPECT_EQ(floats.shownTexts().front(), "+40");

    t.runFor(floats.seconds + 0.1);
    EXPECT_TRUE(floats.shownTexts().empty());
    t.step();
    EXPECT_EQ(canvas.child("CoinFloat"), nullptr);
}

} // namespace
