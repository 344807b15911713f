/*
 * Keeps two stored switches and makes the scene follow them. Starting turns unusable values into
 * "True"; the button operations flip a stored value and its on and off faces at once. The next
 * update reads the store again and carries the choice to the listeners or the music source, so a
 * change made to the store elsewhere takes effect too.
 */
#include "game/frontend/MusicManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/SceneRefs.h"

namespace game {

using namespace prefkeys;

namespace {

// An absent or unexpected value becomes "True".
void normalise(engine::PreferenceStore& prefs, std::string_view key) {
    // Only an exact "False" survives as off, so from here on flip finds one of the two values it
    // accepts.
    prefs.setString(key, prefs.getString(key) == "False" ? "False" : "True");
    prefs.flush();
}

void showSwitch(bool on, const engine::Ref<engine::SceneObject>& onFace,
                const engine::Ref<engine::SceneObject>& offFace) {
    setShown(onFace, on);
    setShown(offFace, !on);
}

// Flips a "True"/"False" switch; any other value is left alone.
void flip(engine::PreferenceStore& prefs, std::string_view key,
          const engine::Ref<engine::SceneObject>& onFace,
          const engine::Ref<engine::SceneObject>& offFace) {
    const std::string& value = prefs.getString(key);
    if (value != "True" && value != "False") return;
    // The new state is the opposite of the stored one: "False" gives on = true and is saved as
    // "True". It is worked out before setString replaces the value it was read from.
    bool on = value == "False";
    showSwitch(on, onFace, offFace);
    prefs.setString(key, on ? "True" : "False");
    prefs.flush();
}

} // namespace

void MusicManager::start() {
    // Playback begins whatever the switch says; if music is off, the first update pauses it.
    if (auto* music = object().get<engine::AudioSource>()) music->play();
    normalise(world().prefs(), kMusicOn);
    normalise(world().prefs(), kSoundOn);
}

void MusicManager::update() {
    const engine::PreferenceStore& prefs = world().prefs();
    const std::string& sound = prefs.getString(kSoundOn);
    if (sound == "True" || sound == "False") {
        bool on = sound == "True";
        showSwitch(on, SoundOn, SoundOff);
        applyToListeners(on);
    }
    const std::string& music = prefs.getString(kMusicOn);
    if (music == "True" || music == "False") {
        bool on = music == "True";
        showSwitch(on, MusicOn, MusicOff);
        engine::AudioSource* source = object().get<engine::AudioSource>();
        // Without an audio source only the faces follow the music switch. Sound has been handled
        // above, so leaving here skips nothing else.
        if (!source) return;
        // Acting only when the source disagrees with the switch avoids restarting or pausing it
        // every frame. A source paused at 12 s resumes there, while one at 0 is started with
        // play().
        if (on && !source->isPlaying()) {
            // Paused music resumes where it stopped.
            if (source->time() > 0)
                source->unPause();
            else
                source->play();
        }
        if (!on && source->isPlaying()) source->pause();
    }
}

void MusicManager::applyToListeners(bool on) {
    std::size_t objects = world().objects().size();
    // listening_ starts empty and an empty optional equals neither true nor false, so the first
    // call always applies the switch. Later, a changed object count forces another pass, which
    // reaches listeners that came with newly added objects.
    if (listening_ == on && objectsSeen_ == objects) return;
    for (engine::AudioListener* listener : world().findAll<engine::AudioListener>(true))
        listener->setEnabled(on);
    listening_ = on;
    objectsSeen_ = objects;
}

void MusicManager::SoundOnOff() {
    flip(world().prefs(), kSoundOn, SoundOn, SoundOff);
}

void MusicManager::MusicOnOff() {
    flip(world().prefs(), kMusicOn, MusicOn, MusicOff);
}

static const bool musicManagerRegistered = engine::reflect<MusicManager>("MusicManager")
                                               .field("SoundOn", &MusicManager::SoundOn)
                                               .field("SoundOff", &MusicManager::SoundOff)
                                               .field("MusicOn", &MusicManager::MusicOn)
                                               .field("MusicOff", &MusicManager::MusicOff)
                                               .op("SoundOnOff", &MusicManager::SoundOnOff)
                                               .op("MusicOnOff", &MusicManager::MusicOnOff)
                                               .done();

} // namespace game
