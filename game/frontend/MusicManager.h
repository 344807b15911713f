#pragma once
// The sound and music switches, kept as "True"/"False" under "SoundOn" and "MusicOn" and
// applied every frame: sound off silences every listener of the loaded scenes, music off
// pauses the background music that plays from this object's audio source.
#include "engine/core/World.h"

#include <optional>

namespace game {

class MusicManager : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> SoundOn, SoundOff;
    engine::Ref<engine::SceneObject> MusicOn, MusicOff;

    void start() override;
    void update() override;
    void SoundOnOff();
    void MusicOnOff();

private:
    // Finding every listener walks every object, so it is done again only when the switch or
    // the set of objects changed.
    void applyToListeners(bool on);
    std::optional<bool> listening_;
    std::size_t objectsSeen_ = 0;
};

} // namespace game
