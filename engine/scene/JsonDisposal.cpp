#include "engine/scene/JsonDisposal.h"

namespace engine {

void JsonDisposal::add(Json document) {
    if (document.is_structured()) waiting_.push_back(std::move(document));
}

void JsonDisposal::freeSome(std::size_t values) {
    for (; values > 0 && !waiting_.empty(); --values) {
        Json value = std::move(waiting_.back());
        waiting_.pop_back();
        // Its members move out to wait their turn; only the emptied container is freed here.
        if (value.is_array()) {
            for (Json& member : value.get_ref<Json::array_t&>())
                if (member.is_structured()) waiting_.push_back(std::move(member));
        } else if (value.is_object()) {
            for (auto& [key, member] : value.get_ref<Json::object_t&>())
                if (member.is_structured()) waiting_.push_back(std::move(member));
        }
    }
}

} // namespace engine
