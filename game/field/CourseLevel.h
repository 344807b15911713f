#pragma once
// One level of the vehicle hunt's course table: how long the course is, how much time it
// allows, how it winds and what stands in the way.
#include "engine/core/Reflection.h"

namespace game {

struct CourseLevel {
    float length = 250;     // metres from the start to the finish, along +Z
    float timeAllowed = 60; // seconds on the countdown
    float bend = 0;         // metres the road swings to either side
    int turns = 1;          // half-waves of the road's swing over the course
    int checkpoints = 2;    // gates to pass, in order, before the finish counts
    int trees = 30;         // beside the road
    int rocks = 10;         // beside the road
    int roadRocks = 0;      // on the road itself, to steer round
    int seed = 1;           // where exactly they stand
};

} // namespace game

template <>
struct engine::IsRecord<game::CourseLevel> : std::true_type {};
