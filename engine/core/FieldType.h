#pragma once
// How a field's value is read from scene data (JSON), written back out (for scenarios and the
// trace) and re-pointed when an object tree is copied. One FieldType per C++ type, made by
// fieldType<T>(); FieldCodec<T> supplies the three functions.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;
class Component;
class ClassInfo;

using Json = nlohmann::json;

// A value of the wrong kind, or a reference that names nothing. The loader adds the file and
// the object path to the message.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Resolves references while scene data is read; implemented by the scene loader.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // "Canvas/PausePanel", or "template:Deer" for a template's root.
    virtual SceneObject* object(std::string_view path) = 0;
    // "Canvas/Health#Image", or a path alone for the first component of that class.
    virtual Component* component(std::string_view path, const ClassInfo& cls) = 0;
    // "sound:shot" and the like; the returned pointer is an asset of `type`.
    virtual std::shared_ptr<const void> asset(std::string_view reference, std::type_index type) = 0;
};

// Old object or component of a copied tree -> its copy.
using RemapTable = std::unordered_map<const Tracked*, Tracked*>;

struct FieldType {
    std::string name;
    void (*read)(void* member, const Json& value, FieldContext& context);
    Json (*write)(const void* member);
    void (*remap)(void* member, const RemapTable& table); // null: nothing to re-point
};

template <class T, class Enable = void>
struct FieldCodec; // specialised below and by modules that add field kinds

template <class T>
const FieldType* fieldType() {
    static const FieldType type{FieldCodec<T>::name(), &FieldCodec<T>::read, &FieldCodec<T>::write,
                                FieldCodec<T>::remap};
    return &type;
}

// --- enumerations: registered with their member names, read from a name or a number ---
class EnumRegistry {
public:
    static EnumRegistry& instance();
    void add(std::type_index type, std::string name, std::vector<std::pair<std::string, int>> m);
    const std::vector<std::pair<std::string, int>>* members(std::type_index type) const;
    const std::string& name(std::type_index type) const;

private:
    std::map<std::type_index, std::pair<std::string, std::vector<std::pair<std::string, int>>>>
        enums_;
};

template <class E>
bool reflectEnum(std::string name, std::vector<std::pair<std::string, int>> members) {
    EnumRegistry::instance().add(typeid(E), std::move(name), std::move(members));
    return true;
}

// The declared name of an enum value ("Head"), or its number when it has none.
template <class E>
std::string enumName(E value) {
    if (auto* m = EnumRegistry::instance().members(typeid(E)))
        for (auto& [n, v] : *m)
            if (v == static_cast<int>(value)) return n;
    return std::to_string(static_cast<int>(value));
}

namespace codec {
void expect(bool ok, const char* what, const Json& value);
// A 32-bit integer; a larger one is refused, never wrapped.
int integer(const Json& value);
// A finite number within float range; 1e39 is refused, never taken for infinity.
float number(const Json& value);
std::vector<float> numbers(const Json& value, std::size_t count, const char* what);
Json pathOf(const Tracked* target); // object path, "path#Class" for a component, null when gone
int enumValue(std::type_index type, const Json& value);
void readRecord(const ClassInfo& cls, void* record, const Json& value, FieldContext& context);
Json writeRecord(const ClassInfo& cls, const void* record);
void remapRecord(const ClassInfo& cls, void* record, const RemapTable& table);
const ClassInfo& recordClass(std::type_index type);
} // namespace codec

template <>
struct FieldCodec<int> {
    static std::string name() { return "int"; }
    static void read(void* m, const Json& v, FieldContext&) {
        *static_cast<int*>(m) = codec::integer(v);
    }
    static Json write(const void* m) { return *static_cast<const int*>(m); }
    static constexpr auto remap = nullptr;
};

template <>
struct FieldCodec<float> {
    static std::string name() { return "float"; }
    static void read(void* m, const Json& v, FieldContext&) {
        *static_cast<float*>(m) = codec::number(v);
    }
    static Json write(const void* m) { return *static_cast<const float*>(m); }
    static constexpr auto remap = nullptr;
};

template <>
struct FieldCodec<double> {
    static std::string name() { return "double"; }
    static void read(void* m, const Json& v, FieldContext&) {
        codec::expect(v.is_number(), "a number", v);
        *static_cast<double*>(m) = v.get<double>();
    }
    static Json write(const void* m) { return *static_cast<const double*>(m); }
    static constexpr auto remap = nullptr;
};

template <>
struct FieldCodec<bool> {
    static std::string name() { return "bool"; }
    static void read(void* m, const Json& v, FieldContext&) {
        codec::expect(v.is_boolean(), "true or false", v);
        *static_cast<bool*>(m) = v.get<bool>();
    }
    static Json write(const void* m) { return *static_cast<const bool*>(m); }
    static constexpr auto remap = nullptr;
};

