#pragma once
// The kinds and ranges of the members of the world settings' service sections ("admob", "max",
// "consent", "remote_config", "firebase", "android"), down to the per-format and per-unit
// numbers of the ad networks. A value of the wrong kind or out of its range would make a
// stand-in misbehave (a refresh every 0 s loops inside one frame, a precision of 1e30 cannot be
// held); it is refused before it is merged, naming the member.
#include "engine/core/World.h"

#include <string>

namespace engine {

// Throws SceneError naming `source` and the member ("admob.units.ID.latency") when a member of
// the patch `value` for the service section `section` is of the wrong kind or out of range.
// Null members (they remove a member) pass; unknown members are logged as warnings.
void checkServiceSection(const std::string& source, const std::string& section, const Json& value);

} // namespace engine
