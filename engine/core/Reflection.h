#pragma once
// One registry of classes: their exact names, their fields (settable from scene data and
// scenarios) and their operations and routines (callable by name from buttons, delayed calls
// and scenarios). Registration lives outside the class, once per type, in the class's .cpp:
//
//   static const bool registered = engine::reflect<ScoreManager>("ScoreManager")
//       .field("score", &ScoreManager::score)
//       .op("AddScore", &ScoreManager::AddScore)
//       .done();
#include "engine/core/Extent.h"
#include "engine/core/FieldType.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class Component;
class Behaviour;
class SceneObject;
class Routine;

enum class ArgKind { None, Int, Float, Bool, String, Object };
using OpArg = std::variant<std::monostate, int, float, bool, std::string, SceneObject*>;
const char* argKindName(ArgKind kind);

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(void*)> address;    // from the instance (as void*) to the member
    std::function<void(const void*)> bound; // checks the member's extent; empty when unbounded

    // Reads the member of `instance` from `value`, then checks its extent (throws FieldError).
    void read(void* instance, const Json& value, FieldContext& context) const;
};

class OperationInfo {
public:
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void*, const OpArg&)> call;
    // Converts `arg` to this operation's argument kind; false when it cannot.
    bool accepts(const OpArg& value) const;
};

struct RoutineInfo {
    std::string name;
    std::function<Routine(void*)> make;
};

class ClassInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    const ClassInfo* base = nullptr;
    bool isComponent = false;
    // Whether the component class overrides the trigger hooks or the collision hook, so that
    // physics tests only the contacts someone hears.
    bool hearsTriggers = false;
    bool hearsCollisions = false;
    std::function<std::unique_ptr<Component>()> create;                // components
    std::function<std::unique_ptr<Component>(const Component&)> clone; // components
    std::function<void*(Component*)> fromComponent; // null when the component is not this class
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<RoutineInfo> routines;
    // Checks an instance once scene data has set its fields; throws FieldError to refuse it, so
    // that data naming something that does not exist (a button's operation) fails the load.
    std::function<void(const void*)> validate;

    // Lookups search this class, then its bases.
    const FieldInfo* field(std::string_view name) const;
    const OperationInfo* operation(std::string_view name) const;
    const RoutineInfo* routine(std::string_view name) const;
    bool isA(const ClassInfo& other) const;
    // Every field of the class and its bases, bases first.
    std::vector<const FieldInfo*> allFields() const;
};

class Registry {
public:
    static Registry& instance();
    ClassInfo& add(std::string name, std::type_index type);
    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    template <class T>
    const ClassInfo* find() const {
        return find(std::type_index(typeid(T)));
    }
    std::vector<const ClassInfo*> all() const;

private:
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName_;
    std::map<std::type_index, ClassInfo*> byType_;
};

namespace detail {
template <class A>
struct ArgOf;
template <>
struct ArgOf<int> {
    static constexpr ArgKind kind = ArgKind::Int;
};
template <>
struct ArgOf<float> {
    static constexpr ArgKind kind = ArgKind::Float;
};
template <>
struct ArgOf<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
};
template <>
struct ArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
};
template <>
struct ArgOf<SceneObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
};
// A hook's pointer names the class that declares it: Component's own means no override. An
// override out of reach (not public) counts as one.
template <class C>
constexpr bool hearsTriggers() {
    using Hook = void (Component::*)(Component&);
    if constexpr (requires {
                      &C::onTriggerEnter;
                      &C::onTriggerExit;
                  })
        return !std::is_same_v<decltype(&C::onTriggerEnter), Hook> ||
               !std::is_same_v<decltype(&C::onTriggerExit), Hook>;
    else
        return true;
}
template <class C>
constexpr bool hearsCollisions() {
    if constexpr (requires { &C::onCollisionEnter; })
        return !std::is_same_v<decltype(&C::onCollisionEnter),
                               void (Component::*)(const Collision&)>;
    else
        return true;
}
} // namespace detail

template <class C>
class Reflect {
public:
    explicit Reflect(std::string name)
        : info_(Registry::instance().add(std::move(name), typeid(C))) {
        if constexpr (std::is_base_of_v<Component, C>) {
            info_.isComponent = true;
            info_.hearsTriggers = detail::hearsTriggers<C>();
            info_.hearsCollisions = detail::hearsCollisions<C>();
            info_.fromComponent = [](Component* c) -> void* { return dynamic_cast<C*>(c); };
            if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
                info_.create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
            if constexpr (std::is_copy_constructible_v<C> && !std::is_abstract_v<C>)
                info_.clone = [](const Component& c) {
                    return std::unique_ptr<Component>(
                        std::make_unique<C>(static_cast<const C&>(c)));
                };
        }
    }
    template <class B>
    Reflect& base() {
        static_assert(std::is_base_of_v<B, C>);
        info_.base = Registry::instance().find<B>();
        return *this;
    }
    template <class M>
    Reflect& field(std::string name, M C::*member) {
        info_.fields.push_back(
            {std::move(name),
             fieldType<M>(),
             [member](void* o) -> void* { return &(static_cast<C*>(o)->*member); },
             {}});
        return *this;
    }
    // A position, size or scale (a float, Vec2 or Vec3 member) held to what a world can hold.
    template <class M>
    Reflect& field(std::string name, M C::*member, Extent extent) {
        static_assert(std::is_same_v<M, float> || std::is_same_v<M, Vec2> ||
                      std::is_same_v<M, Vec3>);
        field(std::move(name), member);
        info_.fields.back().bound = [extent](const void* m) {
            checkExtent(extent, *static_cast<const M*>(m));
        };
        return *this;
    }
    Reflect& op(std::string name, void (C::*fn)()) {
        info_.operations.push_back({std::move(name), ArgKind::None,
                                    [fn](void* o, const OpArg&) { (static_cast<C*>(o)->*fn)(); }});
        return *this;
    }
    template <class A>
    Reflect& op(std::string name, void (C::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        info_.operations.push_back(
            {std::move(name), detail::ArgOf<Plain>::kind,
             [fn](void* o, const OpArg& a) { (static_cast<C*>(o)->*fn)(std::get<Plain>(a)); }});
        return *this;
    }
    Reflect& routine(std::string name, Routine (C::*fn)()) {
        info_.routines.push_back(
            {std::move(name), [fn](void* o) { return (static_cast<C*>(o)->*fn)(); }});
        return *this;
    }
    Reflect& validate(void (*check)(const C&)) {
        info_.validate = [check](const void* o) { check(*static_cast<const C*>(o)); };
        return *this;
    }
    bool done() const { return true; }
    ClassInfo& info() { return info_; }

private:
    ClassInfo& info_;
};

template <class C>
Reflect<C> reflect(std::string name) {
    return Reflect<C>(std::move(name));
}

template <class T>
void FieldCodec<Ref<T>>::read(void* m, const Json& v, FieldContext& ctx) {
    auto& ref = *static_cast<Ref<T>*>(m);
    if (v.is_null()) {
        ref.reset();
        return;
    }
    codec::expect(v.is_string(), "a path to an object", v);
    std::string path = v.get<std::string>();
    if constexpr (std::is_same_v<T, SceneObject>) {
        ref = Ref<T>(ctx.object(path));
    } else {
        const ClassInfo* cls = Registry::instance().find<T>();
        if (!cls) throw FieldError("the field's component class is not registered");
        ref = Ref<T>(dynamic_cast<T*>(ctx.component(path, *cls)));
    }
}

} // namespace engine
