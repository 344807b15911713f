/*
 * Joins file, object path, field and problem into one message, leaving out an empty path or field,
 * and keeps the four parts for separate reading.
 */
#include "engine/scene/SceneError.h"

namespace engine {
namespace {
std::string compose(const std::string& file, const std::string& objectPath,
                    const std::string& field, const std::string& problem) {
    std::string text = file;
    for (const std::string* part : {&objectPath, &field})
        if (!part->empty()) text += ": " + *part;
    return text + ": " + problem;
}
} // namespace

// The base is initialised first, so compose() reads the strings before they are moved.
SceneError::SceneError(std::string file, std::string objectPath, std::string field,
                       std::string problem)
    : std::runtime_error(compose(file, objectPath, field, problem)), file_(std::move(file)),
      objectPath_(std::move(objectPath)), field_(std::move(field)), problem_(std::move(problem)) {}

} // namespace engine
