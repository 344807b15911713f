/*
 * Runs one consent request at a time as a chain of callbacks: update the information, load the
 * form, show it. Each way out of the chain goes through one shared report, which passes on the
 * platform's status and then clears IsFetching. The game's time scale is 0 while the form is up.
 * Callbacks may run off the main thread, so the flag is atomic and time scale changes are queued.
 */
#include "game/ads/ConsentManager.h"

#include "game/ads/MonetizationLogger.h"
#include "game/ads/ThreadDispatcher.h"

#include <memory>
#include <stdexcept>

namespace game {

std::string ConsentManager::TestDeviceHashedId = "8F97B11BF1BCAFE31A0BDB637E74DBFA";
std::atomic<bool> ConsentManager::IsFetching{false};

namespace {

sdk::ConsentPlatform& platform() {
    engine::World* world = engine::World::current();
    if (!world) throw std::logic_error("ConsentManager used with no world running");
    return sdk::ConsentPlatform::of(*world);
}

// The game's time scale belongs to the main thread; the form's own changes go through the
// dispatcher, queued before the report so that the report's work sees them.
void setTimeScale(double scale) {
    ThreadDispatcher::Enqueue([scale] {
        if (engine::World* world = engine::World::current()) world->setTimeScale(scale);
    });
}

} // namespace

void ConsentManager::GatherConsent(bool debugConsent, bool targetUnderAge, OnComplete onComplete) {
    MonetizationLogger::Log("GatherConsent");
    // Tests and sets the flag in one step, so two threads cannot both start a request.
    if (IsFetching.exchange(true)) return; // dropped: its report never comes
    sdk::ConsentPlatform& consent = platform();
    // Shared because the nested callbacks all need the same report. It ignores the status it is
    // handed and reads the platform again. IsFetching is cleared after onComplete returns, so a
    // request made from inside onComplete is dropped.
    auto report = std::make_shared<OnComplete>(
        [&consent, onComplete = std::move(onComplete)](sdk::ConsentStatus, const std::string& m) {
            if (onComplete) onComplete(consent.status(), m);
            IsFetching = false;
        });
    MonetizationLogger::Log("isFetching");

    sdk::ConsentRequestParameters parameters;
    parameters.TagForUnderAgeOfConsent = targetUnderAge;
    if (debugConsent)
        parameters.DebugSettings = sdk::ConsentDebugSettings{sdk::DebugGeography::Disabled,
                                                             {"SIMULATOR", TestDeviceHashedId}};
    consent.Update(parameters, [&consent, report](std::optional<sdk::FormError> error) {
        if (error) return (*report)(consent.status(), error->Message);
        // Only Required goes on to the form; any other status ends the request here, without an
        // error.
        if (consent.status() != sdk::ConsentStatus::Required)
            return (*report)(consent.status(),
                             "Consent has already been gathered or not required.");
        consent.LoadForm([&consent, report](std::shared_ptr<sdk::ConsentForm> form,
                                            std::optional<sdk::FormError> loadError) {
            if (!form)
                return (*report)(consent.status(),
                                 "Failed to load consent form with error: " +
                                     (loadError ? loadError->Message : "unknown error"));
            setTimeScale(0);
            form->Show([&consent, report](std::optional<sdk::FormError> showError) {
                // Comes before the error test, so the game resumes whether or not the form could
                // be shown.
                setTimeScale(1);
                if (showError)
                    return (*report)(consent.status(), "Failed to show consent form with error: " +
                                                           showError->Message);
                (*report)(consent.status(), "Consent showed successfully");
            });
        });
    });
}

bool ConsentManager::ConsentStillRequired() {
    return platform().status() == sdk::ConsentStatus::Unknown;
}

bool ConsentManager::CanShowPersonalizedAds() {
    return platform().status() == sdk::ConsentStatus::NotRequired;
}

} // namespace game
