#include "game/frontend/ScoreManager.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/PrefKeys.h"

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

void ScoreManager::store(int balance) {
    score = balance;
    world().prefs().setInt(kHightScore, score);
    UpdateScore();
}

int ScoreManager::Saturated(std::int64_t balance) {
    return int(std::clamp<std::int64_t>(balance, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

void ScoreManager::AddScore(int newScoreValue) {
    store(Saturated(std::int64_t(world().prefs().getInt(kHightScore)) + newScoreValue));
}

void ScoreManager::MinusScore(int newvalue) {
    store(Saturated(std::int64_t(world().prefs().getInt(kHightScore)) - newvalue));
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
