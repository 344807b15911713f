/*
 * Builds the whole course once, in start(), from a single level record. courseIndex has to be set
 * first, because record() and everything based on roadX() read through it. Positions then follow
 * from distance along the course: roadX() gives the sideways swing, groundHeight() the height and
 * along() the facing. The gates are laid before the roadside, which reads their positions to keep
 * rocks away from them. One random generator, seeded from the record, feeds all the scattering, so
 * the order of the draws is part of a level's layout.
 */
#include "game/field/CourseLayout.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/frontend/LockingManagementMountain.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec3;

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kBeyondFinish = 40; // metres of roadside past the finish line
constexpr float kClearStart = 15;   // metres past the start kept clear of the road's rocks
constexpr float kClearGate = 20;    // metres either side of a gate or the finish kept clear too
constexpr int kRockTries = 20;      // draws for a road rock's place before it takes the last
} // namespace

int CourseLayout::indexFor(int level, int levelCount) {
    // With 5 levels, 7 gives 4 and -1 gives 0. An empty table also gives 0, which is no valid
    // element, so start() checks for that case before using the index.
    return std::clamp(level, 0, std::max(levelCount, 1) - 1);
}

// A sine with a whole number of half-waves, so the road is back at x = 0 at both the start and the
// finish. With length 250, turns 1 and bend 10, z = 125 gives 10. Values of z outside the course
// continue the same curve, which the roadside scatter relies on.
float CourseLayout::roadX(float z) const {
    const CourseLevel& course = record();
    if (course.length <= 0) return 0;
    return course.bend * std::sin(kPi * float(course.turns) * z / course.length);
}

Vec3 CourseLayout::onRoad(float z, float sideways) const {
    const float x = roadX(z) + sideways;
    // The height is sampled at the shifted x, so an object beside the road stands on the slope
    // there and not at the road's level.
    return {x, groundHeight(x, z), z};
}

void CourseLayout::start() {
    if (levels.empty()) {
        engine::log::game::error("CourseLayout on '" + object().path() + "' has no levels");
        return;
    }
    const int level = LockingManagementMountain::LevelNumberM;
    courseIndex = indexFor(level, int(levels.size()));
    if (level >= int(levels.size()))
        engine::log::game::warning("Mountain level " + std::to_string(level) +
                                   " is past the course table; playing its last course");
    if (Start) place(*Start, 0);
    if (car) place(*car, 0);
    if (Finish) place(*Finish, record().length);
    layCheckpoints();
    engine::Random random(std::uint64_t(record().seed));
    layRoadside(random);
    layMarkers();
    if (director) director->TimeLeft = record().timeAllowed;
    if (levelText) levelText->setText("Level " + std::to_string(courseIndex));
}

float CourseLayout::groundHeight(float x, float z) const {
    auto& physics = world().system<engine::Physics>();
    // Covers heights from 1000 down to -1000 and sees only the ground layer, so colliders on other
    // layers cannot lift what is placed. Where there is no ground the height is 0.
    const auto hit = physics.raycast(Vec3(x, 1000, z), Vec3(0, -1, 0), 2000, 1u << groundLayer);
    return hit ? hit->point.y : 0;
}

// Facing along the road at z: the centre line's direction there.
engine::Quat CourseLayout::along(float z) const {
    const float step = 1;
    // The slope is taken from 1 m before to 1 m after z. The fixed 2 m along z keeps the vector
    // from being zero, and the zero y keeps objects level on hills.
    const Vec3 ahead(roadX(z + step) - roadX(z - step), 0, 2 * step);
    return engine::lookRotation(glm::normalize(ahead));
}

void CourseLayout::place(engine::SceneObject& object, float z) {
    object.setPosition(onRoad(z));
    object.setRotation(along(z));
}

void CourseLayout::plant(const engine::Ref<engine::SceneObject>& original, Vec3 at,
                         engine::Random& random, float minScale, float maxScale) {
    // A missing template returns before any draw, so assigning or removing one shifts the random
    // sequence for everything planted after it.
    if (!original) return;
    const engine::Quat turned = engine::fromEuler({0, random.range(0.0f, 360.0f), 0});
    engine::SceneObject& copy = world().instantiate(*original, at, turned, obstacles.get());
    copy.setLocalScale(copy.localScale() * random.range(minScale, maxScale));
}

