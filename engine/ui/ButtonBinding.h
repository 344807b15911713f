#pragma once
// A button's bound operation: the target object, the component class on it, the registered
// operation and an optional argument, called through the reflection registry. In scene data:
//   {"target": "Canvas/Menu", "component": "MenuManager", "method": "LoadScene", "arg": "Jungle"}
// The argument is a JSON number (integer or not), bool or string, or {"object": "path"} for an
// operation that takes a scene object.
#include "engine/core/Reflection.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct BindingArg {
    std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>> value;
    ArgKind kind() const;
    // The value as an operation argument (a reference becomes its object, null when gone).
    OpArg toOpArg() const;
};

struct ButtonBinding {
    Ref<SceneObject> target;
    std::string component;
    std::string method;
    BindingArg arg;
};

template <>
struct IsRecord<ButtonBinding> : std::true_type {};

// Why the binding cannot be called (missing target, unknown class, no such component on the
// target, no such operation, argument of the wrong kind), or empty when it can. `supplied` is
// the kind of value the widget passes when the binding has no argument of its own (a Slider
// passes its value as a float). An int argument is widened for a float operation; a float one
// is accepted by an int operation when it is a whole number.
std::string validateBinding(const ButtonBinding& binding, ArgKind supplied = ArgKind::None);
// The same checks but the component on the target, which may not exist yet while a scene is
// being built; `supplied` empty skips the check of a missing argument. Scene data runs these.
std::string validateBindingData(const ButtonBinding& binding, std::optional<ArgKind> supplied);
// Throws FieldError naming `field`[i] and the problem of the first binding that fails the data
// checks (the validate hook of Button and Slider).
void checkBindings(const std::vector<ButtonBinding>& bindings, ArgKind supplied, const char* field);
// Calls the binding with its own argument, or with `supplied` when it has none. A binding that
// does not validate is logged as an error and skipped; returns whether the call was made.
bool invokeBinding(const ButtonBinding& binding, const OpArg& supplied = {});

template <>
struct FieldCodec<BindingArg> {
    static std::string name() { return "binding argument"; }
    static void read(void* m, const Json& v, FieldContext& ctx);
    static Json write(const void* m);
    static void remapOne(void* m, const RemapTable& table);
    static constexpr auto remap = &remapOne;
};

} // namespace engine
