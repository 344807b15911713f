#include "engine/graphics/SkinnedModel.h"

#include "engine/core/Reflection.h"

namespace engine {

namespace {
void checkName(const SkinnedModel& m) {
    if (m.model.rfind("model:", 0) != 0 || m.model.size() == 6)
        throw FieldError("model: expected \"model:NAME\", got \"" + m.model + "\"");
}

const bool registered = reflect<SkinnedModel>("SkinnedModel")
                            .field("model", &SkinnedModel::model)
                            .field("tint", &SkinnedModel::tint)
                            .field("scale", &SkinnedModel::scale)
                            .validate(checkName)
                            .done();
} // namespace

} // namespace engine
