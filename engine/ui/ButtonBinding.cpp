/*
 * Checks widget bindings against the reflection registry and calls them. The data checks need just
 * the binding and the registry, validateBinding adds the search for the component on the target,
 * and invokeBinding repeats both on each call before it converts the argument and runs the
 * operation. A problem travels as a message, empty for none: checkRecord and checkBindings throw
 * it as a FieldError, invokeBinding logs it. The codec at the end stores the argument as JSON and
 * remaps its object reference.
 */
#include "engine/ui/ButtonBinding.h"

#include "engine/core/Log.h"

#include <cmath>
#include <optional>

namespace engine {

namespace {
void checkRecord(const ButtonBinding& b) {
    // The widget holding the binding checks a missing argument against what it passes.
    std::string problem = validateBindingData(b, std::nullopt);
    if (!problem.empty()) throw FieldError(problem);
}

const bool buttonBindingRegistered = reflect<ButtonBinding>("ButtonBinding")
                                         .field("target", &ButtonBinding::target)
                                         .field("component", &ButtonBinding::component)
                                         .field("method", &ButtonBinding::method)
                                         .field("arg", &ButtonBinding::arg)
                                         .validate(checkRecord)
                                         .done();

ArgKind kindOf(const OpArg& value) {
    // The cast is right only while both lists keep the same order; moving an entry in one of them
    // alone would mislabel every argument after it.
    return ArgKind(value.index()); // OpArg's alternatives follow ArgKind's order
}

bool isWhole(float v) {
    // The bound keeps the later cast to int defined: 2147483520 is the largest float below 2^31,
    // and the next one up would overflow. 3.0 passes; 2.5, NaN and the infinities fail.
    return std::isfinite(v) && std::nearbyint(v) == v && std::fabs(v) < 2147483520.0f;
}

// The value converted to the operation's kind; empty when it cannot be.
std::optional<OpArg> convert(const OpArg& value, ArgKind wanted) {
    // An equal kind passes through unchanged. Beyond that just int and float convert to each
    // other: 3 becomes 3.0 and 3.0 becomes 3, while 2.5 for an int operation, or a bool for a
    // float one, gives an empty result.
    if (kindOf(value) == wanted) return value;
    if (wanted == ArgKind::Float && std::holds_alternative<int>(value))
        return OpArg(float(std::get<int>(value)));
    if (wanted == ArgKind::Int && std::holds_alternative<float>(value) &&
        isWhole(std::get<float>(value)))
        return OpArg(int(std::get<float>(value)));
    return std::nullopt;
}

// Compares kinds alone, so a float for an int operation passes here whatever its value; the
// whole-number test is made where the value is known.
bool convertible(ArgKind given, ArgKind wanted) {
    return given == wanted || (given == ArgKind::Int && wanted == ArgKind::Float) ||
           (given == ArgKind::Float && wanted == ArgKind::Int);
}

std::string describe(const ButtonBinding& b) {
    return b.component + "." + b.method;
}

// With several components of the class on the target, the first in its list is the one that gets
// the call.
Component* componentOf(const SceneObject& target, const ClassInfo& cls) {
    for (auto& c : target.components())
        if (cls.fromComponent(c.get())) return c.get();
    return nullptr;
}
} // namespace

ArgKind BindingArg::kind() const {
    // Depends on the order of the alternatives in BindingArg::value, just as kindOf does on those
    // of OpArg.
    return ArgKind(value.index());
}

OpArg BindingArg::toOpArg() const {
    return std::visit(
        [](const auto& v) -> OpArg {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Ref<SceneObject>>)
                return v.get();
            else
                return v;
        },
        value);
}

// Each step relies on the one before: the class is needed to find the operation, and the operation
// to judge the argument. The first problem found is returned and the rest are not looked at.
std::string validateBindingData(const ButtonBinding& b, std::optional<ArgKind> supplied) {
    if (!b.target) return "the binding has no target object";
    const ClassInfo* cls = Registry::instance().find(b.component);
    if (!cls) return "no class '" + b.component + "'";
    if (!cls->isComponent) return "'" + b.component + "' is not a component class";
    const OperationInfo* op = cls->operation(b.method);
    if (!op) return b.component + " has no operation '" + b.method + "'";

    ArgKind given = b.arg.kind();
    if (op->arg == ArgKind::None) {
        if (given != ArgKind::None)
            return describe(b) + " takes no argument, the binding gives " + argKindName(given);
        return {};
    }
    if (given == ArgKind::None) {
        if (!supplied) return {};
        // A supplied kind of None stays None, which converts to nothing, so an operation that
        // needs an argument is reported when neither the binding nor the widget has one.
        given = *supplied;
    }
    // A plain string is not looked up as a path here, so the message shows the form that read()
    // resolves to an object.
    if (given == ArgKind::String && op->arg == ArgKind::Object)
        return describe(b) + " takes an object: write the argument as {\"object\": \"path\"}";
    if (!convertible(given, op->arg))
        return describe(b) + " takes " + argKindName(op->arg) + ", the binding gives " +
               argKindName(given);
    // Tests the binding's own value, not `given`: of a supplied value just the kind is known here.
    // A widget's 2.5 for an int operation therefore passes, and is stopped by convert in
    // invokeBinding.
    if (b.arg.kind() == ArgKind::Float && op->arg == ArgKind::Int &&
        !isWhole(std::get<float>(b.arg.value)))
        return describe(b) + " takes int, the binding gives " +
               std::to_string(std::get<float>(b.arg.value));
    if (b.arg.kind() == ArgKind::Object && !std::get<Ref<SceneObject>>(b.arg.value))
        return describe(b) + ": the argument's object is gone";
    return {};
}

