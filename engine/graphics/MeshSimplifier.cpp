#include "engine/graphics/MeshSimplifier.h"

#include <algorithm>
#include <span>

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

// Short lists of indices, one per vertex, in one pool rather than a heap block each: a list
// that outgrows its room moves to the end of the pool with twice the room.
class PooledLists {
public:
    PooledLists(std::size_t lists, std::uint32_t room) : lists_(lists), pool_(lists * room) {
        for (std::size_t i = 0; i < lists; ++i)
            lists_[i] = {std::uint32_t(i * room), 0, room};
    }

    std::span<const std::uint32_t> operator[](std::uint32_t i) const {
        return {pool_.data() + lists_[i].start, lists_[i].size};
    }
    void push(std::uint32_t i, std::uint32_t value) {
        List& list = lists_[i];
        if (list.size == list.room) {
            auto start = std::uint32_t(pool_.size());
            pool_.resize(pool_.size() + 2 * list.room);
            std::copy_n(pool_.begin() + list.start, list.size, pool_.begin() + start);
            list.start = start;
            list.room *= 2;
        }
        pool_[list.start + list.size++] = value;
    }
    // Keeps the order of the others.
    void erase(std::uint32_t i, std::uint32_t value) {
        List& list = lists_[i];
        auto begin = pool_.begin() + list.start;
        list.size = std::uint32_t(std::remove(begin, begin + list.size, value) - begin);
    }
    void clear(std::uint32_t i) { lists_[i].size = 0; }

private:
    struct List {
        std::uint32_t start, size, room;
    };
    std::vector<List> lists_;
    std::vector<std::uint32_t> pool_;
};

// An edge, its ends in the cheaper way to collapse it: `from` goes, `to` stays.
struct Edge {
    std::uint32_t from, to;
    std::int32_t slot = -1; // where it sits in the queue, -1 while out of it
};

// The edges by cost, cheapest on top. Each edge is in it at most once and moves when its cost
// changes, so no stale entries pile up and surface one by one (they were most of the pops).
class EdgeQueue {
public:
    explicit EdgeQueue(std::vector<Edge>& edges) : edges_(edges) {}

    // Every edge at once, in linear time.
    void fill(const std::vector<double>& costs) {
        heap_.clear();
        for (std::size_t e = 0; e < costs.size(); ++e)
            heap_.push_back({costs[e], std::uint32_t(e)});
        for (std::size_t slot = heap_.size() / 2; slot-- > 0;)
            down(slot);
        for (std::size_t slot = 0; slot < heap_.size(); ++slot)
            edges_[heap_[slot].edge].slot = std::int32_t(slot);
    }

    bool empty() const { return heap_.empty(); }
    std::uint32_t top() const { return heap_.front().edge; }

    void put(std::uint32_t e, double cost) {
        std::int32_t slot = edges_[e].slot;
        if (slot < 0) {
            heap_.push_back({cost, e});
            up(heap_.size() - 1);
            return;
        }
        heap_[std::size_t(slot)].cost = cost;
        down(up(std::size_t(slot)));
    }

    void remove(std::uint32_t e) {
        std::int32_t slot = edges_[e].slot;
        if (slot < 0) return;
        edges_[e].slot = -1;
        Entry last = heap_.back();
        heap_.pop_back();
        if (std::size_t(slot) == heap_.size()) return;
        place(std::size_t(slot), last);
        down(up(std::size_t(slot)));
    }

private:
    struct Entry {
        double cost;
        std::uint32_t edge;
        // Equal costs go by edge, so the order never depends on how the heap happens to lie.
        bool before(const Entry& o) const {
            return cost < o.cost || (cost == o.cost && edge < o.edge);
        }
    };

    void place(std::size_t slot, Entry entry) {
        heap_[slot] = entry;
        edges_[entry.edge].slot = std::int32_t(slot);
    }
    std::size_t up(std::size_t slot) {
        Entry entry = heap_[slot];
        while (slot > 0) {
            std::size_t parent = (slot - 1) / 2;
            if (!entry.before(heap_[parent])) break;
            place(slot, heap_[parent]);
            slot = parent;
        }
        place(slot, entry);
        return slot;
    }
    void down(std::size_t slot) {
        Entry entry = heap_[slot];
        for (;;) {
            std::size_t child = 2 * slot + 1;
            if (child >= heap_.size()) break;
            if (child + 1 < heap_.size() && heap_[child + 1].before(heap_[child])) ++child;
            if (!heap_[child].before(entry)) break;
            place(slot, heap_[child]);
            slot = child;
        }
        place(slot, entry);
    }

    std::vector<Edge>& edges_;
    std::vector<Entry> heap_;
};

class Simplifier {
public:
    explicit Simplifier(const ModelMesh& mesh)
        : vertices_(mesh.vertices), positions_(mesh.vertices.size()), faces_(mesh.indices),
          alive_(mesh.indices.size() / 3, 1), vertexFaces_(mesh.vertices.size(), 8),
          vertexEdges_(mesh.vertices.size(), 8), quadrics_(mesh.vertices.size()),
          marks_(mesh.vertices.size(), 0), queue_(edges_) {
        for (std::size_t v = 0; v < vertices_.size(); ++v)
            positions_[v] = vertices_[v].position;
        for (std::uint32_t f = 0; f < alive_.size(); ++f) {
            glm::dvec3 a = pos(faces_[f * 3]), b = pos(faces_[f * 3 + 1]),
                       c = pos(faces_[f * 3 + 2]);
            glm::dvec3 n = glm::cross(b - a, c - a);
            double area = glm::length(n);
            if (area > 1e-20) n /= area;
            for (int k = 0; k < 3; ++k) {
                quadrics_[faces_[f * 3 + k]].addPlane(n, -glm::dot(n, a), area);
                vertexFaces_.push(faces_[f * 3 + k], f);
            }
        }
        faceCount_ = alive_.size();
        std::vector<double> costs;
        for (std::uint32_t a = 0; a < vertices_.size(); ++a)
            for (std::uint32_t b : neighbours(a, scratch_)) {
                if (b < a) continue; // each edge once, from its lower end
                auto e = std::uint32_t(edges_.size());
                edges_.push_back({a, b});
                vertexEdges_.push(a, e);
                vertexEdges_.push(b, e);
                costs.push_back(weigh(e, a));
            }
        queue_.fill(costs);
    }

