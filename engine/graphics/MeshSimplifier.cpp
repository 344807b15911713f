#include "engine/graphics/MeshSimplifier.h"

#include <algorithm>
#include <queue>

namespace engine {

namespace {

// A symmetric 4x4 matrix: the sum of squared distances to a set of planes.
struct Quadric {
    double q[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    void addPlane(glm::dvec3 n, double d, double weight) {
        double a = n.x, b = n.y, c = n.z;
        double v[10] = {a * a, a * b, a * c, a * d, b * b, b * c, b * d, c * c, c * d, d * d};
        for (int i = 0; i < 10; ++i)
            q[i] += v[i] * weight;
    }
    void add(const Quadric& o) {
        for (int i = 0; i < 10; ++i)
            q[i] += o.q[i];
    }
    double error(Vec3 p) const {
        double x = p.x, y = p.y, z = p.z;
        return q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y +
               2 * q[5] * y * z + 2 * q[6] * y + q[7] * z * z + 2 * q[8] * z + q[9];
    }
};

struct Candidate {
    double cost;
    std::uint32_t from, to; // `from` goes, `to` stays
    std::uint32_t fromStamp, toStamp;
    bool operator<(const Candidate& o) const { return cost > o.cost; } // least cost on top
};

class Simplifier {
public:
    explicit Simplifier(const ModelMesh& mesh)
        : vertices_(mesh.vertices), faces_(mesh.indices), alive_(mesh.indices.size() / 3, 1),
          vertexFaces_(mesh.vertices.size()), quadrics_(mesh.vertices.size()),
          stamps_(mesh.vertices.size(), 0), gone_(mesh.vertices.size(), 0),
          marks_(mesh.vertices.size(), 0) {
        for (std::uint32_t f = 0; f < alive_.size(); ++f) {
            glm::dvec3 a = pos(faces_[f * 3]), b = pos(faces_[f * 3 + 1]),
                       c = pos(faces_[f * 3 + 2]);
            glm::dvec3 n = glm::cross(b - a, c - a);
            double area = glm::length(n);
            if (area > 1e-20) n /= area;
            for (int k = 0; k < 3; ++k) {
                quadrics_[faces_[f * 3 + k]].addPlane(n, -glm::dot(n, a), area);
                vertexFaces_[faces_[f * 3 + k]].push_back(f);
            }
        }
        faceCount_ = alive_.size();
        // Each edge borders two faces, running one way in each: taken from the one where it
        // runs up.
        for (std::uint32_t f = 0; f < alive_.size(); ++f)
            for (int k = 0; k < 3; ++k) {
                std::uint32_t a = faces_[f * 3 + k], b = faces_[f * 3 + (k + 1) % 3];
                if (a < b) consider(a, b);
            }
    }

    void run(std::size_t target) {
        while (faceCount_ > target && !queue_.empty()) {
            Candidate c = queue_.top();
            queue_.pop();
            if (gone_[c.from] || gone_[c.to] || stamps_[c.from] != c.fromStamp ||
                stamps_[c.to] != c.toStamp)
                continue;
            collapse(c.from, c.to);
        }
    }

    ModelMesh result() const {
        ModelMesh out;
        std::vector<std::int64_t> remap(vertices_.size(), -1);
        for (std::uint32_t f = 0; f < alive_.size(); ++f) {
            if (!alive_[f]) continue;
            for (int k = 0; k < 3; ++k) {
                std::uint32_t v = faces_[f * 3 + k];
                if (remap[v] < 0) {
                    remap[v] = std::int64_t(out.vertices.size());
                    out.vertices.push_back(vertices_[v]);
                }
                out.indices.push_back(std::uint32_t(remap[v]));
            }
        }
        return out;
    }

private:
    glm::dvec3 pos(std::uint32_t v) const { return glm::dvec3(vertices_[v].position); }

    // Queues the cheaper direction of the edge; the other comes back if the edge changes.
    void consider(std::uint32_t a, std::uint32_t b) {
        Quadric q = quadrics_[a];
        q.add(quadrics_[b]);
        double keepB = q.error(vertices_[b].position), keepA = q.error(vertices_[a].position);
        if (keepB <= keepA)
            queue_.push({keepB, a, b, stamps_[a], stamps_[b]});
        else
            queue_.push({keepA, b, a, stamps_[b], stamps_[a]});
    }

