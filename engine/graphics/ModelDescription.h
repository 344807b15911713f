#pragma once
// A model made from data: a skeleton of bones, and soft primitives fixed to those bones that
// blend into one surface. Read from data/models/NAME.json; every fault names the file and the
// field ("data/models/Deer.json: parts[3].bone: no bone 'Nek'").
//
//   {"bones": [{"name": "Body", "head": [0, 1.2, 0], "role": "body"},
//              {"name": "Neck", "parent": "Body", "head": [0, 1.4, 0.6], "role": "neck"}],
//    "parts": [{"bone": "Body", "shape": "ellipsoid", "at": [0, 1.2, 0], "radii": [0.25, 0.3, 0.7],
//               "color": [0.6, 0.4, 0.2], "blend": 0.1,
//               "pattern": {"kind": "belly", "color": [0.9, 0.85, 0.75]}}],
//    "gait": {"walkSpeed": 1.6, "runSpeed": 6, "stride": 1.5}}
#include "engine/core/FieldType.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// What a bone does when the model is posed: legs swing, a neck lowers to graze, a jaw opens.
// A bone with no role follows its parent.
enum class BoneRole { None, Body, Spine, Neck, Head, Jaw, Tail, Leg, Arm, Ear };

// The renderer poses at most this many bones of one model.
inline constexpr std::size_t kMaxBones = 40;

struct Bone {
    std::string name;
    int parent = -1; // index in the skeleton; parents come before their children
    Vec3 head{0};    // the joint the bone turns about, in model space at rest
    BoneRole role = BoneRole::None;
};

// A cone has rounded ends (limbs, necks); a frustum is cut flat at both ends (tree tiers).
enum class PrimitiveShape { Ellipsoid, Capsule, Cone, Box, Cylinder, Frustum };

// How a part's colour varies over its surface.
enum class PatternKind { None, Belly, Stripes, Spots, Bristles };

struct Pattern {
    PatternKind kind = PatternKind::None;
    Color color{1, 1, 1, 1};
    float frequency = 8; // stripes or spots per metre
    float amount = 0.5f; // share of the surface the pattern covers
    Vec3 axis{0, 0, 1};  // stripes run across this axis
};

struct Primitive {
    PrimitiveShape shape = PrimitiveShape::Ellipsoid;
    int bone = 0;
    // Ellipsoid and box: a centre, half sizes and a rotation. Capsule, cone, frustum and cylinder:
    // a segment from `from` to `to` with a radius at each end.
    Vec3 at{0};
    Vec3 radii{0.1f};
    Quat rotation{1, 0, 0, 0};
    Vec3 from{0}, to{0};
    float radiusFrom = 0.05f, radiusTo = 0.05f;
    float rounding = 0;  // boxes and cylinders: radius of their rounded edges
    float blend = 0.05f; // how far it melts into what it touches; 0 is a hard seam
    Color color{1, 1, 1, 1};
    Pattern pattern;
};

// How the walk and run cycles match the ground speed.
struct Gait {
    float walkSpeed = 1.5f; // metres per second of the walk cycle
    float runSpeed = 6;     // of the run cycle
    float stride = 1.4f;    // metres covered by one walk cycle (a run covers twice as much)
};

struct ModelDescription {
    std::string name;
    std::filesystem::path file;
    std::vector<Bone> bones;
    std::vector<Primitive> parts;
    Gait gait;
    float cellSize = 0; // meshing grid spacing in metres; 0 picks one from the model's size
    // Of the description's content (not its file name), for the mesh cache.
    std::uint64_t hash = 0;

    int boneIndex(std::string_view boneName) const;
};

// Throws FieldError with "FILE: FIELD: problem" for a bad description. `json` may carry a
// "scale" that sizes the whole model.
ModelDescription parseModelDescription(const Json& json, std::string name,
                                       const std::filesystem::path& file);

} // namespace engine
