#pragma once
// The director of a wave hunt, on the scene object "GameManager": mirrors the player's hit
// points on the health bar, loses the hunt when they run low, pays and counts kills, switches
// the four panels by PanelName, and leaves the scene through the loading splash.
#include "engine/animation/ClipAnimation.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/shooter/FpsPlayer.h"

#include <string>

namespace game {

class GameMaster : public engine::Behaviour {
public:
    static constexpr float kGameOverBelow = 5.1f;

    engine::Ref<engine::SceneObject> GamePlayPanel;
    engine::Ref<engine::SceneObject> PausePanel;
    engine::Ref<engine::SceneObject> GameOverPanel;
    engine::Ref<engine::SceneObject> LevelCompletPanel;
    engine::Ref<engine::SceneObject> LoadingSplash;
    std::string PanelName;
    int totalEnemy = 0;
    engine::Ref<engine::Text> enemyLeft;
    engine::Ref<engine::ClipAnimation> scoreanim;
    engine::Ref<engine::Text> HealthText_;
    engine::Ref<engine::Image> healthimage;
    engine::Ref<kits::FpsPlayer> PlayerHealth;
    float health = 0;
    bool togle = false;
    std::string DummyStr;

    void AddScore();
    // A kill that names its animal: the same pay, and the pay shows where the animal fell.
    void AddScoreFor(engine::SceneObject* animal);
    engine::Routine WaitFroWhile();
    void PausedHere();
    void Resume();
    void SettingClicked();
    void SettingBackClicked();
    void Continue();
    void Restart();
    void Next();
    void MenuBack();
    void OnGun();
    void LoadScene(std::string name);
    void ShowBanner();
    void ShowAdaptive();
    void ShowRectangle();
    void ShowIntersetial();

    void awake() override;
    void start() override;
    void update() override;

private:
    void showPanels();
    void endOnce(bool logFailure);
    void showHealth();
    engine::Routine LoadSceneNow(std::string name);
    void logWaveEvent(std::string_view middle);
};

} // namespace game