std::string validateBinding(const ButtonBinding& b, ArgKind supplied) {
    std::string problem = validateBindingData(b, supplied);
    if (!problem.empty()) return problem;
    // The data checks have already established that the target and the class exist, so both can be
    // dereferenced here.
    if (!componentOf(*b.target, *Registry::instance().find(b.component)))
        return std::string("'").append(b.target->path()) + "' has no " + b.component + " component";
    return {};
}

void checkBindings(const std::vector<ButtonBinding>& bindings, ArgKind supplied,
                   const char* field) {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        // A bad second entry of a Slider reads "onValueChanged[1]: " and then the problem,
        // counting from 0.
        std::string problem = validateBindingData(bindings[i], supplied);
        if (!problem.empty())
            throw FieldError(std::string(field) + "[" + std::to_string(i) + "]: " + problem);
    }
}

bool invokeBinding(const ButtonBinding& b, const OpArg& supplied) {
    // Checked again on each call, since the target or an argument's object can disappear after the
    // scene data was checked.
    std::string problem = validateBinding(b, kindOf(supplied));
    if (!problem.empty()) {
        log::error("button binding not called: " + problem);
        return false;
    }
    const ClassInfo& cls = *Registry::instance().find(b.component);
    const OperationInfo& op = *cls.operation(b.method);
    Component* target = componentOf(*b.target, cls);
    // Stays empty for an operation without an argument, so a value supplied by the widget is
    // dropped.
    OpArg arg;
    if (op.arg != ArgKind::None) {
        auto converted =
            convert(b.arg.kind() != ArgKind::None ? b.arg.toOpArg() : supplied, op.arg);
        // Reached when the supplied value has a convertible kind but not a fitting value, such as
        // 2.5 from a slider bound to an int operation.
        if (!converted) {
            log::error("button binding not called: " + describe(b) + " cannot take the value");
            return false;
        }
        arg = *converted;
    }
    op.call(cls.fromComponent(target), arg);
    return true;
}

void FieldCodec<BindingArg>::read(void* m, const Json& v, FieldContext& ctx) {
    auto& arg = *static_cast<BindingArg*>(m);
    // Null means no argument of its own, which lets the widget's value through. Integers are
    // tested before numbers in general, because an integer is also a number: 3 is kept as an int,
    // 3.0 as a float.
    if (v.is_null())
        arg.value = std::monostate{};
    else if (v.is_number_integer())
        arg.value = codec::integer(v);
    else if (v.is_number())
        arg.value = codec::number(v);
    else if (v.is_boolean())
        arg.value = v.get<bool>();
    else if (v.is_string())
        arg.value = v.get<std::string>();
    else if (v.is_object() && v.size() == 1 && v.contains("object") && v["object"].is_string()) {
        std::string path = v["object"].get<std::string>();
        SceneObject* target = ctx.object(path);
        // An unknown path fails the load at once instead of leaving an empty reference to be found
        // at the first press.
        if (!target) throw FieldError("no object '" + path + "'");
        arg.value = Ref<SceneObject>(target);
    } else
        codec::expect(false, "a number, true or false, a string or {\"object\": \"path\"}", v);
}

Json FieldCodec<BindingArg>::write(const void* m) {
    return std::visit(
        [](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            // Written as null, which read() turns back into no argument.
            if constexpr (std::is_same_v<V, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<V, Ref<SceneObject>>)
                return Json{{"object", codec::pathOf(v.get())}};
            else
                return v;
        },
        static_cast<const BindingArg*>(m)->value);
}

void FieldCodec<BindingArg>::remapOne(void* m, const RemapTable& table) {
    auto& arg = *static_cast<BindingArg*>(m);
    // Only an object argument refers to something that can be remapped; other kinds keep their
    // value.
    if (auto* ref = std::get_if<Ref<SceneObject>>(&arg.value))
        FieldCodec<Ref<SceneObject>>::remapOne(ref, table);
}

} // namespace engine
