#include "game/field/CourseLevel.h"

namespace game {

static const bool registered = engine::reflect<CourseLevel>("CourseLevel")
                                   .field("length", &CourseLevel::length)
                                   .field("timeAllowed", &CourseLevel::timeAllowed)
                                   .field("bend", &CourseLevel::bend)
                                   .field("turns", &CourseLevel::turns)
                                   .field("checkpoints", &CourseLevel::checkpoints)
                                   .field("trees", &CourseLevel::trees)
                                   .field("rocks", &CourseLevel::rocks)
                                   .field("roadRocks", &CourseLevel::roadRocks)
                                   .field("seed", &CourseLevel::seed)
                                   .done();

} // namespace game
