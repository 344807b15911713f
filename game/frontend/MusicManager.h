#pragma once
// The sound and music switches, kept as "True"/"False" under "SoundOn" and "MusicOn" and
// applied every frame: sound off silences every listener of the loaded scenes, music off
// pauses the background music that plays from this object's audio source.
#include "engine/core/World.h"

namespace game {

class MusicManager : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> SoundOn, SoundOff;
    engine::Ref<engine::SceneObject> MusicOn, MusicOff;

    void start() override;
    void update() override;
    void SoundOnOff();
    void MusicOnOff();
};

} // namespace game
