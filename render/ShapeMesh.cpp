#include "render/ShapeMesh.h"

#include <cmath>

namespace render {

using engine::ModelShape;
using engine::Vec3;

namespace {

constexpr int kSegments = 10; // around the Y axis: the low-poly look, and few vertices
constexpr int kRings = 6;     // pole to pole on a sphere
constexpr float kPi = 3.14159265358979f;

class MeshBuilder {
public:
    // Adds a triangle with its face normal; flips it when needed so that it is counter-clockwise
    // seen from the side `outward` points to (in left-handed axes the cross product of a
    // counter-clockwise triangle points away from the viewer).
    void triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
        Vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, n) < 1e-12f) return;
        if (glm::dot(n, outward) > 0) std::swap(b, c);
        Vec3 normal = glm::normalize(outward);
        vertices.insert(vertices.end(), {{a, normal}, {b, normal}, {c, normal}});
    }
    // A planar quad split in two; outward is its face normal.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
        triangle(a, b, c, outward);
        triangle(a, c, d, outward);
    }
    // A triangle whose outward direction is away from `inside`.
    void triangleAwayFrom(Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
        Vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, n) < 1e-12f) return;
        n = glm::normalize(n);
        Vec3 centroid = (a + b + c) / 3.0f;
        triangle(a, b, c, glm::dot(n, centroid - inside) >= 0 ? n : -n);
    }

    std::vector<MeshVertex> vertices;
};

Vec3 ringPoint(int segment, float radius, float y) {
    float angle = 2 * kPi * float(segment) / kSegments;
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

void box(MeshBuilder& m) {
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 n(0), u(0), v(0);
            n[axis] = sign;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            Vec3 c = n * 0.5f;
            m.quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
}

void plane(MeshBuilder& m) {
    m.quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
}

// A sphere whose radius varies over its surface by `lumps` (0 round), inside the unit box: bumps
// that are the same for every rock, which turn, scale and lighting make look different.
void sphere(MeshBuilder& m, float lumps = 0) {
    auto radius = [lumps](int segment, int ring) {
        if (ring == 0 || ring == kRings) return 0.5f / (1 + lumps);
        int s = segment % kSegments;
        float bump = std::sin(float(s) * 2.1f + float(ring) * 1.3f) *
                     std::cos(float(s) * 0.7f - float(ring) * 2.3f);
        return 0.5f * (1 + lumps * bump) / (1 + lumps); // within the unit box
    };
    auto point = [&](int segment, int ring) {
        float polar = kPi * float(ring) / kRings;
        float r = radius(segment, ring);
        return ringPoint(segment, r * std::sin(polar), r * std::cos(polar));
    };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            Vec3 a = point(s, r), b = point(s + 1, r), c = point(s + 1, r + 1), d = point(s, r + 1);
            m.triangleAwayFrom(a, b, c, Vec3(0));
            m.triangleAwayFrom(a, c, d, Vec3(0));
        }
}

// A cylinder or, with a top radius of 0, a cone.
void lathe(MeshBuilder& m, float topRadius) {
    const Vec3 top(0, 0.5f, 0), bottom(0, -0.5f, 0);
    for (int s = 0; s < kSegments; ++s) {
        Vec3 b0 = ringPoint(s, 0.5f, -0.5f), b1 = ringPoint(s + 1, 0.5f, -0.5f);
        Vec3 t0 = ringPoint(s, topRadius, 0.5f), t1 = ringPoint(s + 1, topRadius, 0.5f);
        m.triangleAwayFrom(b0, b1, t1, Vec3(0));
        m.triangleAwayFrom(b0, t1, t0, Vec3(0));
        m.triangle(bottom, b0, b1, {0, -1, 0});
        if (topRadius > 0) m.triangle(top, t0, t1, {0, 1, 0});
    }
}

} // namespace

std::vector<MeshVertex> shapeMesh(ModelShape shape) {
    MeshBuilder m;
    switch (shape) {
    case ModelShape::Box:
        box(m);
        break;
    case ModelShape::Plane:
        plane(m);
        break;
    case ModelShape::Sphere:
    case ModelShape::Capsule:
        sphere(m);
        break;
    case ModelShape::Cylinder:
        lathe(m, 0.5f);
        break;
    case ModelShape::Cone:
        lathe(m, 0);
        break;
    case ModelShape::Rock:
        sphere(m, 0.22f);
        break;
    case ModelShape::None:
        break;
    }
    return std::move(m.vertices);
}

} // namespace render
