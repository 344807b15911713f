#pragma once
// The consent platform stand-in: consent information per region, whether a form is required,
// the user's choice at the form, failures offline, and reset. Behaves as the world settings'
// "consent" section says:
//
//   "consent": {"region": "other", "latency": 0.3, "form": "consent", "form_seconds": 2}
//
// "region": "eea" or "uk" require consent, anything else does not. "form": what the user does
// with the form: "consent" or "decline" (both record a choice: Obtained), "fail_load" (the form
// does not load, with an error), "no_form" (it does not load, without an error), "fail_show".
// Without a network the update fails. Answers come on the "consent" service thread. The
// recorded choice is kept in the preferences store, as the platform keeps it on the device:
// the status, and what was chosen as the consent framework's purpose-consent string, one digit
// per purpose ("1" consented, "0" not; empty while no choice applies).
#include "engine/core/World.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class ServiceThreads;
class Reporter;

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
std::string_view consentStatusName(ConsentStatus status);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography Geography = DebugGeography::Disabled;
    std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> DebugSettings;
};

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

class ConsentPlatform;

class ConsentForm {
public:
    // Shows the form; `onDismissed` comes on the consent thread once the user leaves it.
    void Show(std::function<void(std::optional<FormError>)> onDismissed);

private:
    friend class ConsentPlatform;
    explicit ConsentForm(ConsentPlatform& platform) : platform_(platform) {}
    ConsentPlatform& platform_;
};

class ConsentPlatform : public engine::WorldSystem {
public:
    static constexpr const char* kThread = "consent";
    static constexpr const char* kStoreKey = "IABTCF_ConsentStatus";
    static constexpr const char* kPurposesKey = "IABTCF_PurposeConsents";
    static constexpr std::size_t kPurposeCount = 10;

    explicit ConsentPlatform(engine::World& world);
    static ConsentPlatform& of(engine::World& world) { return world.system<ConsentPlatform>(); }

    // Main thread. `onUpdated` comes on the consent thread, with an error or none.
    void Update(const ConsentRequestParameters& parameters,
                std::function<void(std::optional<FormError>)> onUpdated);
    // Any thread. `onLoaded` comes on the consent thread with a form, or none and maybe an error.
    void
    LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded);
    // Forgets the recorded choice (main thread).
    void Reset();
    ConsentStatus status() const { return status_.load(); }
    // The recorded purpose-consent string; empty while no choice applies. Any thread.
    std::string purposeConsents() const;
    // The real-clock moment the form on screen goes away, while one is shown (the window
    // draws it).
    std::optional<double> formShownUntil() const;

    // The last request's parameters (tests).
    ConsentRequestParameters lastRequest() const;

private:
    friend class ConsentForm;
    // Settings as they were when the update was asked for (the threads may not read them).
    struct Behaviour {
        bool online = true;
        bool regulated = false;
        double latency = 0.3;
        std::string form = "consent";
        double formSeconds = 2;
    };
    void setStatus(ConsentStatus status);
    // The choice at the form, or none (not regulated, reset): status and purposes together.
    void record(ConsentStatus status, std::string purposes);

    engine::World& world_;
    ServiceThreads& threads_;
    Reporter& reporter_;
    std::atomic<ConsentStatus> status_{ConsentStatus::Unknown};
    mutable std::mutex mutex_;
    Behaviour behaviour_;
    ConsentRequestParameters lastRequest_;
    std::optional<double> formUntil_;
    std::string purposes_;
};

} // namespace sdk
