#include "game/progress/GroundLevel.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/PrefKeys.h"
#include "game/progress/GroundLists.h"

#include <algorithm>

namespace game {

namespace {
// The entry of level `level` (from 1) in a per-level table, the last one past its end.
template <class T>
const T* entryOfLevel(const std::vector<T>& table, int level) {
    if (table.empty()) return nullptr;
    return &table[std::size_t(std::min<int>(level, int(table.size())) - 1)];
}
} // namespace

void GroundLevel::awake() {
    std::optional<int> chosen = chosenGroundLevel(list);
    if (!chosen)
        engine::log::game::error("GroundLevel on '" + object().path() +
                                 "': field list names no level list: '" + list + "'");
    level = chosen.value_or(1);
    const auto* group = entryOfLevel(groups, level);
    for (const auto& g : groups)
        if (g) g->setActive(group && g.get() == group->get());
    if (const float* hour = entryOfLevel(timesOfDay, level); hour && sun) sun->timeOfDay = *hour;
}

void GroundLevel::update() {
    if (!spawner) return;
    // The spawner goes from waiting to counting only when its search found the wave's last
    // animal gone: the Wave Cleared panel follows, or the table starts over.
    SpawnState now = spawner->state;
    bool cleared = last_ == SpawnState::WAITING && now == SpawnState::COUNTING;
    last_ = now;
    if (!cleared || won || !chosenGroundLevel(list)) return;
    won = true;
    engine::log::game::info(list + " level " + std::to_string(level) + " won");
    if (level < lastLevel) world().prefs().setInt(prefkeys::numberedKey(list, level + 1), 1);
}

static const bool groundLevelRegistered = engine::reflect<GroundLevel>("GroundLevel")
                                              .field("list", &GroundLevel::list)
                                              .field("lastLevel", &GroundLevel::lastLevel)
                                              .field("spawner", &GroundLevel::spawner)
                                              .field("groups", &GroundLevel::groups)
                                              .field("timesOfDay", &GroundLevel::timesOfDay)
                                              .field("sun", &GroundLevel::sun)
                                              .field("level", &GroundLevel::level)
                                              .field("won", &GroundLevel::won)
                                              .done();

} // namespace game
