/*
 * Changes the stored coin balance and keeps score as a copy for display. Each change starts from
 * the stored value, not from score, so several wallets can alter one balance without undoing each
 * other. The sum is made in 64 bits, clamped, and handed to store, which saves it, refreshes the
 * text and then informs the watchers.
 */
#include "game/frontend/ScoreManager.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/WalletWatcher.h"

#include <algorithm>
#include <limits>

namespace game {

using namespace prefkeys;

engine::Ref<ScoreManager> ScoreManager::_Insatance;

ScoreManager* ScoreManager::Instance() {
    if (!_Insatance) {
        engine::World* world = engine::World::current();
        _Insatance = world ? world->findFirst<ScoreManager>() : nullptr;
    }
    return _Insatance.get();
}

void ScoreManager::start() {
    score = world().prefs().getInt(kHightScore);
}

void ScoreManager::store(int balance, int change, const std::string& reason) {
    // The copy is set before UpdateScore, which shows score first and reloads it afterwards;
    // otherwise the old balance would stay on screen for another frame.
    score = balance;
    world().prefs().setInt(kHightScore, score);
    UpdateScore();
    // Watchers come last, so they find the new balance already saved. They receive the amount
    // asked for, not the clamped difference.
    for (WalletWatcher* watcher : world().findAll<WalletWatcher>())
        watcher->walletChanged({change, reason});
}

int ScoreManager::Saturated(std::int64_t balance) {
    // Clamping comes before the narrowing: 2147483647 + 1 arrives as 2147483648 and leaves as
    // 2147483647.
    return int(std::clamp<std::int64_t>(balance, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

void ScoreManager::AddScore(int newScoreValue) {
    AddScore(newScoreValue, "");
}

void ScoreManager::MinusScore(int newvalue) {
    MinusScore(newvalue, "");
}

void ScoreManager::AddScore(int newScoreValue, const std::string& reason) {
    store(Saturated(std::int64_t(world().prefs().getInt(kHightScore)) + newScoreValue),
          newScoreValue, reason);
}

void ScoreManager::MinusScore(int newvalue, const std::string& reason) {
    // The value is widened before it is negated, because the lowest int has no positive
    // counterpart: -2147483648 becomes 2147483648 and is then clamped to 2147483647.
    store(Saturated(std::int64_t(world().prefs().getInt(kHightScore)) - newvalue),
          Saturated(-std::int64_t(newvalue)), reason);
}

void ScoreManager::UpdateScore() {
    // The text is set before the reload, so a change made through another wallet shows on the
    // next frame.
    if (engine::Text* text = scoreText.get()) text->setText(std::to_string(score));
    score = world().prefs().getInt(kHightScore);
    world().prefs().flush();
}

static const bool scoreManagerRegistered =
    engine::reflect<ScoreManager>("ScoreManager")
        .field("score", &ScoreManager::score)
        .field("scoreText", &ScoreManager::scoreText)
        .op("AddScore", static_cast<void (ScoreManager::*)(int)>(&ScoreManager::AddScore))
        .op("MinusScore", static_cast<void (ScoreManager::*)(int)>(&ScoreManager::MinusScore))
        .op("UpdateScore", &ScoreManager::UpdateScore)
        .done();

} // namespace game
