#pragma once
// The ears of the scene: sound is heard only while some listener is active and enabled. The
// ears sit on the listener's object, or, with followsActiveCamera, wherever the camera that is
// showing (Camera::active) is, so a scene that switches cameras (a bullet camera) keeps its
// sound and hears it from the new view.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    bool followsActiveCamera = false;
};

} // namespace engine
