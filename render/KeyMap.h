#pragma once
// SDL key codes to the engine's keys (Key::Unknown for the ones the game has no use for).
#include "engine/input/Input.h"

#include <SDL2/SDL_keycode.h>

namespace render {

engine::Key engineKey(SDL_Keycode key);

} // namespace render
