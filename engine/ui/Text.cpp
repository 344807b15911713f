/*
 * Registers Text through a struct that the class befriends, because the member pointer to its
 * private string cannot be formed from outside.
 */
#include "engine/ui/Text.h"

#include "engine/core/Reflection.h"

namespace engine {

struct TextFields {
    static bool add() {
        return reflect<Text>("Text")
            .field("text", &Text::text_)
            .field("color", &Text::color)
            .field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignment)
            .done();
    }
};

namespace {
const bool textRegistered = TextFields::add();
} // namespace

} // namespace engine
