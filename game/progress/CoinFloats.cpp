/*
 * Turns each wallet change into a backing box with a text child on the counter's canvas, then
 * moves and fades it until its time is up. walletChanged builds the objects and appends an entry
 * to floats_; update ages the entries, destroys their objects and drops them. Entries stay in
 * order of arrival, which the cap on their number and shownTexts rely on.
 */
#include "game/progress/CoinFloats.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/progress/ProgressUi.h"

#include <algorithm>

namespace game {

namespace {
constexpr float kLineHeight = 48; // a float's height; stacked ones sit this far apart
constexpr std::size_t kMostShown = 5;
constexpr float kCharWidth = 0.56f; // of the font size: the width a float's backing allows
const engine::Color kBacking{0.05f, 0.05f, 0.05f, 0.6f};
} // namespace

// A spend needs no sign added, since to_string writes the minus itself; an amount of 0 reads "+0".
std::string CoinFloats::floatText(const WalletChange& change) {
    std::string text = change.amount >= 0 ? "+" : "";
    text += std::to_string(change.amount);
    if (!change.reason.empty()) text += " " + change.reason;
    return text;
}

void CoinFloats::walletChanged(const WalletChange& change) {
    engine::SceneObject* anchor = counter.get();
    auto* place = anchor ? anchor->get<engine::RectTransform>() : nullptr;
    if (!place) return;
    // At the cap the oldest float gives way at once, so the new one is placed with four before it.
    if (floats_.size() >= kMostShown) {
        if (engine::Text* oldest = floats_.front().label.get())
            world().destroy(*oldest->object().parent()); // its backing, and so itself
        floats_.erase(floats_.begin());
    }
    // On the canvas itself, made last: drawn over the buttons beside the counter.
    engine::SceneObject* canvas = anchor;
    while (canvas->parent())
        canvas = canvas->parent();
    std::string text = floatText(change);
    // The width is estimated from the byte count: "+100 Deer" has 9, so at font size 34 it is 0.56
    // * 34 * 9 + 40, about 211 pixels.
    engine::Vec2 size{kCharWidth * float(fontSize) * float(text.size()) + 40, kLineHeight};
    engine::Vec2 centre =
        place->rect().center() + offset - engine::Vec2(0, kLineHeight + 6) * float(floats_.size());
    float width = world().system<engine::Ui>().canvasSize().x;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when a float is wider than the canvas.
    centre.x = std::clamp(centre.x, size.x * 0.5f, std::max(size.x * 0.5f, width - size.x * 0.5f));
    engine::SceneObject& backing = world().create("CoinFloat", canvas);
    auto& rect = backing.add<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    auto& back = backing.add<engine::Image>();
    back.color = kBacking;
    back.sprite = "rounded";
    progressui::LabelSpec spec;
    spec.size = size;
    spec.fontSize = fontSize;
    spec.color = change.amount >= 0 ? gainColor : spendColor;
    engine::Text& label = progressui::makeLabel(world(), backing, "Text", text, spec);
    floats_.push_back({&label, &back, centre, 0});
}

void CoinFloats::update() {
    float dt = float(world().clock().realDelta);
    for (Float& f : floats_) {
        f.age += dt;
        engine::Text* label = f.label.get();
        if (!label) continue;
        float t = std::min(f.age / std::max(seconds, 0.01f), 1.0f);
        engine::SceneObject& backing = *label->object().parent();
        if (auto* rect = backing.get<engine::RectTransform>())
            rect->anchoredPosition = f.start + engine::Vec2(0, rise * t);
        // Full strength for the first half, then it fades.
        float strength = t < 0.5f ? 1 : 2 * (1 - t);
        // With seconds at 2.2, a float 1.65 s old has t = 0.75 and strength 0.5, which puts the
        // backing's alpha at 0.3.
        label->color.a = strength;
        if (f.back) f.back->color.a = kBacking.a * strength;
        if (f.age >= seconds) world().destroy(backing);
    }
    // Erasing waits until the loop is over, as it would invalidate the iteration. This also drops
    // entries whose label has gone by other means.
    std::erase_if(floats_, [&](const Float& f) { return !f.label || f.age >= seconds; });
}

std::vector<std::string> CoinFloats::shownTexts() const {
    std::vector<std::string> out;
    for (const Float& f : floats_)
        if (f.label) out.push_back(f.label->text());
    return out;
}

static const bool coinFloatsRegistered = engine::reflect<CoinFloats>("CoinFloats")
                                             .field("counter", &CoinFloats::counter)
                                             .field("offset", &CoinFloats::offset)
                                             .field("seconds", &CoinFloats::seconds)
                                             .field("rise", &CoinFloats::rise)
                                             .field("fontSize", &CoinFloats::fontSize)
                                             .field("gainColor", &CoinFloats::gainColor)
                                             .field("spendColor", &CoinFloats::spendColor)
                                             .done();

} // namespace game
