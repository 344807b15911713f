#pragma once
// Loose comparison of JSON values, as scenarios and trace queries need it: numbers compare
// within a small tolerance (a float field written out as 0.10000000149 equals 0.1), and an
// expected object only asks for the members it names.
#include "engine/core/FieldType.h"

namespace engine {

bool jsonMatches(const Json& actual, const Json& expected);

} // namespace engine
