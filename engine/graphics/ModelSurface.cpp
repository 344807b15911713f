#include "engine/graphics/ModelSurface.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float dot2(Vec3 v) {
    return glm::dot(v, v);
}

float signOf(float v) {
    return v < 0 ? -1.0f : (v > 0 ? 1.0f : 0.0f);
}

} // namespace

struct PartShape {
    PrimitiveShape kind = PrimitiveShape::Ellipsoid;
    float blend = 0;
    Bounds bounds;
    // Ellipsoids and boxes, in their own axes: the radii (a box's inside its rounding), and
    // the smallest radius or the rounding.
    glm::mat3 toLocal{1}; // undoes the part's rotation
    Vec3 centre{0}, radii{0}, radiiSquared{0};
    float edge = 0;
    // The other shapes: a segment from a to b, radius r1 at a and r2 at b, with its squared
    // length and the terms their formulas take from those alone.
    Vec3 a{0}, b{0}, ba{0};
    float lengthSquared = 0, r1 = 0, r2 = 0;
    float terms[4] = {0, 0, 0, 0};
};

namespace {

// An ellipsoid's distance, near enough: exact on its surface and along its axes.
float ellipsoid(const PartShape& s, Vec3 p) {
    float k0 = glm::length(p / s.radii);
    float k1 = glm::length(p / s.radiiSquared);
    if (k1 < 1e-9f) return -s.edge;
    return k0 * (k0 - 1) / k1;
}

float box(const PartShape& s, Vec3 p) {
    Vec3 q = glm::abs(p) - s.radii;
    return glm::length(glm::max(q, Vec3(0))) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f) -
           s.edge;
}

