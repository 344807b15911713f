#pragma once
// Plays named clips one at a time and cross-fades between them; like the Animator it moves no
// bones: the renderer and tests read which clip plays, its time and the blend weights.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {

class ClipAnimation : public Component {
public:
    std::vector<std::string> clips;
    std::string clip; // played on enable when playAutomatically is set
    bool playAutomatically = true;
    bool loop = false;
    float clipLength = 1; // seconds of every clip

    ClipAnimation() = default;
    ClipAnimation(const ClipAnimation& other);

    // False (and nothing changes) for a name that is not in `clips`.
    bool play(const std::string& name);
    bool crossFade(const std::string& name, float seconds);
    void stop();
    bool isPlaying(const std::string& name) const;
    bool isPlaying() const;
    // The clip playing (or last played); empty when none.
    const std::string& current() const { return current_; }
    float time() const { return time_; }
    // Blend weight of a clip, 0..1 (both clips have weight during a cross-fade).
    float weight(const std::string& name) const;

    void advance(float seconds);

    void onEnable() override;
    void onDisable() override;

    void playByName(std::string name); // the "Play" operation of bindings and scenarios

private:
    bool known(const std::string& name) const;

    std::string current_, fadingOut_;
    float time_ = 0;
    float fadeLength_ = 0, fadeElapsed_ = 0;
    bool playing_ = false, fadingOutPlays_ = false;
};

} // namespace engine
