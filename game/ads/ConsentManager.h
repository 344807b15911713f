#pragma once
// Gathers the user's consent for personalised ads through the consent platform: update the
// consent information, load the form when one is required, show it, and report once. A request
// made while another is in flight is dropped without a report. Reports may come on the
// platform's thread: their consumers pass their work to the ThreadDispatcher.
#include "sdk/consent/ConsentPlatform.h"

#include <atomic>
#include <functional>
#include <string>

namespace game {

class ConsentManager {
public:
    using OnComplete = std::function<void(sdk::ConsentStatus status, const std::string& message)>;

    // The hashed id of the test device used with debug consent (32 hexadecimal digits).
    static std::string TestDeviceHashedId;

    // Set while a request is in flight; written by the platform's thread as well.
    static std::atomic<bool> IsFetching;

    static void GatherConsent(bool debugConsent, bool targetUnderAge, OnComplete onComplete);
    // The platform's status is Unknown.
    static bool ConsentStillRequired();
    // The platform's status is NotRequired.
    static bool CanShowPersonalizedAds();
};

} // namespace game
