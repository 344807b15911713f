#pragma once
// The signed distance field of a model description: negative inside, positive outside, the
// parts melted together by a smooth minimum over their blend radii. It also tells how much
// each part owns a point of the surface, which gives the surface its colours and bone weights.
#include "engine/graphics/ModelDescription.h"

#include <array>
#include <vector>

namespace engine {

struct Bounds {
    Vec3 min{0}, max{0};
    Vec3 size() const { return max - min; }
    // Distance from a point to the box, 0 inside.
    float distance(Vec3 p) const;
};

struct PartShape; // what the field needs of one part, worked out once

class ModelSurface {
public:
    explicit ModelSurface(const ModelDescription& description);
    ~ModelSurface();

    const Bounds& bounds() const { return bounds_; }
    const Bounds& partBounds(std::size_t part) const;
    std::size_t partCount() const { return parts_.size(); }
    float blendOf(std::size_t part) const;
    float maxBlend() const;

    // The field over the given parts only (indices into the description's parts, in order);
    // the caller leaves out parts too far away to change it.
    float distance(Vec3 p, const std::vector<int>& parts) const;
    float distance(Vec3 p) const { return distance(p, all_); }
    Vec3 gradient(Vec3 p, const std::vector<int>& parts, float step) const;
    // Distance of one part alone.
    float partDistance(std::size_t part, Vec3 p) const;
    // Up to four bones with their weights (summing to 1), strongest first.
    struct Weights {
        std::array<int, 4> bones{0, 0, 0, 0};
        std::array<float, 4> weights{1, 0, 0, 0};
    };
    // The colour of the surface at p, with the parts' patterns, and the bones it follows.
    struct Attributes {
        Color color;
        Weights weights;
    };
    Attributes attributesAt(Vec3 p, const std::vector<int>& parts, float cellSize) const;

private:
    // Each part's share of the point, from the parts' distances `d` to it: 1 for the nearest,
    // falling to 0 `reach` metres further.
    template <class Fn>
    void shares(const std::vector<float>& d, float nearest, const std::vector<int>& parts,
                float minReach, float scale, Fn&& add) const;
    Color colorAt(Vec3 p, const std::vector<float>& d, float nearest, const std::vector<int>& parts,
                  float cellSize) const;
    Weights weightsAt(const std::vector<float>& d, float nearest, const std::vector<int>& parts,
                      float cellSize) const;
    Color patterned(std::size_t part, Vec3 p) const;

    const ModelDescription& description_;
    const std::vector<Primitive>& parts_;
    std::vector<PartShape> shapes_;
    std::vector<int> all_;
    Bounds bounds_;
};

} // namespace engine
