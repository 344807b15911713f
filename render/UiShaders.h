#pragma once
// GLSL of the UI pass: one quad per item; the fragment draws the built-in sprite shapes with
// smooth edges, applies the fill amount and tints text textures.
namespace render::shaders {

extern const char* const kUiVertex;
extern const char* const kUiFragment;

} // namespace render::shaders
