/*
 * Pointer input on the canvas is tested here: which button a point reaches, which face a button
 * shows and when it clicks. The hit cases take a fresh pair of overlapping buttons, apply one
 * change and press a point. The later tests drive Ui through hover, press, pressDown and release,
 * then read back the face, the held state, the shown image and the click count. Simulated time
 * moves on through runFor, so a timed face stays put between two plain calls.
 */
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Ui.h"

#include "tests/engine/ui/UiFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace engine::uitest {
namespace {

// Back (400 x 400) and, drawn over it, Front (200 x 200), both centred on the canvas.
struct Stack : UiWorld {
    // The order of these two members matters. They are initialised as declared, so Back is created
    // first and Front becomes the later sibling, which is drawn on top.
    Button& back = button("Back", canvas, {400, 400});
    Button& front = button("Front", canvas, {200, 200});
};

// Around this point Front spans x 860 to 1060 and Back x 760 to 1160. A press 150 to the right
// lands at 1110, past Front but still inside Back.
const Vec2 kCentre{960, 540};

// The change is applied to a fresh Stack before the press, so a case describes its difference from
// the plain two-button scene.
struct HitCase {
    const char* name;
    std::function<void(Stack&)> change;
    Vec2 point;
    const char* expected; // name of the button pressed, null for none
};

TEST(HitTest, TheTopmostInteractableButtonUnderThePointIsPressed) {
    const HitCase cases[] = {
        {"the later sibling is on top", [](Stack&) {}, kCentre, "Front"},
        {"outside the front, inside the back", [](Stack&) {}, kCentre + Vec2(150, 0), "Back"},
        {"outside everything", [](Stack&) {}, {10, 10}, nullptr},
        {"an inactive button is passed over", [](Stack& s) { s.front.object().setActive(false); },
         kCentre, "Back"},
        {"a non-interactable button is passed over", [](Stack& s) { s.front.interactable = false; },
         kCentre, "Back"},
        {"a disabled button component is passed over", [](Stack& s) { s.front.setEnabled(false); },
         kCentre, "Back"},
        {"a child is drawn over its parent",
         [](Stack& s) {
             s.button("Child", s.front.object(), {50, 50});
         },
         kCentre, "Child"},
        {"a later sibling covers the children of an earlier one",
         [](Stack& s) {
             // The new button is drawn over Back, yet Front still wins: a sibling's whole subtree
             // is drawn before the next sibling.
             s.button("BackChild", s.back.object(), {50, 50});
         },
         kCentre, "Front"},
        {"a group of alpha 0 hides its buttons",
         [](Stack& s) {
             // The panel is created after Front and would cover it, so the press reaches Front
             // only because alpha 0 takes the group's button out of the running.
             SceneObject& panel = s.element("Panel", s.canvas, {.size = {600, 600}});
             panel.add<PanelGroup>().alpha = 0;
             s.button("Hidden", panel, {100, 100});
         },
         kCentre, "Front"},
        {"a non-interactable group disables its buttons",
         [](Stack& s) { s.front.object().add<PanelGroup>().interactable = false; }, kCentre,
         "Back"},
        {"a raycast-target backdrop stops the press",
         [](Stack& s) {
             // The backdrop belongs to no button. Being the topmost target, it ends the search
             // with null instead of letting Front have the press.
             s.element("Backdrop", s.canvas, {.size = {1000, 1000}}).add<Image>().raycastTarget =
                 true;
         },
         kCentre, nullptr},
        {"an image that is no raycast target lets the press through",
         [](Stack& s) {
             s.element("Vignette", s.canvas, {.size = {1000, 1000}}).add<Image>();
         },
         kCentre, "Front"},
        {"a raycast-target image of a button, out over its edge, presses that button",
         [](Stack& s) {
             // The icon is centred 150 to the right of Front and 30 wide, so it covers 135 to 165
             // while Front ends at 100. Without it the same point presses Back, as in the second
             // case.
             s.element("Icon", s.front.object(), {.position = {150, 0}, .size = {30, 30}})
                 .add<Image>()
                 .raycastTarget = true;
         },
         kCentre + Vec2(150, 0), "Front"},
        {"a canvas of higher sort order lies on top, whatever the creation order",
         [](Stack& s) {
             // Underlay is created last but has sort order -1, so creation order and sort order
             // disagree and the sort order must decide.
             SceneObject& over = s.makeCanvas("Overlay", 5);
             s.button("OverlayButton", over, {50, 50});
             SceneObject& under = s.makeCanvas("Underlay", -1);
             s.button("UnderlayButton", under, {50, 50});
         },
         kCentre, "OverlayButton"},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stack s;
        c.change(s);
        Component* pressed = s.w->system<Ui>().press(c.point);
        if (!c.expected) {
            EXPECT_EQ(pressed, nullptr);
            continue;
        }
        // Fatal, because the next line dereferences the pointer.
        ASSERT_NE(pressed, nullptr) << "expected " << c.expected;
        EXPECT_EQ(pressed->object().name(), c.expected);
    }
}

TEST(ButtonFace, TintsItsImageByStateAndSwapsTheSpriteWhilePressed) {
    UiWorld ui;
    Button& b = ui.button("B", ui.canvas, {100, 100});
    Image& image = b.object().add<Image>();
    // A green of 0.5 makes the tint visible as a product: times the pressed 0.5 it gives the 0.25
    // expected below.
    image.color = {1, 0.5f, 1, 1};
    image.sprite = "play";
    b.swapSprite = "play_down";
    b.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    Ui& system = ui.w->system<Ui>();

    EXPECT_EQ(b.face(), ButtonFace::Normal);
    system.hover({960, 540});
    EXPECT_EQ(b.face(), ButtonFace::Highlighted);
    system.hover({0, 0});
    EXPECT_EQ(b.face(), ButtonFace::Normal);

    system.press({960, 540});
    EXPECT_EQ(b.face(), ButtonFace::Pressed);
    EXPECT_EQ(image.shownColor(), (Color{0.5f, 0.25f, 0.5f, 1}));
    EXPECT_EQ(image.shownSprite(), "play_down");
    // The pressed face of press() wears off by itself after kPressedSeconds; the extra 0.02 s
    // carries the run past that moment. The last hover was off the button, so it returns to Normal
    // and not to Highlighted.
    ui.w.runFor(Button::kPressedSeconds + 0.02);
    EXPECT_EQ(b.face(), ButtonFace::Normal);
    EXPECT_EQ(image.shownSprite(), "play");

    b.interactable = false;
    EXPECT_EQ(b.face(), ButtonFace::Disabled);
    EXPECT_EQ(image.shownColor().a, b.disabledColor.a);
    // The group sits on the canvas, an ancestor of the button, so its alpha multiplies with that
    // of the disabled colour.
    ui.canvas.add<PanelGroup>().alpha = 0.5f;
    EXPECT_FLOAT_EQ(image.shownColor().a, b.disabledColor.a * 0.5f) << "the group fades it";
}

TEST(ButtonHold, APointerHeldOnAButtonKeepsItHeldAndClicksOnReleaseOrOnPressForATrigger) {
    // Both counts are running totals. The pair 1, 1 of a trigger therefore means one click on
    // landing and none added by the release.
    struct Case {
        const char* name;
        bool clickOnPress;
        Vec2 releaseAt;
        int clicksOnDown, clicksAfter;
    };
    const Case cases[] = {
        {"a button clicks as the pointer comes up on it", false, kCentre, 0, 1},
        {"slid off before the release, it does not click", false, {10, 10}, 0, 0},
        {"a trigger clicks as the pointer lands, once", true, kCentre, 1, 1},
        {"a trigger slid off has still clicked once", true, {10, 10}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld ui;
        Button& b = ui.button("B", ui.canvas, {100, 100});
        b.clickOnPress = c.clickOnPress;
        SceneObject& target = ui.w->create("Target");
        // A reference to the probe's own counter, so later reads see new clicks without fetching
        // the component again.
        const int& clicks = target.add<UiProbe>().pings; // UiProbe's Ping is registered with it
        b.onClick.push_back({Ref<SceneObject>(&target), "UiProbe", "Ping", {}});
        Ui& system = ui.w->system<Ui>();
        EXPECT_EQ(system.pressDown(kCentre), &b);
        EXPECT_TRUE(b.held());
        EXPECT_EQ(b.face(), ButtonFace::Pressed);
        EXPECT_EQ(clicks, c.clicksOnDown);
        ui.w.runFor(0.5);
        EXPECT_TRUE(b.held()) << "held for as long as the pointer stays down";
        system.release(c.releaseAt);
        EXPECT_FALSE(b.held());
        EXPECT_EQ(clicks, c.clicksAfter);
    }
    UiWorld ui;
    Button& b = ui.button("B", ui.canvas, {100, 100});
    ui.w->system<Ui>().pressDown(kCentre);
    // No release is sent: hiding the button must end the hold by itself.
    b.object().setActive(false);
    EXPECT_FALSE(b.held()) << "a hidden button is no longer held";
}

} // namespace
} // namespace engine::uitest
