#pragma once
// The hit zones of a prey animal; the rifle shows a zone's member name ("Head Hit").
#include <cstdint>

namespace game {

enum class DeerParts : std::int32_t { Head = 0, Body = 1, Legs = 2 };

} // namespace game
