/*
 * Runs the renewed consent request behind a loading panel. OpenSettings clears the recorded choice
 * and asks again; the queued answer hides the panel, refreshes the button from the new status and
 * passes the choice on to MAX.
 */
#include "game/ads/ConsentPreferences.h"

#include "engine/core/Reflection.h"
#include "game/ads/AdNetworkAppLovin.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/ThreadDispatcher.h"

namespace game {
namespace {

// A bool setting of the live ads manager, read by name; false while none exists.
bool adsManagerFlag(engine::World& world, std::string_view field) {
    const engine::ClassInfo* cls = engine::Registry::instance().find("AdsManager");
    if (!cls || !cls->isComponent) return false;
    engine::Component* manager = world.findFirst(*cls);
    const engine::FieldInfo* info = manager ? cls->field(field) : nullptr;
    // The field address is untyped, so its type is checked before the cast.
    if (!info || info->type != engine::fieldType<bool>()) return false;
    return *static_cast<bool*>(info->address(cls->fromComponent(manager)));
}

} // namespace

void ConsentPreferences::ShowButton() {
    if (engine::Button* button = SettingsBtn.get())
        button->object().setActive(sdk::ConsentPlatform::of(world()).status() ==
                                   sdk::ConsentStatus::Obtained);
}

void ConsentPreferences::OpenSettings() {
    if (engine::SceneObject* panel = LoadingPanel.get()) panel->setActive(true);
    // Must come before the request, which would otherwise find the old choice still on record.
    sdk::ConsentPlatform::of(world()).Reset();
    ConsentManager::GatherConsent(
        adsManagerFlag(world(), "TestAds"), adsManagerFlag(world(), "IsForFamily"),
        [self = engine::Ref<ConsentPreferences>(this)](sdk::ConsentStatus, const std::string&) {
            // The answer may come on the platform's thread, so the scene objects are touched only
            // in the queued task, and only if this component still exists.
            ThreadDispatcher::Enqueue([self] {
                if (!self) return;
                if (engine::SceneObject* panel = self->LoadingPanel.get()) panel->setActive(false);
                self->ShowButton();
                // A network already told the earlier choice hears the new one.
                AdsManager* manager = AdsManager::Instance();
                // Skipped while MAX is not initialised, as it has not been told a choice yet.
                if (manager && manager->Applovin && manager->Applovin->isInitialized)
                    manager->Applovin->TellConsent();
            });
        });
}

// Registers during static initialisation. The quoted names are the keys for lookups, so renaming
// one breaks whatever refers to it by name.
static const bool consentPreferencesRegistered =
    engine::reflect<ConsentPreferences>("ConsentPreferences")
        .field("LoadingPanel", &ConsentPreferences::LoadingPanel)
        .field("SettingsBtn", &ConsentPreferences::SettingsBtn)
        .op("OpenSettings", &ConsentPreferences::OpenSettings)
        .op("ShowButton", &ConsentPreferences::ShowButton)
        .done();

} // namespace game
