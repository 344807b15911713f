#pragma once
// What the renderer draws for an object: one primitive, or a small composite of primitives,
// each with a colour, in the object's local space.
#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

// None draws only the parts. A Rock is a lumpy, faceted boulder of the size of a sphere.
enum class ModelShape { Box, Sphere, Capsule, Cylinder, Plane, Cone, Rock, None };

struct ModelPart {
    ModelShape shape = ModelShape::Box;
    Vec3 size{1};
    Vec3 offset{0};
    Quat rotation{1, 0, 0, 0};
    Color color{1, 1, 1, 1};
};

template <>
struct IsRecord<ModelPart> : std::true_type {};

class Model : public Component {
public:
    ModelShape shape = ModelShape::Box;
    Vec3 size{1};
    Vec3 offset{0};
    Color color{1, 1, 1, 1};
    std::vector<ModelPart> parts;

    // The main shape (unless None) followed by the parts: everything the renderer draws.
    std::vector<ModelPart> pieces() const;
};

} // namespace engine
