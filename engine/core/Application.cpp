#include "engine/core/Application.h"

#include "engine/core/Log.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine {

void Application::quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    if (onQuit) onQuit();
}

bool Application::internetReachable() const {
    if (networkReachable) return *networkReachable;
    // Any interface that is up and not the loopback counts as a way out.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next)
        found = a->ifa_addr && (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return found;
}

bool Application::isOpenableLink(const std::string& url) {
    static const char* schemes[] = {"http://", "https://", "market://"};
    bool schemeOk = std::any_of(std::begin(schemes), std::end(schemes), [&](const char* s) {
        return url.size() > std::strlen(s) && url.compare(0, std::strlen(s), s) == 0;
    });
    // Control characters and spaces have no place in a link we hand to another program.
    bool clean = std::none_of(url.begin(), url.end(),
                              [](unsigned char c) { return std::iscntrl(c) || c == ' '; });
    return schemeOk && clean;
}

bool Application::openLink(const std::string& url) {
    if (!isOpenableLink(url)) {
        log::warning("refused to open link: " + url);
        return false;
    }
    if (onLinkOpened) onLinkOpened(url);
    if (linkOpener) {
        linkOpener(url);
        return true;
    }
    // The URL goes to the opener as one argument; no shell ever sees it.
    pid_t pid;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        log::warning("no desktop opener for link: " + url);
        return true;
    }
    // Reap the opener when it ends, without holding up the frame.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

} // namespace engine
