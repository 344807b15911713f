#pragma once
// Frees parsed documents a bounded number of values per call: a large scene's document costs
// milliseconds to free in one go, which would land in a single frame.
#include "engine/core/FieldType.h"

#include <cstddef>
#include <vector>

namespace engine {

class JsonDisposal {
public:
    void add(Json document);
    void freeSome(std::size_t values);
    bool empty() const { return waiting_.empty(); }

private:
    std::vector<Json> waiting_;
};

} // namespace engine
