/*
 * Turns the shortcut table into rows of keys and labels and appends them to the UI draw list as a
 * centred panel, or appends a single hint line instead. The rows are rebuilt on each call in open
 * mode, so the panel's height follows the table.
 */
#include "render/HelpOverlay.h"

#include "app/controls/Shortcuts.h"

namespace render {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {
constexpr Color kHelpBackdrop{0.02f, 0.03f, 0.04f, 0.82f};
constexpr Color kKeys{1, 0.85f, 0.4f, 1};
constexpr Color kLabel{0.95f, 0.95f, 0.95f, 1};
constexpr Color kHint{1, 1, 1, 0.45f};
constexpr float kLine = 58;
constexpr int kFont = 34;
} // namespace

std::vector<std::pair<std::string, std::string>> helpLines() {
    std::vector<std::pair<std::string, std::string>> lines = {
        {"Left or right drag", "look around"},
        {"Arrow keys", "look around"},
        {"Left click", "press a button"},
        {"Mouse wheel", "zoom in (forward) / out"},
    };
    for (const controls::Shortcut& s : controls::shortcuts()) {
        // Only neighbours merge: shortcuts sharing keys need adjacent entries to share a row. The
        // fixed rows above guarantee that back() has an element.
        if (lines.back().first == s.keys)
            lines.back().second += " / " + s.label; // the right button scopes in and out
        else
            lines.emplace_back(s.keys, s.label);
    }
    lines.emplace_back("F1", "show or hide this help");
    return lines;
}

void addHelpOverlay(UiDrawList& list, Vec2 canvas, HelpMode mode) {
    if (mode == HelpMode::Hint) {
        float mid = canvas.x * 0.5f;
        list.addText({{mid - 300, canvas.y - 56}, {mid + 300, canvas.y - 12}},
                     "F1: mouse and keyboard help", kHint, 26);
    }
    // Hint mode leaves here too, its text already added.
    if (mode != HelpMode::Open) return;
    auto lines = helpLines();
    // The extra line is split into margins: ten rows give 58 * 11 = 638, with 29 above and 29
    // below.
    Vec2 size{1000, kLine * float(lines.size() + 1)};
    Vec2 min = (canvas - size) * 0.5f;
    list.addRect({min, min + size}, kHelpBackdrop, SpriteKind::Rounded);
    float y = min.y + size.y - kLine * 1.5f; // half a line of margin above the first
    for (const auto& [keys, label] : lines) {
        list.addText({{min.x + 60, y}, {min.x + 380, y + kLine}}, keys, kKeys, kFont,
                     TextAlign::Left);
        list.addText({{min.x + 400, y}, {min.x + size.x - 40, y + kLine}}, label, kLabel, kFont,
                     TextAlign::Left);
        // y grows upwards, so the next row lies lower.
        y -= kLine;
    }
}

} // namespace render
