// The game is called one thing wherever it names itself: the splash, the menu, the window.
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "render/Window.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

std::string upper(std::string s) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

TEST(GameName, TheSplashTheMenuAndTheWindowTitleShowOneName) {
    // The default window title is the reference; both sides are upper-cased, so "Name" and "NAME"
    // count as equal but a different spacing fails.
    const std::string name = upper(render::WindowOptions{}.title);
    for (auto [scene, path] :
         {std::pair{"Splash", "Canvas/Title"}, std::pair{"MainMenu", "Canvas/TopBar/GameTitle"}}) {
        testing_support::TestWorld t;
        t->setPrefs(std::shared_ptr<engine::PreferenceStore>(engine::PreferenceStore::inMemory()));
        t->system<engine::Scenes>().load(scene);
        t.step();
        engine::SceneObject* title = t->findByPath(path);
        // A missing title ends the whole test here, before the dereference below, so a failure in
        // Splash leaves MainMenu unchecked.
        ASSERT_NE(title, nullptr) << scene;
        EXPECT_EQ(upper(title->get<engine::Text>()->text()), name) << scene;
    }
}

} // namespace
