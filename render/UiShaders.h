#pragma once
// GLSL of the UI pass: one quad per item; the fragment draws the built-in sprite shapes with
// smooth edges, applies the fill amount and tints text textures.
#include "render/UiDrawList.h"

#include <string>

namespace render::shaders {

extern const char* const kUiVertex;
// The fragment stage of one sprite kind, cutting the quad to its fill when `partialFill`. A
// software renderer runs every branch of a shader for every pixel, so each kind gets a program
// of its own rather than one that chooses by a uniform.
std::string uiFragment(SpriteKind kind, bool partialFill);

} // namespace render::shaders
