/*
 * Translates one SDL key code into the engine's key, by arithmetic for letters and digits and by a
 * switch for the rest.
 */
#include "render/KeyMap.h"

namespace render {

using engine::Key;

Key engineKey(SDL_Keycode k) {
    // SDL's letter codes run in sequence, and Key's must too: d is 3 after a, so it becomes Key::A
    // plus 3. Digits work the same way from Num0.
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    switch (k) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    // Left and right modifiers become one key, so the game cannot tell them apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Key::Control;
    case SDLK_LALT:
    case SDLK_RALT:
        return Key::Alt;
    default:
        return Key::Unknown;
    }
}

} // namespace render
