#pragma once
// Bad scene data, a bad scene list or bad settings. The message names the file, the path of the
// object inside it and the field, so the fault can be found without a debugger.
#include <stdexcept>
#include <string>

namespace engine {

class SceneError : public std::runtime_error {
public:
    SceneError(std::string file, std::string objectPath, std::string field, std::string problem);

    const std::string& file() const { return file_; }
    const std::string& objectPath() const { return objectPath_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_, objectPath_, field_, problem_;
};

} // namespace engine
