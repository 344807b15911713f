#pragma once
// Lays out the vehicle hunt's course for the mountain level being played: the start (where the
// car waits), the checkpoints and the finish along a road that winds over the ground, trees and
// rocks beside and on it, marker posts along its edges, and the countdown the level allows.
// The level's record is element `LevelNumberM` of `levels`: level 0 (PLAY from the shop, or the
// scene opened directly) has a course of its own; a level past the table plays the last.
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/field/CourseLevel.h"
#include "game/field/GameMaster1.h"

#include <vector>

namespace game {

class CourseLayout : public engine::Behaviour {
public:
    std::vector<CourseLevel> levels;
    engine::Ref<GameMaster1> director;
    engine::Ref<engine::SceneObject> car;
    engine::Ref<engine::SceneObject> Start;
    engine::Ref<engine::SceneObject> Finish;
    std::vector<engine::Ref<engine::SceneObject>> checkpoints; // the unused ones are hidden
    engine::Ref<engine::SceneObject> tree;                     // templates
    engine::Ref<engine::SceneObject> rock;
    engine::Ref<engine::SceneObject> marker;
    engine::Ref<engine::SceneObject> obstacles; // parent of what is laid out
    engine::Ref<engine::Text> levelText;        // "Level 3"
    float roadWidth = 12;                       // metres kept clear of trees and roadside rocks
    float roadsideSpread = 45; // metres beyond the road's edge where trees and rocks stand
    float markerSpacing = 20;
    int groundLayer = 8; // the layer of the ground the course is laid on

    int courseIndex = 0; // of the record played

    // The record played at that mountain level.
    static int indexFor(int level, int levelCount);
    // The road's centre line: its sideways offset at `z` metres along the course.
    float roadX(float z) const;
    // Where the road runs at `z`, on the ground, facing along it.
    engine::Vec3 onRoad(float z, float sideways = 0) const;

    void start() override;

private:
    const CourseLevel& record() const { return levels[std::size_t(courseIndex)]; }
    float groundHeight(float x, float z) const;
    engine::Quat along(float z) const;
    void place(engine::SceneObject& object, float z);
    void plant(const engine::Ref<engine::SceneObject>& original, engine::Vec3 at,
               engine::Random& random, float minScale, float maxScale);
    void layCheckpoints();
    void layRoadside(engine::Random& random);
    void layMarkers();
};

} // namespace game
