/*
 * Turns an action into a click on one of the scene's own buttons. The table ties each action to
 * candidate object names; trigger looks up the row and hands its names to pressFirstNamed, which
 * searches the world and presses through the Ui system. Mapping a key to an action is a separate
 * step that presses nothing, so a caller chains the two.
 */
#include "app/controls/Shortcuts.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

#include <algorithm>

namespace controls {

const std::vector<Shortcut>& shortcuts() {
    static const std::vector<Shortcut> table = {
        {Action::Fire,
         "Space",
         "fire (skip a bullet's flight)",
         {"FireButton", "Fire", "ShootButton", "Shoot", "Skip"}},
        {Action::Reload, "R", "reload", {"ReloadButton", "Reload"}},
        {Action::ScopeIn, "Right click", "scope in", {"ScopeButton", "Scope"}},
        {Action::ScopeOut,
         "Right click",
         "scope out",
         {"UnScopeButton", "UnscopeButton", "Unscope", "UnScope"}},
        // A panel's resume or close button comes first: it shows only while the panel is open.
        {Action::Back,
         "Esc",
         "pause / back",
         {"ResumeButton", "Resume", "CloseButton", "Close", "PauseButton", "Pause", "BackButton",
          "Back"}},
    };
    return table;
}

// Relies on every Action having a row in the table, since the search result is dereferenced
// directly: add the row together with a new enumerator.
const Shortcut& shortcutFor(Action action) {
    const auto& all = shortcuts();
    return *std::find_if(all.begin(), all.end(),
                         [action](const Shortcut& s) { return s.action == action; });
}

// The two scope actions share the right mouse button, so no key leads to them.
std::optional<Action> actionForKey(engine::Key key) {
    switch (key) {
    case engine::Key::Space:
        return Action::Fire;
    case engine::Key::R:
        return Action::Reload;
    case engine::Key::Escape:
        return Action::Back;
    default:
        return std::nullopt;
    }
}

engine::Button* trigger(engine::World& world, Action action) {
    return pressFirstNamed(world, shortcutFor(action).names);
}

engine::Button* pressFirstNamed(engine::World& world, const std::vector<std::string>& names) {
    std::vector<engine::Button*> buttons = world.findAll<engine::Button>();
    engine::Ui& ui = world.system<engine::Ui>();
    // Names form the outer loop, so their order decides, not the scene's: if both Resume and Pause
    // can be pressed, Back presses Resume even when Pause was found first.
    for (const std::string& name : names)
        for (engine::Button* b : buttons) {
            const engine::SceneObject& o = b->object();
            const auto* rt = o.get<engine::RectTransform>();
            if (o.name() != name || !b->enabled() || !rt) continue;
            engine::Vec2 centre = rt->rect().center();
            // Hit-testing at the centre keeps modal panels and hidden groups in charge.
            if (ui.buttonAt(centre) != b) continue;
            ui.press(centre);
            return b;
        }
    return nullptr;
}

} // namespace controls
