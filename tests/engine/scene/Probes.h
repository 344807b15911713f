#pragma once
// Small behaviours and records for the scene tests, registered with reflection in Probes.cpp.
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <memory>
#include <string>
#include <vector>

namespace probes {

using namespace engine;

enum class Mood { Calm, Alert };

struct Tuning {
    float speed = 1;
    std::vector<int> steps;
};

// A button binding in miniature: its check refuses a method the target's class lacks.
struct Binding {
    Ref<SceneObject> target;
    std::string component, method;
};

struct Blob {
    std::string text;
};

// What each probe saw, in order: "awake Name count=N", "start Name" ...
std::vector<std::string>& journal();

class Probe : public Behaviour {
public:
    int count = 0;
    float speed = 0;
    double weight = 0;
    bool flag = false;
    std::string label;
    Vec3 offset{0};
    Quat turn{1, 0, 0, 0};
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<std::string> names;
    Tuning tuning;
    std::vector<Tuning> tunings;
    Ref<SceneObject> target;
    Ref<Probe> peer;
    Ref<SceneObject> spawn;
    std::vector<Binding> bindings;
    std::shared_ptr<const Blob> blob;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void Ping() { ++count; }
};

// Marks its object to survive scene changes, as the game's shared managers do.
class Keeper : public Behaviour {
public:
    void awake() override { object().markPersistent(); }
};

// Loads the scene named in `next` from its update, i.e. in the middle of a frame.
class Switcher : public Behaviour {
public:
    std::string next;
    void update() override;
};

} // namespace probes

template <>
struct engine::IsRecord<probes::Tuning> : std::true_type {};
template <>
struct engine::IsRecord<probes::Binding> : std::true_type {};

template <>
struct engine::FieldCodec<std::shared_ptr<const probes::Blob>> {
    static std::string name() { return "blob"; }
    static void read(void* m, const Json& v, FieldContext& ctx);
    static Json write(const void* m);
    static constexpr auto remap = nullptr;
};
