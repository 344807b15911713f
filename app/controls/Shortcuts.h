#pragma once
// Keyboard and mouse shortcuts a desktop player expects, mapped onto the scene's own buttons by
// their object names, so no game class is named here: an action presses the first button
// (in the order of its names) that is active, interactable and not covered by another one.
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <optional>

#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace controls {

enum class Action { Fire, Reload, ScopeIn, ScopeOut, Back };

struct Shortcut {
    Action action;
    std::string keys;               // what the help overlay shows: "Space", "Right click"
    std::string label;              // "fire"
    std::vector<std::string> names; // button object names, first match wins
};

// Fire: Space; reload: R; scope in and out: the right button; pause or back: Esc.
const std::vector<Shortcut>& shortcuts();
const Shortcut& shortcutFor(Action action);
// The action a key stands for: Space fires, R reloads, Esc goes back.
std::optional<Action> actionForKey(engine::Key key);

// Presses the button for the action as a click at its centre would; the button, or null when
// no such button can be pressed now.
engine::Button* trigger(engine::World& world, Action action);
engine::Button* pressFirstNamed(engine::World& world, const std::vector<std::string>& names);

} // namespace controls
