#include "engine/graphics/SkinnedModel.h"

#include "engine/core/Reflection.h"
#include "engine/graphics/ModelDescription.h"

namespace engine {

namespace {
constexpr std::string_view kPrefix = "model:";

// The field reads as a string, and the description it names is read at once through the
// world's assets, so a missing or bad model file fails the scene load with its file and field.
void readModel(void* member, const Json& v, FieldContext& context) {
    codec::expect(v.is_string(), "a model (\"model:NAME\")", v);
    std::string reference = v.get<std::string>();
    if (!reference.starts_with(kPrefix) || reference.size() == kPrefix.size())
        throw FieldError("expected \"model:NAME\", got \"" + reference + "\"");
    context.asset(reference, typeid(ModelDescription));
    *static_cast<std::string*>(member) = std::move(reference);
}

const FieldType kModelField{"model", &readModel, FieldCodec<std::string>::write, nullptr};

const bool skinnedModelRegistered = [] {
    auto r = reflect<SkinnedModel>("SkinnedModel");
    r.info().fields.push_back(
        {"model",
         &kModelField,
         [](void* o) -> void* { return &static_cast<SkinnedModel*>(o)->model; },
         {}});
    return r.field("tint", &SkinnedModel::tint).field("scale", &SkinnedModel::scale).done();
}();
} // namespace

std::string_view SkinnedModel::modelName() const {
    std::string_view m = model;
    return m.starts_with(kPrefix) ? m.substr(kPrefix.size()) : std::string_view{};
}

} // namespace engine
