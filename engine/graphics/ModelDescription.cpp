/*
 * Turns a model's JSON into a checked ModelDescription, throwing FieldError with the file and
 * field path at the first bad value. A Reader wraps each JSON object and carries its path, so
 * nested errors name their place. Bones are read first because parts refer to them by name and are
 * stored with an index. Then come gait, cell size and the overall scale, and last the hash and a
 * check of the grid size, which needs the scaled model.
 */
#include "engine/graphics/ModelDescription.h"

#include "engine/core/Extent.h"
#include "engine/graphics/ModelSurface.h"
#include "engine/graphics/SurfaceMesher.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

// Bumped whenever meshing or the levels of detail change, so that cached meshes of an older
// mesher are not reused.
constexpr std::uint64_t kMesherVersion = 6;

// The keys of these three tables are the spellings accepted in the JSON. The map's order is also
// the order in which a failed choice lists the known names.
const std::map<std::string, BoneRole, std::less<>> kRoles{
    {"none", BoneRole::None}, {"body", BoneRole::Body}, {"spine", BoneRole::Spine},
    {"neck", BoneRole::Neck}, {"head", BoneRole::Head}, {"jaw", BoneRole::Jaw},
    {"tail", BoneRole::Tail}, {"leg", BoneRole::Leg},   {"arm", BoneRole::Arm},
    {"ear", BoneRole::Ear}};
const std::map<std::string, PrimitiveShape, std::less<>> kShapes{
    {"ellipsoid", PrimitiveShape::Ellipsoid}, {"capsule", PrimitiveShape::Capsule},
    {"cone", PrimitiveShape::Cone},           {"box", PrimitiveShape::Box},
    {"cylinder", PrimitiveShape::Cylinder},   {"frustum", PrimitiveShape::Frustum}};
const std::map<std::string, PatternKind, std::less<>> kPatterns{
    {"none", PatternKind::None},
    {"belly", PatternKind::Belly},
    {"stripes", PatternKind::Stripes},
    {"spots", PatternKind::Spots},
    {"bristles", PatternKind::Bristles}};