template <>
struct FieldCodec<std::string> {
    static std::string name() { return "string"; }
    static void read(void* m, const Json& v, FieldContext&) {
        codec::expect(v.is_string(), "a string", v);
        *static_cast<std::string*>(m) = v.get<std::string>();
    }
    static Json write(const void* m) { return *static_cast<const std::string*>(m); }
    static constexpr auto remap = nullptr;
};

// Vectors as [x, y(, z(, w))] arrays.
template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string name() { return "vec" + std::to_string(N); }
    static void read(void* m, const Json& v, FieldContext&) {
        auto n = codec::numbers(v, N, "an array of numbers");
        V& out = *static_cast<V*>(m);
        for (int i = 0; i < N; ++i)
            out[i] = n[i];
    }
    static Json write(const void* m) {
        const V& in = *static_cast<const V*>(m);
        Json a = Json::array();
        for (int i = 0; i < N; ++i)
            a.push_back(in[i]);
        return a;
    }
    static constexpr auto remap = nullptr;
};

// Rotations as Euler angles in degrees [pitch, yaw, roll].
template <>
struct FieldCodec<Quat> {
    static std::string name() { return "rotation"; }
    static void read(void* m, const Json& v, FieldContext&) {
        auto n = codec::numbers(v, 3, "Euler angles [pitch, yaw, roll]");
        *static_cast<Quat*>(m) = fromEuler({n[0], n[1], n[2]});
    }
    static Json write(const void* m) {
        Vec3 e = toEuler(*static_cast<const Quat*>(m));
        return Json::array({e.x, e.y, e.z});
    }
    static constexpr auto remap = nullptr;
};

// Colours as [r, g, b] or [r, g, b, a], channels 0..1.
template <>
struct FieldCodec<Color> {
    static std::string name() { return "color"; }
    static void read(void* m, const Json& v, FieldContext&) {
        codec::expect(v.is_array() && (v.size() == 3 || v.size() == 4), "[r, g, b(, a)]", v);
        auto n = codec::numbers(v, v.size(), "[r, g, b(, a)]");
        *static_cast<Color*>(m) = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
    }
    static Json write(const void* m) {
        const Color& c = *static_cast<const Color*>(m);
        return Json::array({c.r, c.g, c.b, c.a});
    }
    static constexpr auto remap = nullptr;
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string name() { return "enum"; }
    static void read(void* m, const Json& v, FieldContext&) {
        *static_cast<E*>(m) = static_cast<E>(codec::enumValue(typeid(E), v));
    }
    static Json write(const void* m) { return enumName(*static_cast<const E*>(m)); }
    static constexpr auto remap = nullptr;
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string name() { return "list of " + FieldCodec<T>::name(); }
    static void read(void* m, const Json& v, FieldContext& ctx) {
        codec::expect(v.is_array(), "an array", v);
        auto& out = *static_cast<std::vector<T>*>(m);
        out.clear();
        out.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            try {
                FieldCodec<T>::read(&out[i], v[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static Json write(const void* m) {
        Json a = Json::array();
        for (const T& e : *static_cast<const std::vector<T>*>(m))
            a.push_back(FieldCodec<T>::write(&e));
        return a;
    }
    // Tested by type: GCC with -fsanitize=undefined refuses `&fn == nullptr` as a constant.
    static constexpr bool elementsRemap =
        !std::is_null_pointer_v<std::remove_cv_t<decltype(FieldCodec<T>::remap)>>;
    static void remapAll(void* m, const RemapTable& table) {
        if constexpr (elementsRemap)
            for (T& e : *static_cast<std::vector<T>*>(m))
                FieldCodec<T>::remap(&e, table);
    }
    static constexpr auto remap = [] {
        if constexpr (elementsRemap)
            return &remapAll;
        else
            return nullptr;
    }();
};

// A weak reference to a scene object or a component, written as its path.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string name() { return "reference"; }
    static void read(void* m, const Json& v, FieldContext& ctx);
    static Json write(const void* m) { return codec::pathOf(static_cast<const Ref<T>*>(m)->get()); }
    static void remapOne(void* m, const RemapTable& table) {
        auto& ref = *static_cast<Ref<T>*>(m);
        if (T* target = ref.get()) {
            auto it = table.find(target);
            if (it != table.end()) ref = Ref<T>(static_cast<T*>(it->second));
        }
    }
    static constexpr auto remap = &remapOne;
};

// Records: plain structs registered with reflect<T>(name) and marked with
// `template <> struct engine::IsRecord<T> : std::true_type {};`, read as JSON objects.
template <class T>
struct IsRecord : std::false_type {};

template <class T>
struct FieldCodec<T, std::enable_if_t<IsRecord<T>::value>> {
    static std::string name() { return "record"; }
    static void read(void* m, const Json& v, FieldContext& ctx) {
        codec::readRecord(codec::recordClass(typeid(T)), m, v, ctx);
    }
    static Json write(const void* m) {
        return codec::writeRecord(codec::recordClass(typeid(T)), m);
    }
    static void remapOne(void* m, const RemapTable& table) {
        codec::remapRecord(codec::recordClass(typeid(T)), m, table);
    }
    static constexpr auto remap = &remapOne;
};

} // namespace engine
