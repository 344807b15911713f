#pragma once
// The ears of the scene: sound is heard only while some listener is active and enabled.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {};

} // namespace engine
