/*
 * Goes from the command line to an exit status: parse, answer help or version at once, find the
 * game data, then list the scenes or hand everything to a Run. A RunError that reaches runMain
 * becomes a message on err and the status it carries.
 */
#include "app/runner/Runner.h"

#include "app/runner/Options.h"
#include "app/runner/Paths.h"
#include "app/runner/Run.h"
#include "app/runner/RunError.h"
#include "app/runner/Version.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneList.h"

#include <iomanip>

namespace runner {
namespace {

// Rewraps a SceneError as a RunError, the only kind runMain catches; otherwise a bad list would
// escape it.
int listScenes(const std::filesystem::path& gameData, std::ostream& out) {
    engine::SceneList list;
    try {
        list = engine::SceneList::read(gameData);
    } catch (const engine::SceneError& e) {
        throw RunError(e.what());
    }
    for (const engine::SceneEntry& e : list.entries()) {
        std::error_code ec;
        // With ec, a path that cannot be looked up counts as absent instead of throwing.
        bool present = std::filesystem::exists(e.file, ec);
        out << e.buildIndex << "  " << std::left << std::setw(12) << e.name << "  "
            << (present ? e.file.string() : "(no file yet: " + e.file.string() + ")") << "\n";
    }
    return kExitOk;
}

} // namespace

int runMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            FrameDriver* driver) {
    Options options;
    try {
        options = parseOptions(args);
    } catch (const RunError& e) {
        // Only faults in the arguments bring the usage with them; later ones print the message
        // alone.
        err << "hunt: " << e.what() << "\n" << usage();
        return e.status();
    }
    if (options.help) {
        out << usage();
        return kExitOk;
    }
    if (options.version) {
        out << versionText();
        return kExitOk;
    }
    try {
        std::filesystem::path gameData = options.gameData.value_or(defaultGameData());
        if (options.listScenes) return listScenes(gameData, out);
        return Run(std::move(options), std::move(gameData), out, err, driver).execute();
    } catch (const RunError& e) {
        err << "hunt: " << e.what() << "\n";
        return e.status();
    }
}

} // namespace runner