// Bytes go in as unsigned char, so one above 127 is not sign-extended into the upper bits of the
// hash on platforms where char is signed.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Reads members of one JSON object; `where` is the field path for messages ("parts[2]").
class Reader {
public:
    // Keeps a reference to the object, not a copy, so the JSON must outlive the reader.
    Reader(const Json& object, std::string where) : json_(object), where_(std::move(where)) {
        if (!json_.is_object()) fail("", "expected an object");
    }
    // Joins path and member: "parts[2]" with "radius" gives "parts[2].radius: ...". The top reader
    // has an empty path, so its members stand alone, and an empty member blames the object itself.
    [[noreturn]] void fail(std::string_view member, const std::string& problem) const {
        std::string field = where_;
        if (!member.empty()) field += (field.empty() ? "" : ".") + std::string(member);
        throw FieldError(field.empty() ? problem : field + ": " + problem);
    }
    // Null means the member is absent. An explicit JSON null is found like any other value, so the
    // typed readers reject it instead of using their fallback.
    const Json* find(std::string_view member) const {
        auto it = json_.find(member);
        return it == json_.end() ? nullptr : &*it;
    }
    const Json& need(std::string_view member) const {
        const Json* v = find(member);
        if (!v) fail(member, "missing");
        return *v;
    }
    float number(std::string_view member, float fallback, float lo, float hi) const {
        const Json* v = find(member);
        if (!v) return fallback;
        if (!v->is_number()) fail(member, "expected a number, got " + v->dump());
        float f = v->get<float>();
        // Written as a negated "inside" test so that NaN fails too. Both limits are allowed; the
        // fallback above is returned without being checked.
        if (!(f >= lo && f <= hi))
            fail(member, "expected a number from " + std::to_string(lo) + " to " +
                             std::to_string(hi) + ", got " + v->dump());
        return f;
    }
    Vec3 vec3(std::string_view member, Vec3 fallback, bool required = false) const {
        const Json* v = required ? &need(member) : find(member);
        if (!v) return fallback;
        if (!v->is_array() || v->size() != 3) fail(member, "expected [x, y, z], got " + v->dump());
        Vec3 out;
        for (int i = 0; i < 3; ++i) {
            if (!(*v)[i].is_number()) fail(member, "expected [x, y, z], got " + v->dump());
            out[i] = (*v)[i].get<float>();
        }
        return out;
    }
    // A point of the model, within what a world can hold.
    Vec3 position(std::string_view member) const {
        Vec3 v = vec3(member, Vec3(0), true);
        try {
            checkExtent(Extent::Coordinate, v);
        } catch (const FieldError& e) {
            // The extent check knows nothing of the field, so its message is thrown again with the
            // path in front.
            fail(member, e.what());
        }
        return v;
    }
    Color color(std::string_view member, Color fallback) const {
        const Json* v = find(member);
        if (!v) return fallback;
        if (!v->is_array() || (v->size() != 3 && v->size() != 4))
            fail(member, "expected [r, g, b(, a)], got " + v->dump());
        // Alpha starts at 1, so [0.2, 0.4, 0.1] gives an opaque colour. Components are not limited
        // to 0..1 here.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_number()) fail(member, "expected [r, g, b(, a)], got " + v->dump());
            c[i] = (*v)[i].get<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }
    std::string text(std::string_view member, std::string fallback, bool required = false) const {
        const Json* v = required ? &need(member) : find(member);
        if (!v) return fallback;
        if (!v->is_string()) fail(member, "expected a string, got " + v->dump());
        return v->get<std::string>();
    }
    template <class E>
    E choice(std::string_view member, const std::map<std::string, E, std::less<>>& names,
             E fallback) const {
        // An absent member takes the fallback, but a present one must be a string found in the
        // table; an empty string is not treated as absent.
        if (!find(member)) return fallback;
        std::string name = text(member, "");
        auto it = names.find(name);
        if (it == names.end()) {
            std::string known;
            for (auto& [n, e] : names)
                known += (known.empty() ? "" : ", ") + n;
            fail(member, "'" + name + "' is none of " + known);
        }
        return it->second;
    }
    const std::string& where() const { return where_; }

private:
    const Json& json_;
    std::string where_;
};

// The reference points into the JSON document, not into the reader, so it stays valid after the
// reader is gone.
const Json& array(const Reader& r, std::string_view member) {
    const Json& v = r.need(member);
    if (!v.is_array() || v.empty()) r.fail(member, "expected a non-empty array");
    return v;
}

// Each bone may name only a bone already read, so a parent's index is always below its child's and
// the hierarchy can hold no cycle. Bone 0 is the single root: a first bone that names a parent
// fails because there is nothing before it to match.
std::vector<Bone> readBones(const Reader& top) {
    const Json& list = array(top, "bones");
    std::vector<Bone> bones;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Reader r(list[i], "bones[" + std::to_string(i) + "]");
        Bone b;
        b.name = r.text("name", "", true);
        for (const Bone& other : bones)
            if (other.name == b.name) r.fail("name", "a second bone named '" + b.name + "'");
        // A missing parent and an empty one count the same: allowed for the first bone, refused
        // for the rest.
        std::string parent = r.text("parent", "");
        if (!parent.empty()) {
            for (std::size_t p = 0; p < bones.size(); ++p)
                if (bones[p].name == parent) b.parent = int(p);
            if (b.parent < 0)
                r.fail("parent", "no bone '" + parent + "' before this one (parents come first)");
        } else if (!bones.empty()) {
            r.fail("parent", "missing: only the first bone is the root");
        }
        b.head = r.position("head");
        b.role = r.choice("role", kRoles, BoneRole::None);
        bones.push_back(std::move(b));
    }
    if (bones.size() > kMaxBones)
        top.fail("bones", "more than " + std::to_string(kMaxBones) + " bones");
    return bones;
}

