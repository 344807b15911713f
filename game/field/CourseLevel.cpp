/*
 * Registers the course record's fields for reflection and attaches check, which rejects a record
 * by throwing a FieldError that names the first bad field and its value.
 */
#include "game/field/CourseLevel.h"

#include "engine/core/FieldType.h"

#include <string>

namespace game {

namespace {

// A course has a length and some time to drive it; nothing counts below zero.
void check(const CourseLevel& level) {
    // The strict form refuses the bound itself: length 0 throws "length must be above 0", while
    // checkpoints 0 passes. A NaN fails either comparison and so throws as well.
    auto atLeast = [](const char* field, float value, float least, bool strictly) {
        if (strictly ? value > least : value >= least) return;
        throw engine::FieldError(std::string(field) + " must be " +
                                 (strictly ? "above " : "at least ") + std::to_string(int(least)) +
                                 ", not " + std::to_string(value));
    };
    atLeast("length", level.length, 0, true);
    // With no time on the clock, CourseReferee would end the run as "TimeUp" on its first update
    // in play.
    atLeast("timeAllowed", level.timeAllowed, 0, true);
    // Counts are converted to float to share the one helper, so a bad count shows decimals in the
    // message, such as -3.000000.
    atLeast("turns", float(level.turns), 0, false);
    atLeast("checkpoints", float(level.checkpoints), 0, false);
    atLeast("trees", float(level.trees), 0, false);
    atLeast("rocks", float(level.rocks), 0, false);
    atLeast("roadRocks", float(level.roadRocks), 0, false);
}

} // namespace

// bend and seed are left unchecked: a negative bend swings the road to the other side first, and
// the seed only selects a layout.
static const bool courseLevelRegistered = engine::reflect<CourseLevel>("CourseLevel")
                                              .field("length", &CourseLevel::length)
                                              .field("timeAllowed", &CourseLevel::timeAllowed)
                                              .field("bend", &CourseLevel::bend)
                                              .field("turns", &CourseLevel::turns)
                                              .field("checkpoints", &CourseLevel::checkpoints)
                                              .field("trees", &CourseLevel::trees)
                                              .field("rocks", &CourseLevel::rocks)
                                              .field("roadRocks", &CourseLevel::roadRocks)
                                              .field("seed", &CourseLevel::seed)
                                              .validate(&check)
                                              .done();

} // namespace game
