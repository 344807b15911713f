#pragma once
// What the six environment level lists share. Element k of the two face lists is level k + 2
// (level 1 is always open); level n shows open when the environment's key prefix followed by n
// holds 1. Jungle, Desert and Mountain (OutdoorLevels) refresh only while their level panel is
// shown and leave for the shop from the level button; Ancient, Modern day and Modern night
// (EraLevels) refresh every frame, and their level button only records the choice until a
// scene button leaves.
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class LevelLocks : public engine::Behaviour {
public:
    static constexpr int kFirstLockedLevel = 2;

    std::vector<engine::Ref<engine::SceneObject>> LevelsNo;
    std::vector<engine::Ref<engine::SceneObject>> LevelLocked;
    engine::Ref<engine::SceneObject> LoadingSplash;

    void start() override;

protected:
    virtual std::string_view keyPrefix() const = 0;
    void refreshLocks();
    // Shows the loading splash and loads the shop, once however often it is asked; the splash
    // goes again when the shop cannot be loaded.
    void loadShop();

private:
    bool leaving_ = false;
};

class OutdoorLevels : public LevelLocks {
public:
    engine::Ref<engine::SceneObject> LevelSelection;

    void update() override;

protected:
    void startLevel(int& levelNumber, int lvl, std::string_view scene);
};

class EraLevels : public LevelLocks {
public:
    void update() override;
    void LoadScene(std::string scene);

protected:
    void chooseLevel(int& levelNumber, int lvl, std::string_view mode);
};

// Registers the shared fields (and the scene operation of EraLevels) on a concrete list class.
template <class C>
engine::Reflect<C>& withLevelLocks(engine::Reflect<C>& r) {
    using Faces = std::vector<engine::Ref<engine::SceneObject>>;
    using Object = engine::Ref<engine::SceneObject>;
    r.field("LevelsNo", static_cast<Faces C::*>(&C::LevelsNo))
        .field("LevelLocked", static_cast<Faces C::*>(&C::LevelLocked))
        .field("LoadingSplash", static_cast<Object C::*>(&C::LoadingSplash));
    if constexpr (std::is_base_of_v<OutdoorLevels, C>)
        r.field("LevelSelection", static_cast<Object C::*>(&C::LevelSelection));
    else
        r.op("LoadScene", static_cast<void (C::*)(std::string)>(&C::LoadScene));
    return r;
}

} // namespace game
