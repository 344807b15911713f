/*
 * Chooses how a run is shown and hands it to the runner. The command line is split first; then
 * help, a headless run, a screenshot and window play are tried in that order, and the first that
 * applies decides. Each path ends in runner::runMain with the remaining arguments, with a frame
 * driver only where a window is wanted.
 */
#include "app/main/WindowRun.h"

#include "app/main/WindowArgs.h"
#include "app/main/WindowDrivers.h"
#include "app/runner/Options.h"
#include "app/runner/RunError.h"
#include "app/runner/Runner.h"
#include "render/Window.h"

#include <algorithm>

namespace app {

namespace {

constexpr double kScreenshotSeconds = 1;

// The remaining arguments are parsed here just to learn the length and step of the run; runMain
// receives the same arguments again.
int takeScreenshot(const WindowArgs& w, std::ostream& out, std::ostream& err) {
    runner::Options options = runner::parseOptions(w.rest);
    render::ScreenshotOptions shot;
    shot.file = *w.screenshot;
    shot.seconds = options.seconds.value_or(kScreenshotSeconds);
    shot.width = w.width;
    shot.height = w.height;
    shot.step = options.dt;
    ScreenshotDriver driver(shot);
    int status = runner::runMain(w.rest, out, err, &driver);
    if (status != runner::kExitOk) return status;
    // A run can end well before the picture is taken, so a good status alone is not enough:
    // without a file the result becomes kExitFailed.
    if (!driver.written()) {
        err << "hunt: no screenshot: " << driver.problem() << "\n";
        return runner::kExitFailed;
    }
    err << "hunt: wrote " << shot.file.string() << " (" << w.width << " x " << w.height << ")\n";
    return status;
}

} // namespace

int runHunt(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Declared outside the try block because window play below still needs the size and the
    // remaining arguments.
    WindowArgs w;
    try {
        w = splitWindowArgs(args);
        // Comes before the display checks, so help works on a machine without one.
        if (w.help) {
            int status = runner::runMain(w.rest, out, err);
            out << windowUsage();
            return status;
        }
        if (w.headless) return runner::runMain(w.rest, out, err);
        std::string noDisplay;
        if (w.screenshot) {
            if (!render::videoAvailable(&noDisplay))
                throw runner::RunError("--screenshot needs a display (" + noDisplay +
                                           "); run it under xvfb-run -a",
                                       runner::kExitFailed);
            return takeScreenshot(w, out, err);
        }
        if (!render::displayAvailable(&noDisplay)) {
            // The demo is what runs when nothing was asked for; a scene or a scenario runs as
            // asked.
            bool asked = std::find_if(w.rest.begin(), w.rest.end(), [](const std::string& a) {
                             return a == "--scene" || a == "--script";
                         }) != w.rest.end();
            err << "hunt: " << noDisplay << ": running "
                << (asked ? "it headless" : "the headless demo") << " instead\n";
            // In front: an option left without its value at the end must still say so.
            w.rest.insert(w.rest.begin(), "--headless");
            return runner::runMain(w.rest, out, err);
        }
    } catch (const runner::RunError& e) {
        err << "hunt: " << e.what() << "\n";
        return e.status();
    }
    render::PlayOptions play;
    play.window.width = w.width;
    play.window.height = w.height;
    PlayDriver driver(play);
    return runner::runMain(w.rest, out, err, &driver);
}

} // namespace app