Pattern readPattern(const Reader& part) {
    const Json* v = part.find("pattern");
    if (!v) return {};
    Reader r(*v, part.where() + ".pattern");
    Pattern p;
    p.kind = r.choice("kind", kPatterns, PatternKind::None);
    p.color = r.color("color", p.color);
    p.frequency = r.number("frequency", p.frequency, 0, 1000);
    p.amount = r.number("amount", p.amount, 0, 1);
    p.axis = r.vec3("axis", p.axis);
    if (glm::length(p.axis) < 1e-6f) r.fail("axis", "must not be zero");
    // Unit length lets the axis be given at any scale: [0, 0, 5] becomes [0, 0, 1]. The test above
    // keeps this from dividing by zero.
    p.axis = glm::normalize(p.axis);
    return p;
}

Primitive readPart(const Json& json, std::size_t index, const std::vector<Bone>& bones) {
    Reader r(json, "parts[" + std::to_string(index) + "]");
    Primitive p;
    // A part without a bone goes to the root. Taking front() relies on readBones having refused an
    // empty list.
    std::string bone = r.text("bone", bones.front().name);
    p.bone = -1;
    for (std::size_t b = 0; b < bones.size(); ++b)
        if (bones[b].name == bone) p.bone = int(b);
    if (p.bone < 0) r.fail("bone", "no bone '" + bone + "'");
    p.shape = r.choice("shape", kShapes, PrimitiveShape::Ellipsoid);
    constexpr float kBig = 100;
    switch (p.shape) {
    case PrimitiveShape::Ellipsoid:
    case PrimitiveShape::Box: {
        p.at = r.position("at");
        // Both shapes share the radii field, so a box is stored by half its size: "size" [2, 1, 1]
        // becomes radii [1, 0.5, 0.5].
        bool box = p.shape == PrimitiveShape::Box;
        // Boxes are given by their full size, ellipsoids by their radii.
        Vec3 extent = box ? r.vec3("size", Vec3(0), true) * 0.5f : r.vec3("radii", Vec3(0), true);
        for (int i = 0; i < 3; ++i)
            if (!(extent[i] > 0 && extent[i] < kBig))
                r.fail(box ? "size" : "radii", "every axis must be above 0 and below 100 m");
        p.radii = extent;
        p.rotation = fromEuler(r.vec3("rotation", Vec3(0)));
        break;
    }
    // Capsule, cylinder, cone and frustum run between two points. A shape added to the enum
    // without its own case is read this way as well.
    default: {
        p.from = r.position("from");
        p.to = r.position("to");
        if (glm::length(p.to - p.from) < 1e-5f) r.fail("to", "must differ from 'from'");
        // One number sets both ends, so "radius" 0.2 equals [0.2, 0.2]; a pair gives the radius at
        // "from" and then at "to".
        const Json& radius = r.need("radius");
        if (radius.is_array() && radius.size() == 2 && radius[0].is_number() &&
            radius[1].is_number()) {
            p.radiusFrom = radius[0].get<float>();
            p.radiusTo = radius[1].get<float>();
        } else if (radius.is_number()) {
            p.radiusFrom = p.radiusTo = radius.get<float>();
        } else {
            r.fail("radius", "expected a number or [from, to], got " + radius.dump());
        }
        // Only cones and frustums may taper to a point; capsules and cylinders need both radii
        // above 0.
        bool cone = p.shape == PrimitiveShape::Cone || p.shape == PrimitiveShape::Frustum;
        if (!(p.radiusFrom > 0 || (cone && p.radiusFrom == 0)) || !(p.radiusTo >= 0) ||
            (!cone && p.radiusTo <= 0) || p.radiusFrom > kBig || p.radiusTo > kBig)
            r.fail("radius", "must be above 0 and below 100 m (a cone's end may be 0)");
    }
    }
    p.rounding = r.number("rounding", 0, 0, kBig);
    p.blend = r.number("blend", p.blend, 0, 10);
    p.color = r.color("color", p.color);
    p.pattern = readPattern(r);
    return p;
}

