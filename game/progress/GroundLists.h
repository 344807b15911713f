#pragma once
// The level lists of the hunting grounds that open level by level from their own hunts, by the
// key prefix of their level keys ("JL" for the Jungle ... "MMLN" for Modern night).
#include <optional>
#include <string_view>

namespace game {

// The level last chosen in that list in the main menu (1 when none was chosen this run), or
// nothing for a prefix that is not one of those lists.
std::optional<int> chosenGroundLevel(std::string_view list);

} // namespace game
