#include "engine/graphics/SurfaceMesher.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr int kBlock = 4; // cells per block side

std::uint8_t toByte(float v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

float boxGap(const Bounds& a, const Bounds& b) {
    Vec3 gap = glm::max(glm::max(a.min - b.max, b.min - a.max), Vec3(0));
    return glm::length(gap);
}

class Grid {
public:
    Grid(const ModelSurface& surface, float h) : surface_(surface), h_(h) {
        // The smooth minimum swells the surface by at most a quarter of a blend radius.
        float pad = 2 * h + surface.maxBlend() * 0.25f;
        origin_ = surface.bounds().min - Vec3(pad);
        Vec3 size = surface.bounds().size() + Vec3(2 * pad);
        for (int a = 0; a < 3; ++a)
            n_[a] = std::max(2, int(std::ceil(size[a] / h)) + 1);
        values_.assign(std::size_t(n_[0]) * n_[1] * n_[2], 0.0f);
        exact_.assign(values_.size(), 0);
        for (int a = 0; a < 3; ++a)
            blocks_[a] = (n_[a] - 2) / kBlock + 1;
        blockParts_.resize(std::size_t(blocks_[0]) * blocks_[1] * blocks_[2]);
    }

    void evaluate() {
        for (int bz = 0; bz < blocks_[2]; ++bz)
            for (int by = 0; by < blocks_[1]; ++by)
                for (int bx = 0; bx < blocks_[0]; ++bx)
                    evaluateBlock(bx, by, bz);
    }

    std::vector<std::vector<int>>& blockParts() { return blockParts_; }
    std::vector<std::uint32_t>& vertexBlocks() { return vertexBlocks_; }

    // Only the evaluated blocks hold the surface: a skipped block has one sign throughout.
    ModelMesh contour() {
        ModelMesh mesh;
        cellVertex_.assign(std::size_t(n_[0] - 1) * (n_[1] - 1) * (n_[2] - 1), -1);
        forEvaluated([&](int i, int j, int k) { placeVertex(i, j, k, mesh); });
        // Each grid edge is taken from the point it starts at, in the block owning that point.
        forEvaluated([&](int i, int j, int k) {
            for (int axis = 0; axis < 3; ++axis)
                addQuad(i, j, k, axis, mesh);
        });
        return mesh;
    }

private:
    // A block near the surface, and which of its eighths are.
    struct NearBlock {
        std::array<int, 3> at;
        std::uint8_t eighths = 0;
    };

    // Calls visit(i, j, k) for every cell of every evaluated eighth of a block (a cell's index
    // is the point at its lower corner).
    template <class Visit>
    void forEvaluated(Visit&& visit) const {
        constexpr int kHalf = kBlock / 2;
        for (const NearBlock& block : evaluated_) {
            const auto& b = block.at;
            for (int k = b[2] * kBlock; k < std::min((b[2] + 1) * kBlock, n_[2] - 1); ++k)
                for (int j = b[1] * kBlock; j < std::min((b[1] + 1) * kBlock, n_[1] - 1); ++j)
                    for (int i = b[0] * kBlock; i < std::min((b[0] + 1) * kBlock, n_[0] - 1); ++i) {
                        int eighth = (i % kBlock >= kHalf) | (j % kBlock >= kHalf) << 1 |
                                     (k % kBlock >= kHalf) << 2;
                        if (block.eighths >> eighth & 1) visit(i, j, k);
                    }
        }
    }

    std::size_t point(int i, int j, int k) const {
        return (std::size_t(k) * n_[1] + j) * n_[0] + i;
    }
    std::size_t cell(int i, int j, int k) const {
        return (std::size_t(k) * (n_[1] - 1) + j) * (n_[0] - 1) + i;
    }
    std::size_t block(int i, int j, int k) const {
        return (std::size_t(k / kBlock) * blocks_[1] + j / kBlock) * blocks_[0] + i / kBlock;
    }
    Vec3 at(int i, int j, int k) const { return origin_ + Vec3(i, j, k) * h_; }
    bool inside(std::size_t p) const { return values_[p] < 0; }

    void evaluateBlock(int bx, int by, int bz) {
        int lo[3] = {bx * kBlock, by * kBlock, bz * kBlock};
        int hi[3];
        int b[3] = {bx, by, bz};
        for (int a = 0; a < 3; ++a)
            hi[a] = std::min((b[a] + 1) * kBlock, n_[a] - 1);
        Bounds box{at(lo[0], lo[1], lo[2]), at(hi[0], hi[1], hi[2])};
        float halfDiagonal = 0.5f * glm::length(box.size());
        std::vector<int>& parts =
            blockParts_[(std::size_t(bz) * blocks_[1] + by) * blocks_[0] + bx];
        for (std::size_t i = 0; i < surface_.partCount(); ++i)
            if (boxGap(surface_.partBounds(i), box) <= 2 * halfDiagonal + surface_.blendOf(i) + h_)
                parts.push_back(int(i));
        if (!reaches(lo, hi, parts)) return;
        NearBlock& near = evaluated_.emplace_back(NearBlock{{bx, by, bz}});
        // Its eighths get the same test, tighter for their size: most of a block near the
        // surface is still too far from it to need the field's exact value.
        for (int eighth = 0; eighth < 8; ++eighth) {
            int subLo[3], subHi[3];
            for (int a = 0; a < 3; ++a) {
                bool upper = (eighth >> a) & 1;
                subLo[a] = upper ? lo[a] + kBlock / 2 : lo[a];
                subHi[a] = upper ? hi[a] : std::min(lo[a] + kBlock / 2, hi[a]);
            }
            if (subLo[0] >= subHi[0] || subLo[1] >= subHi[1] || subLo[2] >= subHi[2]) continue;
            if (!reaches(subLo, subHi, parts)) continue;
            evaluatePoints(subLo, subHi, parts);
            near.eighths |= std::uint8_t(1 << eighth);
        }
    }

    // Whether the surface may pass through the points lo..hi (inclusive); when it cannot, they
    // are filled with a value of the right sign, a bound on their distance.
    bool reaches(const int lo[3], const int hi[3], const std::vector<int>& parts) {
        Bounds box{at(lo[0], lo[1], lo[2]), at(hi[0], hi[1], hi[2])};
        float halfDiagonal = 0.5f * glm::length(box.size());
        float fill = 4 * halfDiagonal;
        if (!parts.empty()) {
            float centre = surface_.distance((box.min + box.max) * 0.5f, parts);
            // The field changes no faster than distance, so a region whose centre is this far
            // from the surface has it nowhere inside.
            if (std::abs(centre) <= 1.5f * halfDiagonal + h_) return true;
            fill = centre < 0 ? -std::max(-centre - 1.5f * halfDiagonal, h_)
                              : std::max(centre - 1.5f * halfDiagonal, h_);
        }
        for (int k = lo[2]; k <= hi[2]; ++k)
            for (int j = lo[1]; j <= hi[1]; ++j)
                for (int i = lo[0]; i <= hi[0]; ++i) {
                    std::size_t p = point(i, j, k);
                    if (!exact_[p]) values_[p] = fill;
                }
        return false;
    }

    void evaluatePoints(const int lo[3], const int hi[3], const std::vector<int>& parts) {
        for (int k = lo[2]; k <= hi[2]; ++k)
            for (int j = lo[1]; j <= hi[1]; ++j)
                for (int i = lo[0]; i <= hi[0]; ++i) {
                    std::size_t p = point(i, j, k);
                    if (exact_[p]) continue;
                    values_[p] = surface_.distance(at(i, j, k), parts);
                    exact_[p] = 1;
                }
    }

    void placeVertex(int i, int j, int k, ModelMesh& mesh) {
        int insideCount = 0;
        for (int c = 0; c < 8; ++c)
            insideCount += inside(point(i + (c & 1), j + ((c >> 1) & 1), k + (c >> 2)));
        if (insideCount == 0 || insideCount == 8) return;
        // The mass point of where the cell's edges cross the surface...
        Vec3 sum(0);
        int crossings = 0;
        for (int axis = 0; axis < 3; ++axis)
            for (int e = 0; e < 4; ++e) {
                int o[3] = {0, 0, 0};
                o[(axis + 1) % 3] = e & 1;
                o[(axis + 2) % 3] = e >> 1;
                int p[3] = {i + o[0], j + o[1], k + o[2]};
                int q[3] = {p[0], p[1], p[2]};
                q[axis] += 1;
                float a = values_[point(p[0], p[1], p[2])], b = values_[point(q[0], q[1], q[2])];
                if ((a < 0) == (b < 0)) continue;
                float t = a / (a - b);
                sum += glm::mix(at(p[0], p[1], p[2]), at(q[0], q[1], q[2]), t);
                ++crossings;
            }
        Vec3 v = sum / float(crossings);
        // ...pulled onto the surface along the gradient, staying near its cell.
        const std::vector<int>& parts = blockParts_[block(i, j, k)];
        Vec3 lo = at(i, j, k) - Vec3(0.5f * h_), hi = at(i + 1, j + 1, k + 1) + Vec3(0.5f * h_);
        Vec3 normal = surface_.gradient(v, parts, h_ * 0.5f);
        ModelVertex out{};
        out.position = glm::clamp(v - surface_.distance(v, parts) * normal, lo, hi);
        cellVertex_[cell(i, j, k)] = int(mesh.vertices.size());
        mesh.vertices.push_back(out);
        vertexBlocks_.push_back(std::uint32_t(block(i, j, k)));
    }

    void addQuad(int i, int j, int k, int axis, ModelMesh& mesh) {
        if (i == 0 || j == 0 || k == 0) return; // the padding: no surface reaches it
        int q[3] = {i, j, k};
        q[axis] += 1;
        if (q[axis] >= n_[axis]) return;
        bool a = inside(point(i, j, k));
        if (a == inside(point(q[0], q[1], q[2]))) return;
        // The four cells around the edge, in order around it.
        int u = (axis + 1) % 3, w = (axis + 2) % 3;
        int around[4][2] = {{-1, -1}, {0, -1}, {0, 0}, {-1, 0}};
        int v[4];
        for (int c = 0; c < 4; ++c) {
            int p[3] = {i, j, k};
            p[u] += around[c][0];
            p[w] += around[c][1];
            v[c] = cellVertex_[cell(p[0], p[1], p[2])];
            if (v[c] < 0) return;
        }
        Vec3 outward(0);
        outward[axis] = a ? 1.0f : -1.0f;
        const auto& vs = mesh.vertices;
        auto pos = [&](int c) { return vs[std::size_t(v[c])].position; };
        // Counter-clockwise from outside: the cross product points inwards in left-handed axes.
        if (glm::dot(glm::cross(pos(2) - pos(0), pos(3) - pos(1)), outward) > 0)
            std::swap(v[1], v[3]);
        bool shortFirst = glm::length(pos(2) - pos(0)) <= glm::length(pos(3) - pos(1));
        int s = shortFirst ? 0 : 1;
        int tris[6] = {v[s], v[s + 1], v[(s + 2) % 4], v[s], v[(s + 2) % 4], v[(s + 3) % 4]};
        for (int t : tris)
            mesh.indices.push_back(std::uint32_t(t));
    }

    const ModelSurface& surface_;
    float h_;
    Vec3 origin_{0};
    int n_[3] = {0, 0, 0};
    int blocks_[3] = {0, 0, 0};
    std::vector<float> values_;
    std::vector<std::uint8_t> exact_;
    std::vector<std::vector<int>> blockParts_;
    std::vector<int> cellVertex_;
    std::vector<std::uint32_t> vertexBlocks_;
    std::vector<NearBlock> evaluated_;
};

} // namespace

