#pragma once
// The weapon shop: one weapon model on show at a time with its price, paged through or picked
// from a row of buttons; the shown weapon is bought with the wallet's coins, and a play button
// takes it into a hunt. Weapon i is owned when the key "currentWeapon" followed by i exists.
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/AdRequester.h"
#include "game/frontend/CamerOrbit.h"

#include <string>
#include <vector>

namespace game {

class WeaponSwitch : public AdRequester {
public:
    static constexpr double kSwitchDelay = 0.45; // game seconds before the new model shows
    static constexpr double kHuntWait = 6.5;     // real seconds on the loading cover
    static constexpr double kMenuWait = 4;

    std::vector<engine::Ref<engine::SceneObject>> weapon;
    engine::Ref<CamerOrbit> cameraOrbit;
    int current = 0;
    int total = 0;
    engine::Ref<engine::SceneObject> playButton;
    std::vector<int> prices;
    engine::Ref<engine::Text> priceText;
    std::vector<std::string> gameObjectNames;
    std::vector<engine::Ref<engine::Text>> GunsNameText;
    engine::Ref<engine::SceneObject> NotEnough;
    engine::Ref<engine::SceneObject> buy;
    engine::Ref<engine::SceneObject> Unloced;
    engine::Ref<engine::SceneObject> loadingSplash;
    std::vector<engine::Ref<engine::Button>> GunsButton;
    std::vector<engine::Ref<engine::Image>> LockIcon;
    engine::Ref<engine::Image> Blue, Yellow, Lock;

    void start() override;
    void update() override;

    void nextVehicle();
    void preVehicle();
    void BtnClicked(int num);
    void SwitchGun(int num);
    void BuyObject();
    void LoadJungle();
    void LoadTropical();
    void LoadJungleCar();
    void back();
    void ShowRewardedAd();
    void Rateus();

    // Takes the shown weapon into the hunt of that scene, as the three hunt buttons do.
    void enterHunt(const std::string& scene);

private:
    bool owned(int index) const;
    // Weapon `index`'s name as a purchase names it ("Assault Rifle").
    std::string displayName(int index) const;
    // Shows the lock on the row button of weapon `index` exactly while it is not owned.
    void showLock(int index);
    void leaveShown();
    engine::Routine switchTo(int s);
    engine::Routine intoHunt(std::string scene);
    engine::Routine heldLoad(std::string scene, double seconds);
    engine::RoutineId switching_;
    bool leaving_ = false;
};

} // namespace game
