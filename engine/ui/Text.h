#pragma once
// A text label drawn in its RectTransform.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

class Text : public Component {
public:
    Color color{1, 1, 1, 1};
    int fontSize = 36;
    std::string alignment = "center"; // "center", "left" or "right"

    void setText(std::string value) { text_ = std::move(value); }
    const std::string& text() const { return text_; }

private:
    friend struct TextFields; // registers the private text as the field "text"
    std::string text_;
};

} // namespace engine