// A cone with rounded ends, radius r1 at a and r2 at b (a capsule when they are equal). Its
// terms: r1 - r2, the squared length of the side, 1 / the squared length, and the sign of
// r1 - r2 times its square.
float roundCone(const PartShape& s, Vec3 p) {
    float l2 = s.lengthSquared, a2 = s.terms[1], il2 = s.terms[2];
    if (a2 <= 1e-9f) // one end's ball holds the other: the larger ball alone
        return s.r1 > s.r2 ? glm::length(p - s.a) - s.r1 : glm::length(p - s.b) - s.r2;
    Vec3 pa = p - s.a;
    float y = glm::dot(pa, s.ba);
    float z = y - l2;
    float x2 = dot2(pa * l2 - s.ba * y);
    float y2 = y * y * l2;
    float z2 = z * z * l2;
    float k = s.terms[3] * x2;
    if (signOf(z) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - s.r2;
    if (signOf(y) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - s.r1;
    return (std::sqrt(x2 * a2 * il2) + y * s.terms[0]) * il2 - s.r1;
}

// A cylinder with rounded rims: a sharp one from a to b, grown by its rounding. Its terms: the
// sharp radius times the squared length, half the squared length, the rounding.
float cylinder(const PartShape& s, Vec3 p) {
    Vec3 pa = p - s.a;
    float baba = s.lengthSquared, halfBaba = s.terms[1];
    float paba = glm::dot(pa, s.ba);
    float x = glm::length(pa * baba - s.ba * paba) - s.terms[0];
    float y = std::abs(paba - halfBaba) - halfBaba;
    float x2 = x * x, y2 = y * y * baba;
    float d = std::max(x, y) < 0 ? -std::min(x2, y2) : (x > 0 ? x2 : 0) + (y > 0 ? y2 : 0);
    return signOf(d) * std::sqrt(std::abs(d)) / baba - s.terms[2];
}

// A cone cut flat at both ends, radius r1 at a and r2 at b. Its terms: r2 - r1, and that squared
// plus the squared length.
float frustum(const PartShape& s, Vec3 p) {
    float ra = s.r1, rb = s.r2, rba = s.terms[0], baba = s.lengthSquared;
    Vec3 pa = p - s.a;
    float papa = glm::dot(pa, pa);
    float paba = glm::dot(pa, s.ba) / baba;
    float x = std::sqrt(std::max(papa - paba * paba * baba, 0.0f));
    float cax = std::max(0.0f, x - (paba < 0.5f ? ra : rb));
    float cay = std::abs(paba - 0.5f) - 0.5f;
    float f = std::clamp((rba * (x - ra) + paba * baba) / s.terms[1], 0.0f, 1.0f);
    float cbx = x - ra - f * rba;
    float cby = paba - f;
    float sign = (cbx < 0 && cay < 0) ? -1.0f : 1.0f;
    return sign * std::sqrt(std::min(cax * cax + cay * cay * baba, cbx * cbx + cby * cby * baba));
}

// Polynomial smooth minimum: exactly min(a, b) once they differ by k or more.
float smoothMin(float a, float b, float k) {
    if (k <= 0) return std::min(a, b);
    float h = std::max(k - std::abs(a - b), 0.0f) / k;
    return std::min(a, b) - h * h * k * 0.25f;
}

float hash(Vec3 cell) {
    float n = glm::dot(cell, Vec3(127.1f, 311.7f, 74.7f));
    float s = std::sin(n) * 43758.5453f;
    return s - std::floor(s);
}

// Smooth value noise in 0..1.
float noise(Vec3 p) {
    Vec3 i = glm::floor(p), f = p - i;
    Vec3 u = f * f * (Vec3(3) - 2.0f * f);
    float c[2][2][2];
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 2; ++z)
                c[x][y][z] = hash(i + Vec3(x, y, z));
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float x00 = lerp(c[0][0][0], c[1][0][0], u.x), x10 = lerp(c[0][1][0], c[1][1][0], u.x);
    float x01 = lerp(c[0][0][1], c[1][0][1], u.x), x11 = lerp(c[0][1][1], c[1][1][1], u.x);
    return lerp(lerp(x00, x10, u.y), lerp(x01, x11, u.y), u.z);
}

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

bool segmentShape(const Primitive& p) {
    return p.shape == PrimitiveShape::Capsule || p.shape == PrimitiveShape::Cone ||
           p.shape == PrimitiveShape::Cylinder || p.shape == PrimitiveShape::Frustum;
}

Bounds boundsOf(const Primitive& p) {
    if (segmentShape(p)) {
        float r = std::max(p.radiusFrom, p.radiusTo);
        return {glm::min(p.from, p.to) - Vec3(r), glm::max(p.from, p.to) + Vec3(r)};
    }
    glm::mat3 m = glm::mat3_cast(p.rotation);
    Vec3 extent(0);
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(m[axis]) * p.radii[axis];
    return {p.at - extent, p.at + extent};
}

PartShape shapeOf(const Primitive& p) {
    PartShape s;
    s.kind = p.shape;
    s.blend = p.blend;
    s.bounds = boundsOf(p);
    s.toLocal = glm::mat3_cast(glm::conjugate(p.rotation));
    s.centre = p.at;
    s.a = p.from;
    s.b = p.to;
    s.r1 = p.radiusFrom;
    s.r2 = p.radiusTo;
    switch (p.shape) {
    case PrimitiveShape::Ellipsoid:
        s.radii = p.radii;
        s.radiiSquared = p.radii * p.radii;
        s.edge = std::min(p.radii.x, std::min(p.radii.y, p.radii.z));
        break;
    case PrimitiveShape::Box:
        s.edge = std::min(p.rounding, std::min(p.radii.x, std::min(p.radii.y, p.radii.z)));
        s.radii = p.radii - Vec3(s.edge);
        break;
    case PrimitiveShape::Cylinder: {
        // A sharp cylinder inside, shortened and thinned by the rounding it is grown by.
        float r = std::min(p.rounding, p.radiusFrom * 0.9f);
        Vec3 axis = glm::normalize(p.to - p.from) * r;
        s.a = p.from + axis;
        s.b = p.to - axis;
        s.ba = s.b - s.a;
        s.lengthSquared = glm::dot(s.ba, s.ba);
        s.terms[0] = (p.radiusFrom - r) * s.lengthSquared;
        s.terms[1] = s.lengthSquared * 0.5f;
        s.terms[2] = r;
        break;
    }
    case PrimitiveShape::Frustum:
        s.ba = s.b - s.a;
        s.lengthSquared = glm::dot(s.ba, s.ba);
        s.terms[0] = s.r2 - s.r1;
        s.terms[1] = s.terms[0] * s.terms[0] + s.lengthSquared;
        break;
    default: {
        s.ba = s.b - s.a;
        s.lengthSquared = glm::dot(s.ba, s.ba);
        float rr = s.r1 - s.r2;
        s.terms[0] = rr;
        s.terms[1] = s.lengthSquared - rr * rr;
        s.terms[2] = 1.0f / s.lengthSquared;
        s.terms[3] = signOf(rr) * rr * rr;
        break;
    }
    }
    return s;
}

// Where a point sits up or down a part, -1 at its underside .. 1 at its top.
float heightOn(const Primitive& p, Vec3 point) {
    if (!segmentShape(p)) {
        Vec3 local = glm::inverse(p.rotation) * (point - p.at);
        return std::clamp(local.y / p.radii.y, -1.0f, 1.0f);
    }
    Vec3 ba = p.to - p.from;
    float t = std::clamp(glm::dot(point - p.from, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    float r = std::max(p.radiusFrom + (p.radiusTo - p.radiusFrom) * t, 1e-4f);
    return std::clamp((point.y - (p.from + ba * t).y) / r, -1.0f, 1.0f);
}

} // namespace

float Bounds::distance(Vec3 p) const {
    Vec3 d = glm::max(glm::max(min - p, p - max), Vec3(0));
    return glm::length(d);
}

ModelSurface::ModelSurface(const ModelDescription& description)
    : description_(description), parts_(description.parts) {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        shapes_.push_back(shapeOf(parts_[i]));
        all_.push_back(int(i));
        Bounds b = shapes_.back().bounds;
        bounds_ = i == 0 ? b : Bounds{glm::min(bounds_.min, b.min), glm::max(bounds_.max, b.max)};
    }
}

ModelSurface::~ModelSurface() = default;

const Bounds& ModelSurface::partBounds(std::size_t part) const {
    return shapes_[part].bounds;
}

float ModelSurface::blendOf(std::size_t part) const {
    return shapes_[part].blend;
}

float ModelSurface::maxBlend() const {
    float b = 0;
    for (const Primitive& p : parts_)
        b = std::max(b, p.blend);
    return b;
}

float ModelSurface::partDistance(std::size_t part, Vec3 p) const {
    const PartShape& s = shapes_[part];
    switch (s.kind) {
    case PrimitiveShape::Ellipsoid:
        return ellipsoid(s, s.toLocal * (p - s.centre));
    case PrimitiveShape::Box:
        return box(s, s.toLocal * (p - s.centre));
    case PrimitiveShape::Cylinder:
        return cylinder(s, p);
    case PrimitiveShape::Frustum:
        return frustum(s, p);
    default:
        return roundCone(s, p);
    }
}

float ModelSurface::distance(Vec3 p, const std::vector<int>& parts) const {
    float d = 1e9f;
    for (int i : parts) {
        const PartShape& s = shapes_[std::size_t(i)];
        // A part no nearer than its box cannot change the minimum once the box is a blend
        // radius beyond it: the cheap test spares the exact one.
        if (s.bounds.distance(p) >= d + s.blend) continue;
        d = smoothMin(d, partDistance(std::size_t(i), p), s.blend);
    }
    return d;
}

Vec3 ModelSurface::gradient(Vec3 p, const std::vector<int>& parts, float step) const {
    // Four samples at the corners of a tetrahedron, rather than six along the axes.
    const Vec3 k[4] = {{1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {1, 1, 1}};
    Vec3 g(0);
    for (const Vec3& corner : k)
        g += corner * distance(p + corner * step, parts);
    float length = glm::length(g);
    return length > 1e-12f ? g / length : Vec3(0, 1, 0);
}

template <class Fn>
void ModelSurface::shares(const std::vector<float>& d, float nearest, const std::vector<int>& parts,
                          float minReach, float scale, Fn&& add) const {
    for (std::size_t k = 0; k < parts.size(); ++k) {
        float reach = std::max(parts_[std::size_t(parts[k])].blend * scale, minReach);
        float s = 1 - (d[k] - nearest) / reach;
        if (s > 0) add(std::size_t(parts[k]), s * s);
    }
}

ModelSurface::Attributes ModelSurface::attributesAt(Vec3 p, const std::vector<int>& parts,
                                                    float cellSize) const {
    // The colours and the weights share the parts' distances.
    float nearest = 1e9f;
    std::vector<float> d(parts.size());
    for (std::size_t k = 0; k < parts.size(); ++k) {
        d[k] = partDistance(std::size_t(parts[k]), p);
        nearest = std::min(nearest, d[k]);
    }
    return {colorAt(p, d, nearest, parts, cellSize), weightsAt(d, nearest, parts, cellSize)};
}

Color ModelSurface::patterned(std::size_t part, Vec3 p) const {
    const Primitive& s = parts_[part];
    const Pattern& pat = s.pattern;
    switch (pat.kind) {
    case PatternKind::None:
        return s.color;
    case PatternKind::Belly: {
        float threshold = 2 * pat.amount - 1; // the underside's share of the height
        return mix(s.color, pat.color,
                   smoothstep(threshold + 0.25f, threshold - 0.25f, heightOn(s, p)));
    }
    case PatternKind::Stripes: {
        // Bands across the axis, warped by noise so they wander as a hide's do.
        float along = glm::dot(p, pat.axis) + 0.6f / pat.frequency * (noise(p * 3.0f) - 0.5f);
        float wave = std::cos(kTwoPi * pat.frequency * along);
        float edge = std::cos(3.14159265f * pat.amount);
        return mix(s.color, pat.color, smoothstep(edge - 0.15f, edge + 0.15f, wave));
    }
    case PatternKind::Spots: {
        float n = noise(p * pat.frequency);
        return mix(s.color, pat.color, smoothstep(1 - pat.amount, 1 - pat.amount + 0.08f, n));
    }
    case PatternKind::Bristles: {
        float n = noise(p * pat.frequency) * 0.6f + noise(p * pat.frequency * 3.1f) * 0.4f;
        return mix(s.color, pat.color, std::clamp(n * 1.6f - 0.3f, 0.0f, 1.0f) * pat.amount);
    }
    }
    return s.color;
}

Color ModelSurface::colorAt(Vec3 p, const std::vector<float>& d, float nearest,
                            const std::vector<int>& parts, float cellSize) const {
    float r = 0, g = 0, b = 0, total = 0;
    // Colours change over a cell or two where parts meet, sharply at hard seams.
    shares(d, nearest, parts, cellSize * 0.75f, 0.5f, [&](std::size_t part, float w) {
        Color c = patterned(part, p);
        r += c.r * w;
        g += c.g * w;
        b += c.b * w;
        total += w;
    });
    if (total <= 0) return parts_.empty() ? Color{} : parts_.front().color;
    return {r / total, g / total, b / total, 1};
}

ModelSurface::Weights ModelSurface::weightsAt(const std::vector<float>& d, float nearest,
                                              const std::vector<int>& parts, float cellSize) const {
    std::array<float, kMaxBones> perBone{};
    // Bones share the skin over twice the blend, so joints bend without creases.
    shares(d, nearest, parts, cellSize * 3, 2.0f,
           [&](std::size_t part, float w) { perBone[std::size_t(parts_[part].bone)] += w; });
    Weights out;
    out.weights = {0, 0, 0, 0};
    for (std::size_t bone = 0; bone < description_.bones.size(); ++bone) {
        float w = perBone[bone];
        for (std::size_t slot = 0; slot < 4; ++slot) {
            if (w <= out.weights[slot]) continue;
            for (std::size_t k = 3; k > slot; --k) {
                out.weights[k] = out.weights[k - 1];
                out.bones[k] = out.bones[k - 1];
            }
            out.weights[slot] = w;
            out.bones[slot] = int(bone);
            break;
        }
    }
    float sum = out.weights[0] + out.weights[1] + out.weights[2] + out.weights[3];
    if (sum <= 0) return Weights{};
    for (float& w : out.weights)
        w /= sum;
    return out;
}

} // namespace engine
