#include "game/progress/CoinFloats.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/ProgressUi.h"

#include <algorithm>

namespace game {

namespace {
constexpr float kLineHeight = 44; // between stacked floats
constexpr std::size_t kMostShown = 5;
} // namespace

std::string CoinFloats::floatText(const WalletChange& change) {
    std::string text = (change.amount >= 0 ? "+" : "") + std::to_string(change.amount);
    if (!change.reason.empty()) text += " " + change.reason;
    return text;
}

void CoinFloats::walletChanged(const WalletChange& change) {
    engine::SceneObject* anchor = counter.get();
    engine::SceneObject* parent = anchor ? anchor->parent() : nullptr;
    auto* place = anchor ? anchor->get<engine::RectTransform>() : nullptr;
    if (!parent || !place) return;
    if (floats_.size() >= kMostShown) {
        if (floats_.front().label) world().destroy(floats_.front().label->object());
        floats_.erase(floats_.begin());
    }
    progressui::LabelSpec spec;
    spec.anchor = place->anchorMin;
    spec.position =
        place->anchoredPosition + offset - engine::Vec2(0, kLineHeight) * float(floats_.size());
    spec.size = {520, kLineHeight};
    spec.fontSize = fontSize;
    spec.color = change.amount >= 0 ? gainColor : spendColor;
    engine::Text& label =
        progressui::makeLabel(world(), *parent, "CoinFloat", floatText(change), spec);
    floats_.push_back({&label, spec.position, 0});
}

void CoinFloats::update() {
    float dt = float(world().clock().realDelta);
    for (Float& f : floats_) {
        f.age += dt;
        engine::Text* label = f.label.get();
        if (!label) continue;
        float t = std::min(f.age / std::max(seconds, 0.01f), 1.0f);
        if (auto* rect = label->object().get<engine::RectTransform>())
            rect->anchoredPosition = f.start + engine::Vec2(0, rise * t);
        // Full strength for the first half, then it fades.
        label->color.a = t < 0.5f ? 1 : 2 * (1 - t);
        if (f.age >= seconds) world().destroy(label->object());
    }
    std::erase_if(floats_, [&](const Float& f) { return !f.label || f.age >= seconds; });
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
