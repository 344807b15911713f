/*
 * Gives each Tracked a slot in the shared table, reusing freed slots before adding new ones.
 */
#include "engine/core/Ref.h"

namespace engine {
namespace {
std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
std::uint64_t nextSerial = 1;
} // namespace

std::vector<detail::Slot>& detail::slots() {
    static std::vector<detail::Slot> table;
    return table;
}

Tracked::Tracked() {
    auto& table = detail::slots();
    auto& free = freeSlots();
    if (free.empty()) {
        slot_ = static_cast<std::uint32_t>(table.size());
        table.emplace_back();
    } else {
        slot_ = free.back();
        free.pop_back();
    }
    // Serials are not reused, so an old Ref to a recycled slot fails to match. They start at 1
    // because 0 marks an empty Ref.
    serial_ = nextSerial++;
    table[slot_] = {this, serial_};
}

Tracked::Tracked(const Tracked&) : Tracked() {}

Tracked::~Tracked() {
    detail::slots()[slot_] = {};
    freeSlots().push_back(slot_);
}

} // namespace engine
