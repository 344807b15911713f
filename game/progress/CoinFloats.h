#pragma once
// Every change of the wallet floats up from beside the coin counter with its amount and its
// reason ("+100 Deer", "-8000 Assault Rifle") and fades. Several at once stack below each
// other. Runs on real time, so a stopped or slowed game still shows its rewards.
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/WalletWatcher.h"

#include <vector>

namespace game {

class CoinFloats : public engine::Behaviour, public WalletWatcher {
public:
    engine::Ref<engine::SceneObject> counter; // the coin counter the floats start beside
    engine::Vec2 offset{0, -70};              // from the counter's centre to the first float
    float seconds = 2.2f;                     // how long a float shows
    float rise = 50;                          // canvas pixels it climbs meanwhile
    int fontSize = 34;
    engine::Color gainColor{1, 0.85f, 0.3f, 1};
    engine::Color spendColor{1, 0.4f, 0.35f, 1};

    // "+2000 video"; a change without a reason shows its amount alone.
    static std::string floatText(const WalletChange& change);

    void walletChanged(const WalletChange& change) override;
    void update() override;
    // The texts of the floats on show, oldest first.
    std::vector<std::string> shownTexts() const;

private:
    struct Float {
        engine::Ref<engine::Text> label;
        engine::Ref<engine::Image> back;
        engine::Vec2 start;
        float age = 0;
    };
    std::vector<Float> floats_;
};

} // namespace game
