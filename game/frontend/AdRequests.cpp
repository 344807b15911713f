/*
 * Turns each ad request into an operation called by name on the live ads manager. adsManager looks
 * the instance up again on each request, so no pointer is kept between scenes, and askAdsManager
 * checks the operation and its argument before the call.
 */
#include "game/frontend/AdRequests.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <string>

namespace game::adrequests {
namespace {

// Both pointers are set or both are null, so callers test only the instance.
struct Manager {
    const engine::ClassInfo* cls = nullptr;
    void* instance = nullptr;
};

// The live ads manager; none (class not registered yet, or no instance in the loaded scenes)
// means no ads, which is not a fault.
Manager adsManager(engine::World& world) {
    const engine::ClassInfo* cls = engine::Registry::instance().find("AdsManager");
    if (!cls || !cls->isComponent) return {};
    engine::Component* manager = world.findFirst(*cls);
    if (!manager) return {};
    // Operations and fields need the pointer in the form the class's own reflection data expects,
    // hence the conversion from the component.
    return {cls, cls->fromComponent(manager)};
}

void askAdsManager(engine::World& world, std::string_view operation, engine::OpArg arg = {}) {
    auto [cls, manager] = adsManager(world);
    if (!manager) return;
    const engine::OperationInfo* op = cls->operation(operation);
    // A missing manager is passed over silently, but a manager lacking the operation, or refusing
    // the argument's type, is logged.
    if (!op || !op->accepts(arg)) {
        engine::log::game::error("AdsManager has no operation " + std::string(operation) +
                                 " taking this argument");
        return;
    }
    op->call(manager, arg);
}

} // namespace

void ShowBanner(engine::World& world) {
    // Hiding comes first; in the other order the new banner would be hidden too.
    HideAllBanners(world);
    askAdsManager(world, "ShowBanner");
}

void ShowAdaptive(engine::World& world) {
    ShowBanner(world);
}

void ShowRectangle(engine::World& world) {
    HideAllBanners(world);
    askAdsManager(world, "ShowMREC");
}

void HideAllBanners(engine::World& world) {
    askAdsManager(world, "HideAllBanners");
}

void ShowIntersetial(engine::World& world) {
    askAdsManager(world, "ShowInterstitial", std::string("Init"));
}

void ShowRewarded(engine::World& world, std::string_view placement) {
    askAdsManager(world, "ShowRewarded", std::string(placement));
}

std::string linkSetting(engine::World& world, std::string_view name) {
    auto [cls, manager] = adsManager(world);
    const engine::FieldInfo* field = manager ? cls->field(name) : nullptr;
    // The type has to match before the cast below, because the field's address carries no type. A
    // missing manager, an unknown name and a field of another type all end here.
    if (!field || field->type != engine::fieldType<std::string>()) {
        engine::log::game::error("no ads manager with the link setting " + std::string(name));
        return {};
    }
    return *static_cast<const std::string*>(field->address(manager));
}

void PowerUpCall(engine::World& world, engine::SceneObject* powerUp) {
    askAdsManager(world, "PowerUpCall", powerUp);
}

} // namespace game::adrequests
