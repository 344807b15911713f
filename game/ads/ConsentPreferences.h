#pragma once
// The button that lets a user who already chose reopen the consent form and choose again. The
// button is shown only while a choice is on record (status Obtained).
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace game {

class ConsentPreferences : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> LoadingPanel; // shown while the renewed request runs
    engine::Ref<engine::Button> SettingsBtn;

    void start() override { ShowButton(); }
    // Forgets the choice and asks again (the platform then shows its form where it must).
    void OpenSettings();
    void ShowButton();
};

} // namespace game
