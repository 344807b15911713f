/*
 * Keeps the coin balance in the preferences store and mirrors it in a text. Adding and subtracting
 * start from the stored value rather than the working copy, then pass through one private step
 * that writes the result, shows it and flushes the store. The frame update repeats the show,
 * reload and flush, which is how several wallets stay in step.
 */
#include "game/frontend/ScoreManager.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/PrefKeys.h"

namespace game {

using namespace prefkeys;

engine::Ref<ScoreManager> ScoreManager::_Insatance;

ScoreManager* ScoreManager::Instance() {
    // While no wallet is found the reference stays empty, so a later call searches again.
    if (!_Insatance) {
        engine::World* world = engine::World::current();
        _Insatance = world ? world->findFirst<ScoreManager>() : nullptr;
    }
    return _Insatance.get();
}

void ScoreManager::start() {
    score = world().prefs().getInt(kHightScore);
}

void ScoreManager::store(int balance) {
    // The copy has to change before UpdateScore, which shows it before reloading.
    score = balance;
    world().prefs().setInt(kHightScore, score);
    UpdateScore();
}

void ScoreManager::AddScore(int newScoreValue) {
    // Wrapping sum of two 32-bit values, as the balance has no other bound.
    store(int(std::uint32_t(world().prefs().getInt(kHightScore)) + std::uint32_t(newScoreValue)));
}

// There is no floor at zero: 50 minus 80 stores -30, so a caller compares first, as the shop does.
void ScoreManager::MinusScore(int newvalue) {
    store(int(std::uint32_t(world().prefs().getInt(kHightScore)) - std::uint32_t(newvalue)));
}

void ScoreManager::UpdateScore() {
    // The text is set before the reload, so a change made through another wallet shows on the
    // next frame.
    if (engine::Text* text = scoreText.get()) text->setText(std::to_string(score));
    score = world().prefs().getInt(kHightScore);
    world().prefs().flush();
}

static const bool scoreManagerRegistered = engine::reflect<ScoreManager>("ScoreManager")
                                               .field("score", &ScoreManager::score)
                                               .field("scoreText", &ScoreManager::scoreText)
                                               .op("AddScore", &ScoreManager::AddScore)
                                               .op("MinusScore", &ScoreManager::MinusScore)
                                               .op("UpdateScore", &ScoreManager::UpdateScore)
                                               .done();

} // namespace game
