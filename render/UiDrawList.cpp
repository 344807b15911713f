/*
 * Flattens the world's canvases into a list of items in painting order. A recursive walk passes
 * each object's rectangle down to its children and appends the object's image, slider and text
 * before them, so later items cover earlier ones. Each collect starts from an empty list, so
 * overlays have to be added after it.
 */
#include "render/UiDrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cctype>

namespace render {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr Color kTrack{0.12f, 0.12f, 0.12f, 0.75f};
constexpr Color kTrackFill{0.92f, 0.78f, 0.3f, 0.95f};
constexpr Color kKnob{0.97f, 0.97f, 0.97f, 1};

Color faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Compared with case; any other value, an empty one included, centres the text.
TextAlign alignOf(const std::string& alignment) {
    if (alignment == "left") return TextAlign::Left;
    if (alignment == "right") return TextAlign::Right;
    return TextAlign::Center;
}

} // namespace

// The whole name must match: "Knob" gives a disc, but "knob2" is Solid. Text is never returned, as
// only addText makes such items.
SpriteKind spriteKind(std::string_view name) {
    std::string n(name);
    // The unsigned char parameter matters, because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    struct Named {
        const char* name;
        SpriteKind kind;
    };
    static const Named kBuiltIn[] = {
        {"circle", SpriteKind::Disc},        {"disc", SpriteKind::Disc},
        {"dot", SpriteKind::Disc},           {"knob", SpriteKind::Disc},
        {"ring", SpriteKind::Ring},          {"rounded", SpriteKind::Rounded},
        {"panel", SpriteKind::Rounded},      {"scope", SpriteKind::Scope},
        {"scopeoverlay", SpriteKind::Scope}, {"crosshair", SpriteKind::Crosshair},
        {"reticle", SpriteKind::Crosshair},
    };
    for (const Named& b : kBuiltIn)
        if (n == b.name) return b.kind;
    return SpriteKind::Solid;
}

// A sprite of 1920 x 1080 at the origin has a half side of 540 and a centre of (960, 540), so the
// square spans x 420 to 1500 and the full height.
engine::Rect scopeLensSquare(const Rect& sprite) {
    Vec2 half(0.5f * std::min(sprite.size().x, sprite.size().y));
    return {sprite.center() - half, sprite.center() + half};
}

void UiDrawList::collect(engine::World& world, Vec2 canvasSize) {
    items_.clear();
    const Rect canvas{Vec2(0), canvasSize};
    for (engine::Canvas* c : world.system<engine::Ui>().canvases())
        visit(c->object(), canvas);
}

// Appends whatever it is given, even a transparent rectangle; visit relies on this when it sets
// the fill on items_.back().
void UiDrawList::addRect(Rect rect, Color color, SpriteKind kind) {
    UiItem item;
    item.kind = kind;
    item.rect = rect;
    item.color = color;
    items_.push_back(std::move(item));
}

void UiDrawList::addText(Rect rect, std::string text, Color color, int fontSize, TextAlign align) {
    // Texts that would show nothing are left out, so the list may not grow.
    if (text.empty() || color.a <= 0) return;
    UiItem item;
    item.kind = SpriteKind::Text;
    item.rect = rect;
    item.color = color;
    item.text = std::move(text);
    item.fontSize = fontSize;
    item.align = align;
    items_.push_back(std::move(item));
}

void UiDrawList::visit(const engine::SceneObject& o, const Rect& parentRect) {
    if (!o.activeInHierarchy()) return;
    // A fully faded group hides its whole subtree. A partly faded one is walked, and texts and
    // sliders multiply in the group's alpha themselves.
    if (auto* g = o.get<engine::PanelGroup>(); g && g->enabled() && g->alpha <= 0) return;
    Rect r = parentRect;
    const auto* rt = o.get<engine::RectTransform>();
    // A canvas keeps the full rectangle from collect; other objects are laid out within their
    // parent's, and those without a RectTransform hand it on unchanged.
    if (rt && !o.get<engine::Canvas>()) r = rt->rectIn(parentRect);
    if (auto* image = o.get<engine::Image>(); image && image->enabled()) {
        Color c = image->shownColor();
        float fill = image->shownFill();
        if (c.a > 0 && fill > 0) {
            addRect(r, c, spriteKind(image->shownSprite()));
            items_.back().fill = fill;
            items_.back().fillMethod = image->fillMethod;
        }
    }
    if (auto* slider = o.get<engine::Slider>(); slider && slider->enabled()) addSlider(*slider, r);
    if (auto* text = o.get<engine::Text>(); text && text->enabled()) {
        Color c = faded(text->color, engine::PanelGroup::alphaOf(o));
        addText(r, text->text(), c, text->fontSize, alignOf(text->alignment));
    }
    for (const engine::SceneObject* child : o.children())
        visit(*child, r);
}

// A slider's look: a track across its long side, filled up to the value, and a knob there.
void UiDrawList::addSlider(const engine::Slider& slider, const Rect& r) {
    float alpha = engine::PanelGroup::alphaOf(slider.object());
    bool usable = slider.interactable && engine::PanelGroup::interactableAt(slider.object());
    // A slider that cannot be used is drawn at half strength.
    if (!usable) alpha *= 0.5f;
    Vec2 size = r.size();
    bool vertical = size.y > size.x;
    int along = vertical ? 1 : 0, across = 1 - along;
    float thickness = size[across];
    float t = slider.knobPosition();
    Rect track = r;
    // Trimming 35% from each side leaves a track 30% as thick as the slider: 12 of 40 units.
    track.min[across] += thickness * 0.35f;
    track.max[across] -= thickness * 0.35f;
    addRect(track, faded(kTrack, alpha), SpriteKind::Rounded);
    Rect filled = track;
    // On a track from 0 to 200 with t at 0.25, the fill ends at 50. This edge also places the
    // knob, so it is computed even when t is 0 and no fill is drawn.
    filled.max[along] = track.min[along] + (track.max[along] - track.min[along]) * t;
    if (t > 0) addRect(filled, faded(kTrackFill, alpha), SpriteKind::Rounded);
    Vec2 centre = r.center();
    centre[along] = filled.max[along];
    // The knob is as wide as the slider is thick, so at either end half of it extends past the
    // track.
    Vec2 half(thickness * 0.5f);
    addRect({centre - half, centre + half}, faded(kKnob, alpha), SpriteKind::Disc);
}

} // namespace render
