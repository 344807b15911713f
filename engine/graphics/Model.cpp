/*
 * Names the shapes and fields of a model to the reflection system while statics are initialized,
 * and flattens a model into one list of parts.
 */
#include "engine/graphics/Model.h"

#include "engine/core/Reflection.h"

namespace engine {

namespace {
// The && chain runs in order, enum first, then ModelPart, then the Model that holds a list of
// them; a false result skips the registrations after it.
const bool modelRegistered =
    reflectEnum<ModelShape>("ModelShape", {{"Box", int(ModelShape::Box)},
                                           {"Sphere", int(ModelShape::Sphere)},
                                           {"Capsule", int(ModelShape::Capsule)},
                                           {"Cylinder", int(ModelShape::Cylinder)},
                                           {"Plane", int(ModelShape::Plane)},
                                           {"Cone", int(ModelShape::Cone)},
                                           {"Rock", int(ModelShape::Rock)},
                                           {"None", int(ModelShape::None)}}) &&
    reflect<ModelPart>("ModelPart")
        .field("shape", &ModelPart::shape)
        .field("size", &ModelPart::size)
        .field("offset", &ModelPart::offset)
        .field("rotation", &ModelPart::rotation)
        .field("color", &ModelPart::color)
        .done() &&
    reflect<Model>("Model")
        .field("shape", &Model::shape)
        .field("size", &Model::size)
        .field("offset", &Model::offset)
        .field("color", &Model::color)
        .field("parts", &Model::parts)
        .done();
} // namespace

std::vector<ModelPart> Model::pieces() const {
    std::vector<ModelPart> out;
    // A Model has no rotation of its own, so its main shape gets the identity quaternion (w
    // first). With None and no parts the list is empty.
    if (shape != ModelShape::None) out.push_back({shape, size, offset, Quat(1, 0, 0, 0), color});
    out.insert(out.end(), parts.begin(), parts.end());
    return out;
}

} // namespace engine
