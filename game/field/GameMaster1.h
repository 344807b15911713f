#pragma once
// The director of the timed vehicle hunt: the countdown on the play panel, the pause, game-over
// and level-complete panels (the game runs at a fifth of its speed under the last three), the
// unlock of the next mountain level once a level is won, and the ways out: replay, next level,
// main menu. It does not decide the run itself: the course's wiring starts WaitFroWhile at the
// finish and WaitFroWhileOver on a failed run.
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class GameMaster1 : public engine::Behaviour {
public:
    static constexpr int kLastUnlockingLevel = 27; // level 28 is the mountain's last
    static constexpr double kEndDelay = 2;         // seconds of game time before an end panel
    static constexpr double kSlowMotion = 0.2;

    engine::Ref<engine::SceneObject> GamePlayPanel;
    engine::Ref<engine::SceneObject> PausePanel;
    engine::Ref<engine::SceneObject> GameOverPanel;
    engine::Ref<engine::SceneObject> LevelCompletPanel;
    engine::Ref<engine::SceneObject> LoadingSplash;
    std::string PanelName;
    engine::Ref<engine::Text> TimerTex;
    float TimeLeft = 1000;
    engine::Ref<engine::Text> damageText;
    engine::Ref<engine::Text> scoreText;
    float damage = 100;
    bool togle = false;
    int level = 0;
    std::string RateUsLink = "https://play.google.com/store/apps/details?id=com.hunt.game";

    // The countdown as the play panel shows it: whole minutes and whole seconds, two digits
    // each ("16:40", "00:59"); a countdown run out reads "00:00".
    static std::string countdown(float seconds);

    void awake() override;
    void start() override;
    void update() override;

    engine::Routine WaitFroWhile();
    engine::Routine WaitFroWhileOver();

    void PausedHere();
    void Resume();
    void SettingClicked();
    void SettingBackClicked();
    void Continue();
    void Restart();
    void Next();
    void MenuBack();
    void RateUS();

    // Restart, Next or MenuBack was pressed: the scene is on its way out. The loading cover
    // shows and nothing decides the run any more (a slow load runs the game at full speed).
    bool Leaving() const { return leaving_; }

private:
    void showPanels();
    void endPanel(bool won);
    void reload();
    void muteAll(bool mute);
    void enableListeners();
    void leave();

    bool leaving_ = false;
};

} // namespace game
