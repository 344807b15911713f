/*
 * Draws the simulated ad networks' banners and full-screen ads into the UI draw list and takes the
 * clicks meant for a full-screen ad. Nothing is remembered between frames: drawing and clicking
 * both ask the networks afresh which ad is showing, and both take the close button's place from
 * the same function, so the spot that reacts is the spot that is drawn. Banner places come from
 * adSlot, which other code can call to keep those areas clear. Canvas y grows upward, so the top
 * row has the larger y.
 */
#include "render/AdOverlay.h"

#include "engine/scene/WorldSettings.h"
#include "sdk/ads/AdNetworkService.h"

#include <cmath>

namespace render {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr Color kBackdrop{0.03f, 0.03f, 0.05f, 0.96f};
constexpr Color kCard{0.95f, 0.95f, 0.97f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.15f, 1};
constexpr Color kAccent{0.1f, 0.45f, 0.9f, 1};
constexpr Color kBanner{0.98f, 0.85f, 0.3f, 1};
constexpr float kCloseSize = 110, kBannerHeight = 120;
const Vec2 kMrecSize{600, 500};

const char* networkLabel(const std::string& network) {
    return network == "max" ? "MAX" : "AdMob";
}

Rect closeButton(Vec2 canvas) {
    return {{canvas.x - kCloseSize - 40, canvas.y - kCloseSize - 40},
            {canvas.x - 40, canvas.y - 40}};
}

struct Full {
    sdk::AdNetworkService* network;
    sdk::ShowingAd ad;
};

// AdMob is asked first: if both networks show an ad at once, its ad is the one drawn and clicked,
// and MAX's turns up once AdMob's is gone.
std::optional<Full> fullScreenAd(engine::World& world) {
    auto& networks = sdk::AdNetworks::of(world);
    for (sdk::AdNetworkService* n : {&networks.admob(), &networks.max()})
        if (auto ad = n->showing()) return Full{n, *ad};
    return std::nullopt;
}

// Where a slot sits: AdMob positions for AdMob, MAX positions for MAX (top and bottom rows,
// left, centre and right).
Rect slotRect(const std::string& network, int position, Vec2 size, Vec2 canvas) {
    int column = 1, row = 0; // row 0 bottom, 1 middle, 2 top
    if (network == "max") {
        // MAX numbers its places row by row from the top left: position 7 gives column 1 and row 2
        // - 2 = 0, the bottom centre.
        column = position % 3;
        row = 2 - position / 3;
    } else {
        static const int columns[] = {1, 1, 0, 2, 0, 2, 1}, rows[] = {2, 0, 2, 2, 0, 0, 1};
        // A number outside the table keeps the defaults above, bottom centre.
        if (position >= 0 && position < 7) {
            column = columns[position];
            row = rows[position];
        }
    }
    float x = column == 0 ? 0 : column == 1 ? (canvas.x - size.x) / 2 : canvas.x - size.x;
    float y = row == 0 ? 0 : row == 1 ? (canvas.y - size.y) / 2 : canvas.y - size.y;
    return {{x, y}, {x + size.x, y + size.y}};
}

} // namespace

Rect adSlot(const std::string& network, int position, bool mrec, Vec2 canvas) {
    // A banner is as wide as the canvas, so its column makes no difference (x is 0 for all three);
    // only the row moves it.
    return slotRect(network, position, mrec ? kMrecSize : Vec2(canvas.x, kBannerHeight), canvas);
}

namespace {

void addBanners(UiDrawList& list, Vec2 canvas, engine::World& world) {
    auto& networks = sdk::AdNetworks::of(world);
    for (sdk::AdNetworkService* n : {&networks.admob(), &networks.max()})
        for (const auto& b : n->visibleBanners()) {
            bool mrec = b.kind == sdk::AdKind::MREC;
            Rect r = adSlot(n->network(), b.position, mrec, canvas);
            list.addRect(r, mrec ? kCard : kBanner, mrec ? SpriteKind::Rounded : SpriteKind::Solid);
            std::string label = std::string(networkLabel(n->network())) +
                                (mrec ? " test ad  300 x 250" : " test banner");
            list.addText(r, label, kInk, mrec ? 40 : 44);
        }
}

} // namespace

void addAdOverlay(UiDrawList& list, Vec2 canvas, engine::World& world) {
    // Banners go in first, so that a full-screen ad's backdrop and card, added later, lie over
    // them.
    addBanners(list, canvas, world);
    std::optional<Full> full = fullScreenAd(world);
    if (!full) return;
    const sdk::ShowingAd& ad = full->ad;
    list.addRect({{0, 0}, canvas}, kBackdrop);
    Vec2 cardSize{1300, 760};
    // Centred: on a 1920 x 1080 canvas the card runs from (310, 160) to (1610, 920).
    Vec2 min = (canvas - cardSize) * 0.5f;
    Rect card{min, min + cardSize};
    list.addRect(card, kCard, SpriteKind::Rounded);
    float top = card.max.y;
    auto line = [&](float y, const std::string& text, Color color, int size) {
        list.addText({{card.min.x, y - 60}, {card.max.x, y + 60}}, text, color, size);
    };
    line(top - 110, std::string(networkLabel(full->network->network())) + " test ad", kAccent, 72);
    line(top - 250, std::string(sdk::adKindName(ad.kind)), kInk, 56);
    if (ad.kind == sdk::AdKind::Rewarded)
        // The network knows nothing of what the game pays (coins, a power-up, a hunting ground).
        line(top - 360, "Watch to the end to earn the reward", kInk, 44);
    double left = ad.closesAt - world.clock().real;
    bool waits = world.system<engine::WorldSettings>().flag(
        {std::string_view(full->network->network()), "wait_for_close"}, false);
    if (left > 0) {
        line(card.min.y + 110,
             (waits ? "You can close this ad in " : "This ad closes in ") +
                 std::to_string(int(std::ceil(left))) + " s",
             kInk, 44);
    } else if (waits) {
        Rect close = closeButton(canvas);
        list.addRect(close, kCard, SpriteKind::Disc);
        list.addText(close, "X", kInk, 60);
        line(card.min.y + 110, "Press X to close", kInk, 44);
    }
}

bool adOverlayClick(engine::World& world, Vec2 point, Vec2 canvas) {
    std::optional<Full> full = fullScreenAd(world);
    if (!full) return false;
    Rect close = closeButton(canvas);
    if (point.x >= close.min.x && point.x <= close.max.x && point.y >= close.min.y &&
        point.y <= close.max.y)
        full->network->closeShowing();
    // A click beside the button is taken too, so it does not fall through to the game behind the
    // ad.
    return true;
}

} // namespace render
