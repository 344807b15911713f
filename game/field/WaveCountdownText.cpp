/*
 * Rebuilds the countdown line each frame from the spawner's state, remaining time and next wave,
 * keeping no state of its own.
 */
#include "game/field/WaveCountdownText.h"

#include "engine/core/Reflection.h"

#include <cmath>

namespace game {

void WaveCountdownText::update() {
    auto* text = object().get<engine::Text>();
    if (!text) return;
    const WaveSpawner* s = spawner.get();
    const Wave* wave = s ? s->waveToPlay() : nullptr;
    if (!wave || s->State() != SpawnState::COUNTING || s->WaveCountdown() <= 0) {
        text->setText("");
        return;
    }
    // Rounding up shows 3 for 2.3 seconds left and 1 until the very end, so 0 never appears.
    int seconds = int(std::ceil(s->WaveCountdown()));
    text->setText(wave->name + " · starts in " + std::to_string(seconds));
}

static const bool waveCountdownTextRegistered =
    engine::reflect<WaveCountdownText>("WaveCountdownText")
        .field("spawner", &WaveCountdownText::spawner)
        .done();

} // namespace game