float cellSizeFor(const ModelDescription& description, const ModelSurface& surface) {
    if (description.cellSize > 0) return description.cellSize;
    Vec3 size = surface.bounds().size();
    return std::max(std::max(size.x, std::max(size.y, size.z)) / 90.0f, 0.003f);
}

SurfaceContour::SurfaceContour(const ModelSurface& surface, float cellSize)
    : surface_(surface), cellSize_(cellSize) {
    Grid grid(surface, cellSize);
    grid.evaluate();
    mesh_ = grid.contour();
    blockParts_ = std::move(grid.blockParts());
    vertexBlocks_ = std::move(grid.vertexBlocks());
}

void SurfaceContour::finish(ModelMesh& mesh, const std::vector<std::uint32_t>* kept) const {
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
        finishVertex(mesh.vertices[v], kept ? (*kept)[v] : v);
}

void SurfaceContour::finishVertex(ModelVertex& vertex, std::size_t index) const {
    const std::vector<int>& parts = blockParts_[vertexBlocks_[index]];
    Vec3 v = vertex.position;
    vertex.normal = surface_.gradient(v, parts, cellSize_ * 0.5f);
    ModelSurface::Attributes attributes = surface_.attributesAt(v, parts, cellSize_);
    const Color& c = attributes.color;
    vertex.color = {toByte(c.r), toByte(c.g), toByte(c.b), 255};
    const ModelSurface::Weights& w = attributes.weights;
    int total = 0;
    for (std::size_t s = 0; s < 4; ++s) {
        vertex.bones[s] = std::uint8_t(w.bones[s]);
        vertex.weights[s] = toByte(w.weights[s]);
        total += vertex.weights[s];
    }
    vertex.weights[0] = std::uint8_t(vertex.weights[0] + (255 - total)); // exact sum after rounding
}

ModelMesh meshSurface(const ModelSurface& surface, float cellSize) {
    SurfaceContour contour(surface, cellSize);
    ModelMesh mesh = contour.mesh();
    contour.finish(mesh);
    return mesh;
}

} // namespace engine
