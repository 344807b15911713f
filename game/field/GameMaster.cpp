/*
 * Keeps the hunt's state in PanelName and lets update act on it: health is mirrored first, low
 * health forces the game-over panel, then the panels are switched and the named one's branch runs.
 * Buttons and WaitFroWhile set PanelName and leave the switching to a later update. togle is true
 * until the hunt's end has been handled, which keeps the report to the watchers, the muting and
 * the ads to a single pass. Scene changes go through LoadScene, which waits in real time behind
 * the splash.
 */
#include "game/field/GameMaster.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "game/field/KillPay.h"
#include "game/field/PanelState.h"
#include "game/field/SceneAudio.h"
#include "game/frontend/AdRequests.h"
#include "game/frontend/HuntWatcher.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/ScoreManager.h"
#include "sdk/firebase/FirebaseAnalytics.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace prefkeys;

namespace {
constexpr int kKillReward = 100;
constexpr double kCompleteDelay = 2;
constexpr double kLeaveWait = 4; // real time, whatever the time scale
constexpr float kFullHealth = 100;

bool showing(const engine::Ref<engine::SceneObject>& panel) {
    return panel && panel->activeInHierarchy();
}
} // namespace

void GameMaster::awake() {
    world().setTimeScale(1);
    if (!PlayerHealth) engine::log::game::info("Assign fps player script to game manager");
    if (auto* music = object().get<engine::AudioSource>()) {
        // The setting is stored as text; a value other than exactly "True" stops the music.
        if (world().prefs().getString(kMusicOn) == "True")
            music->play();
        else
            music->stop();
    }
    ShowBanner();
}

void GameMaster::start() {
    PanelName = "GamePlayPanel";
    setShown(LoadingSplash, false);
    togle = true;
    DummyStr = world().activeScene().name;
    // Analytics event names allow no spaces: a scene "Field Hunt" logs as "FieldHunt_Started".
    // logWaveEvent builds on DummyStr too, so it has to be filled first.
    std::erase(DummyStr, ' ');
    sdk::FirebaseAnalytics::LogEvent(world(), DummyStr + "_Started");
    logWaveEvent("Wave_Failed_");
}

// With DummyStr "FieldHunt" and a stored wave of 3, "Wave_Failed_" becomes
// "FieldHuntWave_Failed_3".
void GameMaster::logWaveEvent(std::string_view middle) {
    sdk::FirebaseAnalytics::LogEvent(world(),
                                     DummyStr + std::string(middle) +
                                         std::to_string(world().prefs().getInt(kNextWave)));
}

void GameMaster::update() {
    showHealth();
    // Sits between showHealth and showPanels so that the panel changes in the same frame as the
    // health, and it overrides whatever panel was named before. 5 hit points lose the hunt, 6 play
    // on.
    if (health < kGameOverBelow) PanelName = "GameOverPanel";
    showPanels();
    if (PanelName == "GamePlayPanel") {
        if (enemyLeft)
            enemyLeft->setText("AnimalKilled : " +
                               std::to_string(world().prefs().getInt(kDinoKilled)));
    } else if (PanelName == "GameOverPanel") {
        if (togle) endOnce(true);
    } else if (PanelName == "LevelCompletPanel") {
        if (togle) endOnce(false);
    }
}

void GameMaster::showHealth() {
    // Without the player there is nothing to mirror; the hunt is not lost for that.
    if (!PlayerHealth) {
        health = kFullHealth;
        return;
    }
    health = PlayerHealth->hitPoints;
    if (healthimage) healthimage->fillAmount = health / kFullHealth;
    // The text rounds down while the bar does not: 37.8 hit points fill 0.378 and read "37".
    if (HealthText_)
        HealthText_->setText(std::to_string(static_cast<long long>(std::floor(health))));
}

void GameMaster::showPanels() {
    showNamedPanel(PanelName, GamePlayPanel, PausePanel, GameOverPanel, LevelCompletPanel);
}

// The flag is inverted for the watchers: logFailure true reports a lost run. The 0 sits where
// GameMaster1 passes its time left.
void GameMaster::endOnce(bool logFailure) {
    tellHuntWatchers(world(), [&](HuntWatcher& w) { w.runEnded(!logFailure, 0); });
    sceneaudio::muteAll(world(), true);
    ShowIntersetial();
    ShowRectangle();
    togle = false;
    if (logFailure) logWaveEvent("Wave_Failed_");
}

void GameMaster::AddScore() {
    AddScoreFor(nullptr);
}

void GameMaster::AddScoreFor(engine::SceneObject* animal) {
    payKill(world(), ScoreManager::Instance(), animal, kKillReward);
    if (scoreanim) {
        scoreanim->play(scoreanim->clip);
        if (auto* sound = scoreanim->object().get<engine::AudioSource>()) sound->play();
    }
    engine::PreferenceStore& prefs = world().prefs();
    // The count lives in the preferences and not in a field; update reads it back from there for
    // the enemyLeft label.
    prefs.setInt(kDinoKilled, prefs.getInt(kDinoKilled) + 1);
    prefs.flush();
}