// A whole model larger or smaller: every length scales, and so do the speeds of its gait.
void scaleModel(ModelDescription& d, float s) {
    if (s == 1) return;
    for (Bone& b : d.bones)
        b.head *= s;
    for (Primitive& p : d.parts) {
        p.at *= s;
        p.radii *= s;
        p.from *= s;
        p.to *= s;
        p.radiusFrom *= s;
        p.radiusTo *= s;
        p.rounding *= s;
        p.blend *= s;
        // Frequency counts repeats per length, so it shrinks as the model grows: at scale 2 a
        // frequency of 10 becomes 5, and a body twice as long keeps the same number of stripes.
        p.pattern.frequency /= s;
    }
    d.gait.walkSpeed *= s;
    d.gait.runSpeed *= s;
    // Stride and speeds grow together, so speed over stride, the pace of the steps, stays the
    // same.
    d.gait.stride *= s;
    // A cell size of 0 stays 0, leaving the choice to the mesher at any scale.
    d.cellSize *= s;
}

constexpr float kLeastCellSize = 1e-4f;

// A grid far finer than the model needs would take the memory and the minutes of a hang.
void checkGrid(const ModelDescription& d, const Reader& top) {
    constexpr float kMaxCellsAlong = 400;
    ModelSurface surface(d);
    // Bounds 2 m long with cells of 0.01 m make 200 cells and pass; cells of 0.004 m make 500 and
    // are refused.
    Vec3 cells = surface.bounds().size() / cellSizeFor(d, surface);
    float longest = std::max(cells.x, std::max(cells.y, cells.z));
    if (longest > kMaxCellsAlong)
        top.fail("cellSize", "makes " + std::to_string(std::lround(longest)) +
                                 " cells along the model's longest side (at most " +
                                 std::to_string(int(kMaxCellsAlong)) + ")");
}

} // namespace

// Returns -1 for an unknown name. Names are unique in a parsed model, so the first match is the
// only one.
int ModelDescription::boneIndex(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return int(i);
    return -1;
}

ModelDescription parseModelDescription(const Json& json, std::string name,
                                       const std::filesystem::path& file) {
    try {
        Reader top(json, "");
        ModelDescription d;
        d.name = std::move(name);
        d.file = file;
        d.bones = readBones(top);
        const Json& parts = array(top, "parts");
        for (std::size_t i = 0; i < parts.size(); ++i)
            d.parts.push_back(readPart(parts[i], i, d.bones));
        if (const Json* g = top.find("gait")) {
            Reader r(*g, "gait");
            d.gait.walkSpeed = r.number("walkSpeed", d.gait.walkSpeed, 0.01f, 100);
            d.gait.runSpeed = r.number("runSpeed", d.gait.runSpeed, 0.01f, 100);
            d.gait.stride = r.number("stride", d.gait.stride, 0.01f, 100);
        }
        // 0 lets the mesher choose; a finer grid than a tenth of a millimetre is never meant.
        d.cellSize = top.number("cellSize", 0, 0, 10);
        if (d.cellSize > 0 && d.cellSize < kLeastCellSize)
            top.fail("cellSize", "expected 0 (chosen for the model) or a number from 0.0001 to "
                                 "10, got " +
                                     top.need("cellSize").dump());
        // Runs after every range check, so those limits apply to the values as written in the
        // file, before scaling.
        scaleModel(d, top.number("scale", 1, 0.01f, 100));
        // The hash covers the whole JSON, scale included, but not the name or the file path.
        // Mixing in the version changes every hash when it is bumped.
        d.hash = fnv1a(json.dump()) ^ (kMesherVersion * 0x9E3779B97F4A7C15ull);
        checkGrid(d, top);
        return d;
    } catch (const FieldError& e) {
        // Only FieldError gains the file name here; other exceptions pass through unchanged.
        throw FieldError(file.string() + ": " + e.what());
    }
}

} // namespace engine
