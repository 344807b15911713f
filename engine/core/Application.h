#pragma once
// What the game may ask of the machine it runs on. The headless runner fills these from the
// world settings; the window fills them from the desktop.
#include "engine/core/WallClock.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

class Application {
public:
    // Quitting flushes the preferences store (the world does it) and ends the run loop.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    bool developmentBuild = false;
    int systemMemoryMb = 4096;
    std::string systemLanguage = "English";
    bool screenNeverSleeps = false;
    // Reachability as the world settings give it; unset means ask the machine's interfaces.
    std::optional<bool> networkReachable;
    bool internetReachable() const;
    // The machine's local time unless the world settings fix it ("clock").
    WallClock wallClock;

    // Opens http, https and store links with the desktop's opener, without a shell. Anything
    // else is refused and logged. Returns whether the link was accepted.
    bool openLink(const std::string& url);
    static bool isOpenableLink(const std::string& url);

    // Observers for the trace and tests.
    std::function<void(const std::string&)> onLinkOpened;
    std::function<void()> onQuit;
    // Replaces handing the link to the desktop (headless runs, tests).
    std::function<void(const std::string&)> linkOpener;

private:
    bool quitRequested_ = false;
};

} // namespace engine