    bool hasFace(std::uint32_t f, std::uint32_t v) const {
        return faces_[f * 3] == v || faces_[f * 3 + 1] == v || faces_[f * 3 + 2] == v;
    }

    // The vertices sharing a face with v, each once (marks instead of sorting: this runs for
    // every collapse tried).
    const std::vector<std::uint32_t>& neighbours(std::uint32_t v, std::vector<std::uint32_t>& out) {
        out.clear();
        ++mark_;
        for (std::uint32_t f : vertexFaces_[v])
            for (int k = 0; k < 3; ++k) {
                std::uint32_t n = faces_[f * 3 + k];
                if (n == v || marks_[n] == mark_) continue;
                marks_[n] = mark_;
                out.push_back(n);
            }
        return out;
    }

    // The surface stays a manifold only when the two ends share exactly the two vertices of the
    // faces on the edge, and no remaining face turns over.
    bool safe(std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t f : vertexFaces_[from]) {
            if (hasFace(f, to)) continue;
            glm::dvec3 p[3], moved[3];
            for (int k = 0; k < 3; ++k) {
                std::uint32_t v = faces_[f * 3 + k];
                p[k] = pos(v);
                moved[k] = v == from ? pos(to) : p[k];
            }
            glm::dvec3 before = glm::cross(p[1] - p[0], p[2] - p[0]);
            glm::dvec3 after = glm::cross(moved[1] - moved[0], moved[2] - moved[0]);
            double lb = glm::length(before), la = glm::length(after);
            if (la < 1e-14 || glm::dot(before, after) < 0.3 * lb * la) return false;
        }
        neighbours(from, scratch_);
        std::uint32_t fromMark = mark_;
        int common = 0;
        for (std::uint32_t f : vertexFaces_[to])
            for (int k = 0; k < 3; ++k) {
                std::uint32_t n = faces_[f * 3 + k];
                if (n != to && marks_[n] == fromMark) {
                    marks_[n] = 0; // count each shared vertex once
                    ++common;
                }
            }
        return common == 2;
    }

    void collapse(std::uint32_t from, std::uint32_t to) {
        if (!safe(from, to)) return;
        for (std::uint32_t f : vertexFaces_[from]) {
            if (hasFace(f, to)) {
                alive_[f] = 0;
                --faceCount_;
                for (int k = 0; k < 3; ++k) {
                    auto& list = vertexFaces_[faces_[f * 3 + k]];
                    if (faces_[f * 3 + k] != from) std::erase(list, f);
                }
                continue;
            }
            for (int k = 0; k < 3; ++k)
                if (faces_[f * 3 + k] == from) faces_[f * 3 + k] = to;
            vertexFaces_[to].push_back(f);
        }
        vertexFaces_[from].clear();
        gone_[from] = 1;
        quadrics_[to].add(quadrics_[from]);
        // Only the edges at `to` changed cost; the stamp retires their old entries.
        ++stamps_[to];
        for (std::uint32_t n : neighbours(to, scratch_))
            consider(to, n);
    }

    std::vector<ModelVertex> vertices_;
    std::vector<std::uint32_t> faces_;
    std::vector<std::uint8_t> alive_;
    std::vector<std::vector<std::uint32_t>> vertexFaces_;
    std::vector<Quadric> quadrics_;
    std::vector<std::uint32_t> stamps_;
    std::vector<std::uint8_t> gone_;
    std::priority_queue<Candidate> queue_;
    std::vector<std::uint32_t> marks_;
    std::uint32_t mark_ = 0;
    std::vector<std::uint32_t> scratch_;
    std::size_t faceCount_ = 0;
};

} // namespace

ModelMesh simplifyMesh(const ModelMesh& mesh, std::size_t targetTriangles) {
    if (mesh.triangleCount() <= targetTriangles) return mesh;
    Simplifier s(mesh);
    s.run(targetTriangles);
    return s.result();
}

} // namespace engine
