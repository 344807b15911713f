#pragma once
// The F1 overlay: the mouse and keyboard controls, drawn over the game's UI. For the first
// moments of a session a small hint at the top says how to open it.
#include "render/UiDrawList.h"

namespace render {

// "Left drag", "look around" ... in the order shown, the shortcuts' keys included.
std::vector<std::pair<std::string, std::string>> helpLines();

enum class HelpMode { Hidden, Hint, Open };

void addHelpOverlay(UiDrawList& list, engine::Vec2 canvasSize, HelpMode mode);

} // namespace render
