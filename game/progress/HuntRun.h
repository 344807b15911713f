#pragma once
// The record of one run of a hunt: it counts shots, hits, kills and the coins they paid as the
// directors and weapons tell them, and when the run ends it pays a won course for the time left,
// gives the stars (rules in scene data), keeps the level's best result, and shows all of it in
// a box on the end panel.
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/frontend/HuntWatcher.h"
#include "game/progress/RunResult.h"
#include "kits/shooter/ShotWatcher.h"

#include <string>
#include <vector>

namespace game {

class HuntRun : public engine::Behaviour, public HuntWatcher, public kits::ShotWatcher {
public:
    std::string list; // the level list whose best results this run may raise; empty: none
    std::vector<StarRule> starRules;
    engine::Ref<engine::SceneObject> wonPanel;  // where the summary of a won run goes
    engine::Ref<engine::SceneObject> lostPanel; // and of a lost one
    engine::Vec2 summaryAt{0, 0};               // the box's centre, from the panel's centre
    engine::Vec2 summarySize{460, 440};
    int coursePay = 0;          // coins for a won run (0: none) ...
    float payPerSecondLeft = 0; // ... and more for each second left on its countdown

    // The pay of a won course with `timeLeft` seconds to spare.
    int payFor(float timeLeft) const;

    void shotFired() override;
    void shotHit(float distance, const std::string& zone) override;
    void animalKilled(const engine::SceneObject* animal, int pay) override;
    void runEnded(bool won, float timeLeft) override;
    void shotFired(const kits::Weapon& weapon) override;
    void shotStruck(const kits::Weapon& weapon, engine::SceneObject& struck, float distance,
                    bool heard) override;

    const RunResult& result() const { return result_; }
    bool ended() const { return ended_; }
    int stars() const { return stars_; }
    bool newBest() const { return newBest_; }
    // The figures the box shows, one a line.
    std::string summaryText() const;

private:
    void countHit(float distance, const std::string& zone);
    void showSummary(engine::SceneObject& panel);

    RunResult result_;
    bool shotHit_ = false; // the shot under way has struck an animal already (pellets)
    bool ended_ = false;
    int stars_ = 0;
    bool newBest_ = false;
    int bestStars_ = 0;
};

} // namespace game
