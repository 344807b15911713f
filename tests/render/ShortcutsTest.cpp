// Shortcuts press the scene's own buttons by object name: the first name of the action whose
// button is active, interactable and not covered.
#include "app/controls/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "tests/render/UiScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using controls::Action;
using render_test::UiScene;

// One row of the table: build fills a fresh scene, then action is triggered in it and the outcome
// is compared with pressed.
struct Case {
    const char* what;
    Action action;
    std::function<void(UiScene&)> build;
    const char* pressed; // empty: nothing
};

const Case kCases[] = {
    {"fire presses the fire button", Action::Fire,
     [](UiScene& s) {
         s.button("FireButton", *s.canvas, {1700, 200});
     },
     "FireButton"},
    {"scope in by the first name there is", Action::ScopeIn,
     [](UiScene& s) {
         // Both buttons are usable and Scope is created first, so the expected ScopeButton shows
         // that the action's order of names decides, not the order in the scene.
         s.button("Scope", *s.canvas, {1700, 500});
         s.button("ScopeButton", *s.canvas, {1700, 700});
     },
     "ScopeButton"},
    {"scope out", Action::ScopeOut,
     [](UiScene& s) {
         s.button("Unscope", *s.canvas, {1700, 700});
     },
     "Unscope"},
    {"no scope-in button while scoped in", Action::ScopeIn,
     [](UiScene& s) {
         // The button left active contains "ScopeButton" in its name, so a substring match would
         // wrongly press it.
         s.button("ScopeButton", *s.canvas, {1700, 500}).object().setActive(false);
         s.button("UnScopeButton", *s.canvas, {1700, 700});
     },
     ""},
    {"an open panel's resume button wins over the pause button", Action::Back,
     [](UiScene& s) {
         s.button("PauseButton", *s.canvas, {100, 1000});
         s.button("ResumeButton", *s.canvas, {960, 540});
     },
     "ResumeButton"},
    {"a button that is not interactable is passed over", Action::Reload,
     [](UiScene& s) {
         s.button("ReloadButton", *s.canvas, {1500, 200}).interactable = false;
     },
     ""},
    {"a button inside a locked group is passed over", Action::Fire,
     [](UiScene& s) {
         // The button's own flag is left alone; the lock sits on its parent, so checking the
         // button by itself would not be enough.
         auto& panel = s.element("Hud", *s.canvas, {960, 540}, {1920, 1080});
         panel.add<engine::PanelGroup>().interactable = false;
         s.button("FireButton", panel, {1700, 200});
     },
     ""},
    {"a modal backdrop over the button stops the shortcut", Action::Fire,
     [](UiScene& s) {
         // The backdrop is centred at 960, 540 and spans x 0 to 1920 and y 0 to 1080, so it covers
         // the button's centre at 1700, 200.
         s.button("FireButton", *s.canvas, {1700, 200});
         s.element("Modal", *s.canvas, {960, 540}, {1920, 1080})
             .add<engine::Image>()
             .raycastTarget = true;
     },
     ""},
    {"a button of another name is never pressed", Action::Fire,
     [](UiScene& s) {
         s.button("FireworksButton", *s.canvas, {1700, 200});
     },
     ""},
};

TEST(Shortcuts, PressTheFirstUsableButtonOfTheirNames) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        UiScene scene;
        c.build(scene);
        engine::Button* pressed = controls::trigger(scene.world(), c.action);
        // Tests the first character: an empty string means that no press is expected.
        if (*c.pressed) {
            ASSERT_NE(pressed, nullptr);
            EXPECT_EQ(pressed->object().name(), c.pressed);
            // Comparing the whole list also catches a second press or one of another button.
            EXPECT_EQ(scene.presses(), std::vector<std::string>{c.pressed});
            EXPECT_EQ(pressed->face(), engine::ButtonFace::Pressed);
        } else {
            EXPECT_EQ(pressed, nullptr);
            // A null result alone would not rule out that a button had reported a press.
            EXPECT_TRUE(scene.presses().empty());
        }
    }
}

TEST(Shortcuts, EveryActionHasAKeyAndNames) {
    // This list is written by hand, so a new action is checked only once it is added here.
    for (Action a :
         {Action::Fire, Action::Reload, Action::ScopeIn, Action::ScopeOut, Action::Back}) {
        const controls::Shortcut& s = controls::shortcutFor(a);
        EXPECT_EQ(s.action, a);
        EXPECT_FALSE(s.keys.empty());
        EXPECT_FALSE(s.names.empty());
    }
}

} // namespace
