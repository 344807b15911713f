#pragma once
// A paid kill shows its pay where the animal fell: "+100" over the body, climbing and fading,
// kept over that spot as the view turns (hidden while the spot is behind the camera).
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/frontend/HuntWatcher.h"

#include <vector>

namespace game {

class KillFloats : public engine::Behaviour, public HuntWatcher {
public:
    engine::Ref<engine::SceneObject> layer; // a full-canvas UI object the labels go on
    float seconds = 1.8f;
    float height = 2.2f; // metres above the animal's feet where the label starts
    float climb = 1.2f;  // metres it climbs meanwhile
    int fontSize = 44;
    engine::Color color{1, 0.85f, 0.3f, 1};

    void animalKilled(const engine::SceneObject* animal, int pay) override;
    void lateUpdate() override;
    std::size_t showing() const { return floats_.size(); }

private:
    struct Float {
        engine::Ref<engine::Text> label;
        engine::Vec3 where;
        float age = 0;
    };
    void place(Float& f);
    std::vector<Float> floats_;
};

} // namespace game