    void run(std::size_t target) {
        while (faceCount_ > target && !queue_.empty()) {
            std::uint32_t e = queue_.top();
            queue_.remove(e);
            collapse(edges_[e].from, edges_[e].to);
        }
    }

    ModelMesh result(std::vector<std::uint32_t>* kept) const {
        ModelMesh out;
        if (kept) kept->clear();
        std::vector<std::int64_t> remap(vertices_.size(), -1);
        for (std::uint32_t f = 0; f < alive_.size(); ++f) {
            if (!alive_[f]) continue;
            for (int k = 0; k < 3; ++k) {
                std::uint32_t v = faces_[f * 3 + k];
                if (remap[v] < 0) {
                    remap[v] = std::int64_t(out.vertices.size());
                    out.vertices.push_back(vertices_[v]);
                    if (kept) kept->push_back(v);
                }
                out.indices.push_back(std::uint32_t(remap[v]));
            }
        }
        return out;
    }

private:
    glm::dvec3 pos(std::uint32_t v) const { return glm::dvec3(positions_[v]); }
    std::uint32_t otherEnd(std::uint32_t e, std::uint32_t v) const {
        return edges_[e].from == v ? edges_[e].to : edges_[e].from;
    }

    // Costs the edge both ways and turns it the cheaper; `first` goes first when they tie.
    double weigh(std::uint32_t e, std::uint32_t first) {
        Edge& edge = edges_[e];
        std::uint32_t a = first, b = otherEnd(e, first);
        Quadric q = quadrics_[a];
        q.add(quadrics_[b]);
        double keepB = q.error(positions_[b]), keepA = q.error(positions_[a]);
        edge.from = keepB <= keepA ? a : b;
        edge.to = keepB <= keepA ? b : a;
        return std::min(keepA, keepB);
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

    // A refused edge stays out of the queue until a collapse at one of its ends weighs it again.
    void collapse(std::uint32_t from, std::uint32_t to) {
        if (!safe(from, to)) return;
        // Copied out: pushing onto the lists of `to` may move those of `from`.
        moving_.assign(vertexFaces_[from].begin(), vertexFaces_[from].end());
        for (std::uint32_t f : moving_) {
            if (hasFace(f, to)) {
                alive_[f] = 0;
                --faceCount_;
                for (int k = 0; k < 3; ++k)
                    if (faces_[f * 3 + k] != from) vertexFaces_.erase(faces_[f * 3 + k], f);
                continue;
            }
            for (int k = 0; k < 3; ++k)
                if (faces_[f * 3 + k] == from) faces_[f * 3 + k] = to;
            vertexFaces_.push(to, f);
        }
        vertexFaces_.clear(from);
        // The edges of `from` move to `to`, but for the collapsed one and the two running to
        // the vertices both ends shared, which merge into edges `to` already has.
        ++mark_;
        for (std::uint32_t e : vertexEdges_[to])
            marks_[otherEnd(e, to)] = mark_;
        moving_.assign(vertexEdges_[from].begin(), vertexEdges_[from].end());
        for (std::uint32_t e : moving_) {
            std::uint32_t n = otherEnd(e, from);
            if (n == to) {
                vertexEdges_.erase(to, e);
            } else if (marks_[n] == mark_) {
                queue_.remove(e);
                vertexEdges_.erase(n, e);
            } else {
                (edges_[e].from == from ? edges_[e].from : edges_[e].to) = to;
                vertexEdges_.push(to, e);
            }
        }
        vertexEdges_.clear(from);
        quadrics_[to].add(quadrics_[from]);
        // Only the edges at `to` changed cost. Their other ends' quadrics are fetched ahead, as
        // they lie all over memory.
        for (std::uint32_t e : vertexEdges_[to])
            __builtin_prefetch(&quadrics_[otherEnd(e, to)]);
        for (std::uint32_t e : vertexEdges_[to])
            queue_.put(e, weigh(e, to));
    }

    const std::vector<ModelVertex>& vertices_;
    std::vector<Vec3> positions_; // apart from the rest, which only the result needs
    std::vector<std::uint32_t> faces_;
    std::vector<std::uint8_t> alive_;
    PooledLists vertexFaces_;
    PooledLists vertexEdges_;
    std::vector<Quadric> quadrics_;
    std::vector<std::uint32_t> marks_;
    std::uint32_t mark_ = 0;
    std::vector<std::uint32_t> scratch_, moving_;
    std::vector<Edge> edges_;
    EdgeQueue queue_;
    std::size_t faceCount_ = 0;
};

} // namespace

ModelMesh simplifyMesh(const ModelMesh& mesh, std::size_t targetTriangles,
                       std::vector<std::uint32_t>* kept) {
    if (mesh.triangleCount() <= targetTriangles) {
        if (kept) {
            kept->resize(mesh.vertices.size());
            for (std::size_t v = 0; v < kept->size(); ++v)
                (*kept)[v] = std::uint32_t(v);
        }
        return mesh;
    }
    Simplifier s(mesh);
    s.run(targetTriangles);
    return s.result(kept);
}

} // namespace engine
