#pragma once
// The keyboard's way into and out of the vehicle: `key` flips the PlayManager's view while
// `panel` (the gameplay panel) shows, as its on-screen buttons do.
#include "engine/input/Input.h"
#include "game/frontend/PlayManager.h"

namespace game {

class ViewSwitchKey : public engine::Behaviour {
public:
    engine::Ref<PlayManager> view;
    engine::Ref<engine::SceneObject> panel;
    engine::Key key = engine::Key::E;

    void update() override;
};

} // namespace game
