#include "game/progress/InstantKill.h"

#include "engine/core/Reflection.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/PrefKeys.h"
#include "kits/shooter/HitRelay.h"
#include "kits/shooter/Weapon.h"

#include <cmath>

namespace game {

namespace {
// More hits than any animal takes (a wolf's five), each with more damage than any has hit
// points: whatever counts the animal's hits, the struck one is down.
constexpr int kFinishingHits = 6;
constexpr float kFinishingDamage = 1e6f;
} // namespace

void InstantKill::start() {
    taken_ = world().prefs().getInt(prefkeys::kConsumable);
    showTimer();
}

void InstantKill::update() {
    int taken = world().prefs().getInt(prefkeys::kConsumable);
    if (taken > taken_) left_ = seconds;
    taken_ = taken;
    if (left_ > 0) left_ = std::max(0.0f, left_ - world().deltaTime());
    showTimer();
}

void InstantKill::showTimer() {
    engine::Text* label = timer.get();
    if (!label) return;
    label->object().setActive(active());
    if (active()) label->setText("INSTANT KILL  " + std::to_string(int(std::ceil(left_))) + " s");
}

void InstantKill::shotStruck(const kits::Weapon& weapon, engine::SceneObject& struck, float,
                             bool heard) {
    if (!active() || !heard) return;
    for (int i = 0; i < kFinishingHits; ++i)
        kits::deliverHit(struck, kFinishingDamage, weapon.counterField);
}

static const bool instantKillRegistered = engine::reflect<InstantKill>("InstantKill")
                                              .field("seconds", &InstantKill::seconds)
                                              .field("timer", &InstantKill::timer)
                                              .done();

} // namespace game
