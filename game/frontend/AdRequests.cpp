#include "game/frontend/AdRequests.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <string>

namespace game::adrequests {
namespace {

// Calls `operation` on the live ads manager; no manager (class not registered yet, or no
// instance in the loaded scenes) means no ads, which is not a fault.
void askAdsManager(engine::World& world, std::string_view operation, engine::OpArg arg = {}) {
    const engine::ClassInfo* cls = engine::Registry::instance().find("AdsManager");
    if (!cls || !cls->isComponent) return;
    engine::Component* manager = world.findFirst(*cls);
    if (!manager) return;
    const engine::OperationInfo* op = cls->operation(operation);
    if (!op || !op->accepts(arg)) {
        engine::log::error("AdsManager has no operation " + std::string(operation) +
                           " taking this argument");
        return;
    }
    op->call(cls->fromComponent(manager), arg);
}

} // namespace

void ShowBanner(engine::World& world) {
    askAdsManager(world, "HideAllBanners");
    askAdsManager(world, "ShowBanner");
}

void ShowAdaptive(engine::World& world) {
    ShowBanner(world);
}

void ShowRectangle(engine::World& world) {
    askAdsManager(world, "HideAllBanners");
    askAdsManager(world, "ShowMREC");
}

void ShowIntersetial(engine::World& world) {
    askAdsManager(world, "ShowInterstitial", std::string("Init"));
}

void PowerUpCall(engine::World& world, engine::SceneObject* powerUp) {
    askAdsManager(world, "PowerUpCall", powerUp);
}

} // namespace game::adrequests
