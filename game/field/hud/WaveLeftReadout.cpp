/*
 * Combines the spawner's state with the living animals into one line of text, rewritten each
 * frame. Without a label or a wave to play, the old text stays.
 */
#include "game/field/hud/WaveLeftReadout.h"

#include "engine/core/Reflection.h"
#include "game/field/WaveSpawner.h"
#include "game/field/hud/LivingQuarry.h"

#include <algorithm>

namespace game {

std::string WaveLeftReadout::line(const std::string& waveName, int left) {
    std::string count = std::to_string(left) + " left";
    return waveName.empty() ? count : waveName + " · " + count;
}

void WaveLeftReadout::lateUpdate() {
    const WaveSpawner* s = spawner.get();
    const Wave* wave = s ? s->waveToPlay() : nullptr;
    if (!label || !wave) return;
    // While counting down, Spawned() still holds the previous wave's number, so it must not be
    // used. Later, with 5 in the wave, 3 spawned and 1 of them shot, 2 + 2 gives 4.
    int left = wave->count;
    // Until the wave starts spawning, the whole wave is still to come.
    if (s->State() != SpawnState::COUNTING)
        left = int(livingQuarry(world()).size()) + std::max(0, wave->count - s->Spawned());
    label->setText(line(wave->name, left));
}

static const bool waveLeftReadoutRegistered = engine::reflect<WaveLeftReadout>("WaveLeftReadout")
                                                  .field("spawner", &WaveLeftReadout::spawner)
                                                  .field("label", &WaveLeftReadout::label)
                                                  .done();

} // namespace game
