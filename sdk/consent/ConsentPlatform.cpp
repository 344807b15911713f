/*
 * Runs the consent flow in three steps: Update decides from the world settings whether a choice is
 * needed, LoadForm hands out a form, and Show records what the user chose there. Update takes a
 * snapshot of the settings under the mutex, and the two later steps copy that snapshot, so a
 * changed setting takes effect at the next Update. Answers are delayed on the consent thread,
 * while writes to the preferences store are passed back to the main thread. The status is atomic;
 * the purposes, the last request, the snapshot and the form's end time share the mutex.
 */
#include "sdk/consent/ConsentPlatform.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/WorldSettings.h"
#include "sdk/core/Reporting.h"
#include "sdk/core/ServiceThreads.h"

namespace sdk {

std::string_view consentStatusName(ConsentStatus status) {
    switch (status) {
    case ConsentStatus::Unknown:
        return "Unknown";
    case ConsentStatus::NotRequired:
        return "NotRequired";
    case ConsentStatus::Required:
        return "Required";
    case ConsentStatus::Obtained:
        return "Obtained";
    }
    return "Unknown";
}

ConsentPlatform::ConsentPlatform(engine::World& world)
    : world_(world), threads_(world.system<ServiceThreads>()), reporter_(world.system<Reporter>()) {
    if (!world.hasPrefs()) return;
    // Only a finished choice is restored. A stored Required or NotRequired is ignored, so the
    // status starts as Unknown until an Update works it out again.
    if (world.prefs().getInt(kStoreKey) != int(ConsentStatus::Obtained)) return;
    status_ = ConsentStatus::Obtained;
    purposes_ = world.prefs().getString(kPurposesKey);
}

void ConsentPlatform::setStatus(ConsentStatus status) {
    // The new status is visible to other threads at once; the copy in the store follows later on
    // the main thread.
    status_ = status;
    reporter_.event("consent", "status", {{"status", consentStatusName(status)}});
    // The store belongs to the main thread.
    threads_.afterOnMain(0, [this, status] {
        if (world_.hasPrefs()) world_.prefs().setInt(kStoreKey, int(status));
    });
}

void ConsentPlatform::record(ConsentStatus status, std::string purposes) {
    {
        // The purposes change before the status, so a thread that sees the new Obtained also finds
        // the string that belongs to it.
        std::lock_guard lock(mutex_);
        purposes_ = purposes;
    }
    setStatus(status);
    threads_.afterOnMain(0, [this, purposes = std::move(purposes)] {
        if (world_.hasPrefs()) world_.prefs().setString(kPurposesKey, purposes);
    });
}

std::string ConsentPlatform::purposeConsents() const {
    std::lock_guard lock(mutex_);
    return purposes_;
}

ConsentRequestParameters ConsentPlatform::lastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

void ConsentPlatform::Update(const ConsentRequestParameters& parameters,
                             std::function<void(std::optional<FormError>)> onUpdated) {
    auto& settings = world_.system<engine::WorldSettings>();
    Behaviour b;
    b.online = world_.app().internetReachable();
    std::string region = settings.text({"consent", "region"}, "other");
    b.regulated = region == "eea" || region == "uk";
    // A debug geography other than Disabled overrides the region both ways: region "eea" with
    // NotEEA gives false, region "other" with EEA gives true.
    if (parameters.DebugSettings && parameters.DebugSettings->Geography != DebugGeography::Disabled)
        b.regulated = parameters.DebugSettings->Geography == DebugGeography::EEA;
    b.latency = settings.number({"consent", "latency"}, 0.3);
    b.form = settings.text({"consent", "form"}, "consent");
    b.formSeconds = settings.number({"consent", "form_seconds"}, 2);
    {
        std::lock_guard lock(mutex_);
        behaviour_ = b;
        lastRequest_ = parameters;
    }
    reporter_.event("consent", "update", {{"under_age", parameters.TagForUnderAgeOfConsent}});
    threads_.after(kThread, b.latency, [this, b, onUpdated = std::move(onUpdated)] {
        if (!b.online) {
            onUpdated(FormError{2, "Error making request: the network is unreachable"});
            return;
        }
        // Read when the answer is due, not when it was asked for, so a choice recorded during the
        // latency counts. In a regulated region an Obtained status is left alone; outside one it
        // is replaced by NotRequired and the purposes are emptied.
        ConsentStatus now = status();
        if (!b.regulated)
            record(ConsentStatus::NotRequired, ""); // no choice applies here
        else if (now != ConsentStatus::Obtained)
            setStatus(ConsentStatus::Required);
        onUpdated(std::nullopt);
    });
}

void ConsentPlatform::LoadForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
    Behaviour b;
    {
        std::lock_guard lock(mutex_);
        b = behaviour_;
    }
    threads_.after(kThread, b.latency, [this, b, onLoaded = std::move(onLoaded)] {
        if (!b.online || b.form == "fail_load") {
            onLoaded(nullptr, FormError{1, "The consent form could not be loaded"});
            return;
        }
        if (b.form == "no_form") {
            onLoaded(nullptr, std::nullopt);
            return;
        }
        onLoaded(std::shared_ptr<ConsentForm>(new ConsentForm(*this)), std::nullopt);
    });
}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> onDismissed) {
    ConsentPlatform& p = platform_;
    ConsentPlatform::Behaviour b;
    {
        std::lock_guard lock(p.mutex_);
        b = p.behaviour_;
    }
    p.reporter_.event("consent", "form_shown", Params::object());
    {
        std::lock_guard lock(p.mutex_);
        p.formUntil_ = p.threads_.now() + b.formSeconds;
    }
    // The callback holds the platform and not the form, so the caller may drop its form while it
    // is on screen.
    p.threads_.after(
        ConsentPlatform::kThread, b.formSeconds, [&p, b, onDismissed = std::move(onDismissed)] {
            {
                std::lock_guard lock(p.mutex_);
                p.formUntil_.reset();
            }
            // This path returns before record, so status and purposes stay as they were.
            if (b.form == "fail_show") {
                onDismissed(FormError{3, "The consent form could not be shown"});
                return;
            }
            p.reporter_.event("consent", "form_dismissed", {{"choice", b.form}});
            // Declining is a recorded choice too: "decline" gives Obtained with "0000000000",
            // other values that reach this line give "1111111111".
            const char digit = b.form == "decline" ? '0' : '1';
            p.record(ConsentStatus::Obtained, std::string(ConsentPlatform::kPurposeCount, digit));
            onDismissed(std::nullopt);
        });
}

std::optional<double> ConsentPlatform::formShownUntil() const {
    std::lock_guard lock(mutex_);
    return formUntil_;
}

void ConsentPlatform::Reset() {
    status_ = ConsentStatus::Unknown;
    {
        std::lock_guard lock(mutex_);
        purposes_.clear();
    }
    reporter_.event("consent", "reset", Params::object());
    // Called on the main thread, so the store is written directly instead of through afterOnMain.
    if (!world_.hasPrefs()) return;
    world_.prefs().setInt(kStoreKey, int(ConsentStatus::Unknown));
    world_.prefs().setString(kPurposesKey, "");
}

} // namespace sdk
