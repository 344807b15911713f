/*
 * Drives a timed run from PanelName: each update shows the named panel and then runs that panel's
 * branch, so the clock falls only under the play panel. The two wait routines name the end panels,
 * after which endPanel slows the game and reports the result, with togle limiting the report to
 * one. Leaving the scene sets leaving_, which stops a routine still waiting from naming an end
 * panel. The level number passes from scene to scene in the static LevelNumberM, which start
 * copies into level.
 */
#include "game/field/GameMaster1.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "game/field/PanelState.h"
#include "game/frontend/HuntWatcher.h"
#include "game/frontend/LockingManagementMountain.h"
#include "game/frontend/PrefKeys.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace game {

using namespace prefkeys;

namespace {

// These have to match the literals in showNamedPanel letter for letter; a name it does not know
// hides all four panels.
constexpr const char* kGamePlay = "GamePlayPanel";
constexpr const char* kPause = "PausePanel";
constexpr const char* kGameOver = "GameOverPanel";
constexpr const char* kLevelComplete = "LevelCompletPanel";

// The shortest decimal form of a number: 100, 37.5.
std::string shortest(float value) {
    char text[32];
    // to_chars writes no terminating null, so the string is cut at the end pointer it returns. 32
    // characters are ample for the shortest form of a float.
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

} // namespace

std::string GameMaster1::countdown(float seconds) {
    const double left = std::max(0.0, double(seconds));
    const double minutes = std::floor(left / 60);
    // Floored before printing because %.0f rounds: 59.7 would otherwise read "00:60". 125.9 gives
    // 2 minutes and 5.9 seconds, shown as "02:05".
    const double wholeSeconds = std::floor(left - minutes * 60);
    char text[32];
    std::snprintf(text, sizeof text, "%02.0f:%02.0f", minutes, wholeSeconds);
    return text;
}

void GameMaster1::awake() {
    if (auto* music = object().get<engine::AudioSource>()) {
        if (world().prefs().getString(kMusicOn) == "True")
            music->play();
        else
            music->stop();
    }
    TimeLeft = 1000;
    damage = 100;
    world().setTimeScale(1);
}

void GameMaster1::start() {
    level = LockingManagementMountain::LevelNumberM;
    PanelName = kGamePlay;
    setShown(LoadingSplash, false);
    togle = true;
}

void GameMaster1::update() {
    showPanels();
    if (PanelName == kGamePlay) {
        // Reaching zero does not end the run here: TimeLeft goes on below it, and only the text is
        // held at "00:00".
        TimeLeft -= world().deltaTime();
        if (TimerTex) TimerTex->setText(countdown(TimeLeft));
        if (damageText) damageText->setText(shortest(damage));
    } else if (PanelName == kPause) {
        if (scoreText) scoreText->setText(std::to_string(world().prefs().getInt(kHightScore)));
    } else if (PanelName == kGameOver) {
        endPanel(false);
    } else if (PanelName == kLevelComplete) {
        endPanel(true);
        // Repeated on each update under this panel, which is harmless as it writes the same 1.
        // Winning level 3 unlocks 4 and winning 27 unlocks 28; winning 28 writes nothing.
        if (level >= 0 && level <= kLastUnlockingLevel)
            world().prefs().setInt(numberedKey(kML, level + 1), 1);
    }
}

void GameMaster1::showPanels() {
    showNamedPanel(PanelName, GamePlayPanel, PausePanel, GameOverPanel, LevelCompletPanel);
}

void GameMaster1::endPanel(bool won) {
    // Slow motion is reapplied on each update under an end panel, outside the togle check that
    // limits the report and the muting.
    world().setTimeScale(kSlowMotion);
    if (togle) {
        tellHuntWatchers(world(), [&](HuntWatcher& w) { w.runEnded(won, TimeLeft); });
        muteAll(true);
        togle = false;
    }
}

// The delay counts game time: at the pause's scale of 0.2, 2 s take 10 real seconds. The player
// can leave meanwhile, and without the leaving_ check update could still report a win and unlock a
// level behind the loading cover.
engine::Routine GameMaster1::WaitFroWhile() {
    co_await engine::wait(kEndDelay);
    if (!leaving_) PanelName = kLevelComplete;
}

engine::Routine GameMaster1::WaitFroWhileOver() {
    co_await engine::wait(kEndDelay);
    if (!leaving_) PanelName = kGameOver;
}

void GameMaster1::PausedHere() {
    muteAll(true);
    world().setTimeScale(kSlowMotion);
    PanelName = kPause;
}

void GameMaster1::Resume() {
    muteAll(false);
    if (PausePanel && PausePanel->activeInHierarchy()) PanelName = kGamePlay;
    world().setTimeScale(1);
    togle = true;
}

void GameMaster1::SettingClicked() {
    world().setTimeScale(0);
    muteAll(true);
}

void GameMaster1::SettingBackClicked() {
    world().setTimeScale(1);
    muteAll(false);
}

void GameMaster1::Continue() {
    world().setTimeScale(1);
}

void GameMaster1::Restart() {
    enableListeners();
    world().setTimeScale(1);
    reload();
}

void GameMaster1::Next() {
    // The raised number is for the director of the reloaded scene, whose start reads it. This
    // object's level keeps the old number, so update does not unlock one level too far while the
    // scene loads.
    LockingManagementMountain::LevelNumberM += 1;
    reload();
    world().setTimeScale(1);
}

void GameMaster1::MenuBack() {
    enableListeners();
    world().setTimeScale(1);
    leave();
    world().system<engine::Scenes>().loadAsync("MainMenu");
}

void GameMaster1::RateUS() {
    world().app().openLink(RateUsLink);
}

// leave comes first, so the cover is up and the wait routines are disarmed before the load is
// requested.
void GameMaster1::reload() {
    leave();
    world().system<engine::Scenes>().loadAsync(world().activeScene().buildIndex);
}

void GameMaster1::leave() {
    leaving_ = true;
    setShown(LoadingSplash, true);
}

// No earlier state is remembered: unmuting also frees sources that were muted for another reason.
void GameMaster1::muteAll(bool mute) {
    for (engine::AudioSource* source : world().findAll<engine::AudioSource>())
        source->mute = mute;
}

void GameMaster1::enableListeners() {
    for (engine::AudioListener* listener : world().findAll<engine::AudioListener>())
        listener->setEnabled(true);
}

static const bool gameMaster1Registered =
    engine::reflect<GameMaster1>("GameMaster1")
        .field("GamePlayPanel", &GameMaster1::GamePlayPanel)
        .field("PausePanel", &GameMaster1::PausePanel)
        .field("GameOverPanel", &GameMaster1::GameOverPanel)
        .field("LevelCompletPanel", &GameMaster1::LevelCompletPanel)
        .field("LoadingSplash", &GameMaster1::LoadingSplash)
        .field("PanelName", &GameMaster1::PanelName)
        .field("TimerTex", &GameMaster1::TimerTex)
        .field("TimeLeft", &GameMaster1::TimeLeft)
        .field("damageText", &GameMaster1::damageText)
        .field("scoreText", &GameMaster1::scoreText)
        .field("damage", &GameMaster1::damage)
        .field("togle", &GameMaster1::togle)
        .field("level", &GameMaster1::level)
        .field("RateUsLink", &GameMaster1::RateUsLink)
        .op("PausedHere", &GameMaster1::PausedHere)
        .op("Resume", &GameMaster1::Resume)
        .op("SettingClicked", &GameMaster1::SettingClicked)
        .op("SettingBackClicked", &GameMaster1::SettingBackClicked)
        .op("Continue", &GameMaster1::Continue)
        .op("Restart", &GameMaster1::Restart)
        .op("Next", &GameMaster1::Next)
        .op("MenuBack", &GameMaster1::MenuBack)
        .op("RateUS", &GameMaster1::RateUS)
        .routine("WaitFroWhile", &GameMaster1::WaitFroWhile)
        .routine("WaitFroWhileOver", &GameMaster1::WaitFroWhileOver)
        .done();

} // namespace game