void CourseLayout::layCheckpoints() {
    const int wanted = std::clamp(record().checkpoints, 0, int(checkpoints.size()));
    if (record().checkpoints > wanted)
        engine::log::game::warning("Course level " + std::to_string(courseIndex) + " asks for " +
                                   std::to_string(record().checkpoints) +
                                   " checkpoints; the scene has " +
                                   std::to_string(checkpoints.size()));
    for (int i = 0; i < int(checkpoints.size()); ++i) {
        const auto& gate = checkpoints[std::size_t(i)];
        if (!gate) continue;
        gate->setActive(i < wanted);
        // Splits the course into equal stretches: 2 gates on 250 m stand at about 83 and 167. An
        // empty slot leaves its place without a gate; the others do not move up.
        if (i < wanted) place(*gate, record().length * float(i + 1) / float(wanted + 1));
    }
}

// Trees and rocks stand off the road on either side; the road's own rocks lie on it, away
// from the start and from the gates, where a driver lines up for the next one.
void CourseLayout::layRoadside(engine::Random& random) {
    const float half = roadWidth / 2;
    const float end = record().length + kBeyondFinish;
    auto roadside = [&](const engine::Ref<engine::SceneObject>& what, int count, float minScale,
                        float maxScale) {
        for (int i = 0; i < count; ++i) {
            const float z = random.range(-kBeyondFinish / 2, end);
            const float side = random.range(0, 2) == 0 ? -1.0f : 1.0f;
            // With a road 12 m wide and a spread of 45, the offset lies between 7 and 51 m from
            // the centre line, measured along x and not square to the road.
            plant(what, onRoad(z, side * (half + random.range(1.0f, roadsideSpread))), random,
                  minScale, maxScale);
        }
    };
    roadside(tree, record().trees, 0.8f, 1.3f);
    roadside(rock, record().rocks, 0.8f, 2.0f);
    // The finish and the gates in use. The start needs no entry, because the draws below begin
    // past its clear stretch.
    std::vector<float> lines{record().length};
    for (const auto& gate : checkpoints)
        if (gate && gate->activeSelf()) lines.push_back(gate->position().z);
    auto nearLine = [&](float z) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](float line) { return std::abs(z - line) < kClearGate; });
    };
    for (int i = 0; i < record().roadRocks; ++i) {
        float z = random.range(kClearStart, record().length - kClearStart);
        // The first draw counts as a try, so at most 19 more follow. If all of them fall near a
        // line the last is kept, which holds the rock count and ends the loop on a course crowded
        // with gates.
        for (int tries = 1; tries < kRockTries && nearLine(z); ++tries)
            z = random.range(kClearStart, record().length - kClearStart);
        plant(rock, onRoad(z, random.range(-half * 0.7f, half * 0.7f)), random, 0.8f, 1.4f);
    }
}

void CourseLayout::layMarkers() {
    if (!marker || markerSpacing <= 0) return;
    // Length 250 with spacing 20 gives rows at 0 to 240, 13 pairs of posts. Posts draw nothing
    // from the random generator, so changing the spacing leaves trees and rocks where they are.
    for (float z = 0; z <= record().length; z += markerSpacing)
        for (float side : {-1.0f, 1.0f}) {
            const float x = roadX(z) + side * roadWidth / 2;
            world().instantiate(*marker, Vec3(x, groundHeight(x, z), z), along(z), obstacles.get());
        }
}

static const bool courseLayoutRegistered =
    engine::reflect<CourseLayout>("CourseLayout")
        .field("levels", &CourseLayout::levels)
        .field("director", &CourseLayout::director)
        .field("car", &CourseLayout::car)
        .field("Start", &CourseLayout::Start)
        .field("Finish", &CourseLayout::Finish)
        .field("checkpoints", &CourseLayout::checkpoints)
        .field("tree", &CourseLayout::tree)
        .field("rock", &CourseLayout::rock)
        .field("marker", &CourseLayout::marker)
        .field("obstacles", &CourseLayout::obstacles)
        .field("levelText", &CourseLayout::levelText)
        .field("roadWidth", &CourseLayout::roadWidth)
        .field("roadsideSpread", &CourseLayout::roadsideSpread)
        .field("markerSpacing", &CourseLayout::markerSpacing)
        .field("groundLayer", &CourseLayout::groundLayer)
        .field("courseIndex", &CourseLayout::courseIndex)
        .done();

} // namespace game
