#pragma once
// The gameplay directors keep their screen as the name of one of four panels ("GamePlayPanel",
// "PausePanel", "GameOverPanel", "LevelCompletPanel"); each frame the named one is shown and the
// other three hidden.
#include "game/frontend/SceneRefs.h"

#include <string_view>

namespace game {

inline void showNamedPanel(std::string_view name, const engine::Ref<engine::SceneObject>& gamePlay,
                           const engine::Ref<engine::SceneObject>& pause,
                           const engine::Ref<engine::SceneObject>& gameOver,
                           const engine::Ref<engine::SceneObject>& levelComplete) {
    setShown(gamePlay, name == "GamePlayPanel");
    setShown(pause, name == "PausePanel");
    setShown(gameOver, name == "GameOverPanel");
    setShown(levelComplete, name == "LevelCompletPanel");
}

} // namespace game
