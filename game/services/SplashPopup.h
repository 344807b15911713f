#pragma once
// The first scene's flow: ask once for acceptance of the privacy policy, then show a loading
// screen whose bar fills over LoadingDuration seconds of game time while the next scene loads
// behind it. Acceptance is what starts the ad networks.
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace game {

class SplashPopup : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> PolicyPanel;
    engine::Ref<engine::SceneObject> LoadingPanel;
    engine::Ref<engine::Image> LoadingBar;
    float LoadingDuration = 7;
    int LevelToLoadIndex = 1;

    void start() override;
    void Accept();
    void VisitWebsite();

private:
    void OnPolicyAccepted();
    engine::Routine LoadNextLevel();
    bool accepted_ = false; // the accepted step runs once
};

// Any other button that opens the privacy policy page.
class PrivacyPolicyBtn : public engine::Behaviour {
public:
    void VisitWebsite();
};

} // namespace game
