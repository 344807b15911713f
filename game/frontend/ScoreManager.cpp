#include "game/frontend/ScoreManager.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/WalletWatcher.h"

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
    score = balance;
    world().prefs().setInt(kHightScore, score);
    UpdateScore();
    for (WalletWatcher* watcher : world().findAll<WalletWatcher>())
        watcher->walletChanged({change, reason});
}

void ScoreManager::AddScore(int newScoreValue) {
    AddScore(newScoreValue, "");
}

void ScoreManager::MinusScore(int newvalue) {
    MinusScore(newvalue, "");
}

void ScoreManager::AddScore(int newScoreValue, const std::string& reason) {
    // Wrapping sum of two 32-bit values, as the balance has no other bound.
    store(int(std::uint32_t(world().prefs().getInt(kHightScore)) + std::uint32_t(newScoreValue)),
          newScoreValue, reason);
}

void ScoreManager::MinusScore(int newvalue, const std::string& reason) {
    store(int(std::uint32_t(world().prefs().getInt(kHightScore)) - std::uint32_t(newvalue)),
          int(0u - std::uint32_t(newvalue)), reason);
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