// The delay is game time, so a time scale of 0 from the settings holds it up. Naming the panel is
// enough to end the hunt: the next update runs endOnce for the win if togle is still true.
engine::Routine GameMaster::WaitFroWhile() {
    co_await engine::wait(kCompleteDelay);
    PanelName = "LevelCompletPanel";
    ShowRectangle();
}

void GameMaster::PausedHere() {
    sceneaudio::muteAll(world(), true);
    PanelName = "PausePanel";
    ShowRectangle();
}

void GameMaster::Resume() {
    sceneaudio::muteAll(world(), false);
    // Only a pause that is really on screen gives way to play, so a game-over or level-complete
    // panel keeps its name through this call.
    if (showing(PausePanel)) PanelName = "GamePlayPanel";
    togle = true;
    world().setTimeScale(1);
    ShowBanner();
}

// PanelName stays untouched, so closing the settings returns to the panel that was up.
void GameMaster::SettingClicked() {
    world().setTimeScale(0);
    sceneaudio::muteAll(world(), true);
}

void GameMaster::SettingBackClicked() {
    world().setTimeScale(1);
    sceneaudio::muteAll(world(), false);
}

void GameMaster::Continue() {
    world().setTimeScale(1);
}

// Reloads the scene by its own name. togle is left alone, so an end already handled is not
// reported again during the splash wait.
void GameMaster::Restart() {
    sceneaudio::enableListeners(world());
    setShown(LoadingSplash, true);
    LoadScene(world().activeScene().name);
    world().setTimeScale(1);
}

void GameMaster::Next() {
    setShown(LoadingSplash, true);
    sceneaudio::muteAll(world(), false);
    togle = true;
    LoadScene(world().activeScene().name);
    // update keeps running during the splash wait and togle has just been re-armed; naming the
    // play panel keeps it from handling the won hunt a second time.
    PanelName = "GamePlayPanel";
    world().setTimeScale(1);
}

void GameMaster::MenuBack() {
    world().setTimeScale(1);
    LoadScene("MainMenu");
    sceneaudio::enableListeners(world());
    setShown(LoadingSplash, true);
}

void GameMaster::OnGun() {
    world().setTimeScale(1);
    setShown(LoadingSplash, true);
    LoadScene("Inventory");
}

void GameMaster::LoadScene(std::string name) {
    startRoutine(LoadSceneNow(std::move(name)));
}

// `name` is taken by value because the coroutine has to own the string across the wait, after its
// caller has returned. The wait is in real time so that a frozen time scale cannot hold up the
// departure.
engine::Routine GameMaster::LoadSceneNow(std::string name) {
    ShowRectangle();
    setShown(LoadingSplash, true);
    co_await engine::waitReal(kLeaveWait);
    world().system<engine::Scenes>().loadAsync(name);
}

void GameMaster::ShowBanner() {
    adrequests::ShowBanner(world());
}

void GameMaster::ShowAdaptive() {
    adrequests::ShowAdaptive(world());
}

void GameMaster::ShowRectangle() {
    adrequests::ShowRectangle(world());
}

void GameMaster::ShowIntersetial() {
    adrequests::ShowIntersetial(world());
}

static const bool gameMasterRegistered =
    engine::reflect<GameMaster>("GameMaster")
        .field("GamePlayPanel", &GameMaster::GamePlayPanel)
        .field("PausePanel", &GameMaster::PausePanel)
        .field("GameOverPanel", &GameMaster::GameOverPanel)
        .field("LevelCompletPanel", &GameMaster::LevelCompletPanel)
        .field("LoadingSplash", &GameMaster::LoadingSplash)
        .field("PanelName", &GameMaster::PanelName)
        .field("totalEnemy", &GameMaster::totalEnemy)
        .field("enemyLeft", &GameMaster::enemyLeft)
        .field("scoreanim", &GameMaster::scoreanim)
        .field("HealthText_", &GameMaster::HealthText_)
        .field("healthimage", &GameMaster::healthimage)
        .field("PlayerHealth", &GameMaster::PlayerHealth)
        .field("health", &GameMaster::health)
        .field("togle", &GameMaster::togle)
        .field("DummyStr", &GameMaster::DummyStr)
        .op("AddScore", &GameMaster::AddScore)
        .op("AddScoreFor", &GameMaster::AddScoreFor)
        .op("PausedHere", &GameMaster::PausedHere)
        .op("Resume", &GameMaster::Resume)
        .op("SettingClicked", &GameMaster::SettingClicked)
        .op("SettingBackClicked", &GameMaster::SettingBackClicked)
        .op("Continue", &GameMaster::Continue)
        .op("Restart", &GameMaster::Restart)
        .op("Next", &GameMaster::Next)
        .op("MenuBack", &GameMaster::MenuBack)
        .op("OnGun", &GameMaster::OnGun)
        .op("LoadScene", &GameMaster::LoadScene)
        .op("ShowBanner", &GameMaster::ShowBanner)
        .op("ShowAdaptive", &GameMaster::ShowAdaptive)
        .op("ShowRectangle", &GameMaster::ShowRectangle)
        .op("ShowIntersetial", &GameMaster::ShowIntersetial)
        .routine("WaitFroWhile", &GameMaster::WaitFroWhile)
        .done();

} // namespace game
