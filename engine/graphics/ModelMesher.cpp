/*
 * Turns model descriptions into level-of-detail meshes and keeps the results in memory and on
 * disk, keyed by the description's hash. A request is answered from the map of loaded meshes, then
 * from the cache file; what neither holds is meshed on several threads, written out and added to
 * the map. Reading and writing share one binary layout (magic, hash, bounds, level count, then two
 * counts, vertices and indices per level), so both must change together. One mutex is held for a
 * whole request, while the threads it starts write only to their own slots of a local vector.
 */
#include "engine/graphics/ModelMesher.h"

#include "engine/core/Log.h"
#include "engine/graphics/MeshSimplifier.h"
#include "engine/graphics/ModelSurface.h"
#include "engine/graphics/SurfaceMesher.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Must change with the file's layout: the stored hash covers only the description, so it cannot
// tell one layout from another.
constexpr char kMagic[8] = {'H', 'U', 'N', 'T', 'M', 'S', 'H', '1'};
// Vertices are written as they lie in memory; the file's layout is this one.
static_assert(sizeof(ModelVertex) == 36 && offsetof(ModelVertex, bones) == 28);

// Writes the value's raw bytes in the machine's own byte order, so T must be plain data without
// pointers.
template <class T>
void put(std::ostream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof(T));
}
// The largest cache file read: the finest mesh of any model is far below it.
constexpr std::size_t kMostCacheBytes = std::size_t(64) << 20;

// Needed beside the range checks in read: a comparison with NaN is false, so NaN would pass as
// being within the limits.
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

enum class CacheBytes { Absent, NotRegular, TooLarge, Unreadable, Read };

// The whole file, opened without waiting (a FIFO under a cache file's name is refused).
CacheBytes readCacheBytes(const std::filesystem::path& file, std::string& bytes) {
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer. The type and size are
    // then taken from the open descriptor, so they belong to the very file that is read.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? CacheBytes::Absent : CacheBytes::Unreadable;
    struct stat info = {};
    CacheBytes result = CacheBytes::Read;
    if (fstat(fd, &info) != 0)
        result = CacheBytes::Unreadable;
    else if (!S_ISREG(info.st_mode))
        result = CacheBytes::NotRegular;
    else if (std::size_t(info.st_size) > kMostCacheBytes)
        result = CacheBytes::TooLarge;
    if (result == CacheBytes::Read) {
        bytes.resize(std::size_t(info.st_size));
        std::size_t got = 0;
        // One read may return less than was asked, so it repeats until the size is reached. An
        // interrupted call is retried; an error or an early end stops the loop. A file of 100
        // bytes that ends after 60 leaves got at 60 and counts as unreadable.
        while (got < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += std::size_t(n);
        }
        if (got != bytes.size()) result = CacheBytes::Unreadable;
    }
    ::close(fd);
    return result;
}

// Takes values from the front of a file's bytes; false once they run out.
class ByteReader {
public:
    explicit ByteReader(const std::string& bytes) : bytes_(bytes) {}
    template <class T>
    bool take(T& value) {
        // On failure neither the value nor the position changes.
        if (left() < sizeof(T)) return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    // `count` values, which the caller has checked are there.
    template <class T>
    void takeArray(T* values, std::size_t count) {
        std::memcpy(values, bytes_.data() + at_, count * sizeof(T));
        at_ += count * sizeof(T);
    }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    // Only a reference, so the string must outlive the reader.
    const std::string& bytes_;
    std::size_t at_ = 0;
};

// The cores this process may run on (a process pinned to two cores gets two threads).
std::size_t usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may return 0 when the count is unknown; the result is still at least 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

MeshedModel meshModel(const ModelDescription& description) {
    ModelSurface surface(description);
    MeshedModel out;
    out.boundsMin = surface.bounds().min;
    out.boundsMax = surface.bounds().max;
    // Only the vertices the finest level keeps are finished: most of the contour's are not.
    SurfaceContour contour(surface, cellSizeFor(description, surface));
    std::vector<std::uint32_t> kept;
    ModelMesh mesh = simplifyMesh(contour.mesh(), kLodTriangles[0], &kept);
    // Finishing comes before the first push_back and before the coarser levels, which are
    // simplified from this mesh and so start from finished vertices.
    contour.finish(mesh, &kept);
    out.lods.push_back(mesh);
    for (std::size_t lod = 1; lod < std::size(kLodTriangles); ++lod) {
        // Each level is cut from the one before it: the 300-triangle target starts from the 1200
        // one, not from the contour.
        mesh = simplifyMesh(mesh, kLodTriangles[lod]);
        out.lods.push_back(mesh);
    }
    return out;
}

std::filesystem::path defaultModelCacheDir() {
    // An empty variable counts as unset; otherwise the path would become relative to the working
    // directory.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        return std::filesystem::path(cache) / "hunt" / "models";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "hunt" / "models";
    return std::filesystem::temp_directory_path() / "hunt-cache" / "models";
}

ModelMeshCache::ModelMeshCache(std::filesystem::path directory)
    : directory_(std::move(directory)) {}

std::filesystem::path ModelMeshCache::fileFor(std::uint64_t hash) const {
    char name[32];
    // Sixteen hex digits, padded with zeros: hash 255 gives 00000000000000ff.mesh. That is 21
    // characters and the terminator, within the 32.
    std::snprintf(name, sizeof name, "%016llx.mesh", static_cast<unsigned long long>(hash));
    return directory_ / name;
}

std::shared_ptr<const MeshedModel> ModelMeshCache::get(const ModelDescription& description) {
    return getAll({&description}).front();
}

std::vector<std::shared_ptr<const MeshedModel>>
ModelMeshCache::getAll(const std::vector<const ModelDescription*>& descriptions) {
    // Held while meshing too, so a second caller wanting the same model waits and then finds it in
    // the map instead of meshing it again.
    std::lock_guard lock(mutex_);
    std::vector<const ModelDescription*> missing;
    for (const ModelDescription* d : descriptions) {
        if (loaded_.count(d->hash)) continue;
        auto model = std::make_shared<MeshedModel>();
        std::string problem;
        const std::filesystem::path file = fileFor(d->hash);
        Reading reading = read(file, *d, *model, &problem);
        if (reading == Reading::Read) {
            loaded_.emplace(d->hash, std::move(model));
            continue;
        }
        // An absent file is the ordinary first start and passes without a warning.
        if (reading == Reading::Refused)
            log::warning(file.string() + ": " + problem + "; meshing the model again");
        // Descriptions with equal hashes are meshed once, and share the result at the end.
        if (std::find_if(missing.begin(), missing.end(),
                         [&](auto* m) { return m->hash == d->hash; }) == missing.end())
            missing.push_back(d);
    }
    // Largest first, so that the cores finish together.
    std::vector<float> work(missing.size());
    for (std::size_t i = 0; i < missing.size(); ++i) {
        ModelSurface surface(*missing[i]);
        Vec3 cells = surface.bounds().size() / cellSizeFor(*missing[i], surface);
        // Estimates the work by the cells on three faces of the bounding box, since the surface
        // grows with area, not volume. A box of 10 by 20 by 5 cells gives 200 + 100 + 50 = 350.
        work[i] = cells.x * cells.y + cells.y * cells.z + cells.z * cells.x;
    }
    std::vector<std::size_t> order(missing.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indices rather than the models, so missing, work and meshed keep matching positions.
    std::sort(order.begin(), order.end(), [&](auto a, auto b) { return work[a] > work[b]; });
    std::vector<MeshedModel> meshed(missing.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic counter hands out each position once, so no two threads write the same slot
        // and no lock is needed. A thread ends at the first number past the end.
        for (std::size_t i = next++; i < missing.size(); i = next++)
            meshed[order[i]] = meshModel(*missing[order[i]]);
    };
    std::size_t threads = std::min(usableCores(), missing.size());
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works as well: two cores and five models make one
    // extra thread. With nothing missing none is started, and worker returns at once.
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    for (std::size_t i = 0; i < missing.size(); ++i) {
        std::filesystem::path file = fileFor(missing[i]->hash);
        if (!write(file, missing[i]->hash, meshed[i]) && !warned_) {
            warned_ = true;
            log::warning("model meshes are not cached: cannot write " + file.string());
        }
        // Comes after write, since the mesh is moved out of its slot here.
        loaded_.emplace(missing[i]->hash, std::make_shared<MeshedModel>(std::move(meshed[i])));
    }
    std::vector<std::shared_ptr<const MeshedModel>> out;
    for (const ModelDescription* d : descriptions)
        out.push_back(loaded_.at(d->hash));
    return out;
}

// On a refusal `out` may be partly filled, so use it only when the result is Read.
ModelMeshCache::Reading ModelMeshCache::read(const std::filesystem::path& file,
                                             const ModelDescription& description, MeshedModel& out,
                                             std::string* problem) {
    auto refuse = [&](std::string why) {
        if (problem) *problem = std::move(why);
        return Reading::Refused;
    };
    std::string bytes;
    switch (readCacheBytes(file, bytes)) {
    case CacheBytes::Absent:
        return Reading::Absent;
    case CacheBytes::NotRegular:
        return refuse("not a regular file");
    case CacheBytes::TooLarge:
        return refuse("larger than any model's meshes");
    case CacheBytes::Unreadable:
        return refuse("cannot be read");
    case CacheBytes::Read:
        break;
    }
    ByteReader in(bytes);
    char magic[8];
    std::uint64_t stored = 0;
    std::uint32_t lods = 0;
    if (!in.take(magic) || std::memcmp(magic, kMagic, 8) != 0 || !in.take(stored))
        return refuse("not a mesh file of this version");
    // Catches a file that was copied or renamed to another model's name.
    if (stored != description.hash) return refuse("the meshes of another model");
    if (!in.take(out.boundsMin) || !in.take(out.boundsMax) || !in.take(lods) || lods == 0 ||
        lods > 8)
        return refuse("a damaged header");
    // The bounds are the model's own; the vertices lie on its surface, which the blend swells a
    // little past them.
    const Bounds expected = ModelSurface(description).bounds();
    // For a model with a 2 m diagonal, the stored bounds may differ by 2.1 mm on each axis.
    const float slack = 1e-3f * glm::length(expected.size()) + 1e-4f;
    if (!finite(out.boundsMin) || !finite(out.boundsMax) ||
        glm::any(glm::greaterThan(glm::abs(out.boundsMin - expected.min), Vec3(slack))) ||
        glm::any(glm::greaterThan(glm::abs(out.boundsMax - expected.max), Vec3(slack))))
        return refuse("bounds that are not the model's");
    // Half the model's size on each side, plus a cell and a centimetre. A model 2 m long with
    // cellSize 0 allows vertices 1.01 m past its ends.
    const Vec3 pad = 0.5f * expected.size() + Vec3(description.cellSize + 0.01f);
    out.lods.assign(lods, {});
    for (ModelMesh& mesh : out.lods) {
        std::uint32_t vertices = 0, indices = 0;
        if (!in.take(vertices) || !in.take(indices) || indices % 3 != 0 || indices == 0 ||
            vertices == 0)
            return refuse("a damaged or empty mesh");
        // Counted against what is left of the file before anything is allocated.
        if (std::uint64_t(vertices) * sizeof(ModelVertex) + std::uint64_t(indices) * 4 > in.left())
            return refuse("counts beyond the file's size");
        // The size check multiplied in 64 bits, so a huge count could not wrap: 119304648 vertices
        // of 36 bytes would come to just 32 in 32 bits.
        mesh.vertices.resize(vertices);
        mesh.indices.resize(indices);
        in.takeArray(mesh.vertices.data(), vertices);
        in.takeArray(mesh.indices.data(), indices);
        for (std::uint32_t i : mesh.indices)
            if (i >= vertices) return refuse("an index past its vertices");
        for (const ModelVertex& v : mesh.vertices) {
            for (std::uint8_t bone : v.bones)
                if (bone >= kMaxBones) return refuse("a bone the skeleton cannot have");
            if (!finite(v.position) || !finite(v.normal) ||
                glm::any(glm::lessThan(v.position, out.boundsMin - pad)) ||
                glm::any(glm::greaterThan(v.position, out.boundsMax + pad)))
                return refuse("a vertex that is not a finite point of the model");
        }
    }
    if (in.left() != 0) return refuse("bytes after the last mesh");
    return Reading::Read;
}

bool ModelMeshCache::write(const std::filesystem::path& file, std::uint64_t hash,
                           const MeshedModel& model) {
    std::error_code ec;
    // The error is not tested here: without the directory, opening the file below fails and
    // returns false.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written aside and renamed over, so that a reader never sees half a file.
    std::filesystem::path temp = file;
    // The process id keeps two running games from writing the same temporary file. It lies in the
    // target's directory, so the rename stays within one file system.
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(kMagic, 8);
        put(out, hash);
        put(out, model.boundsMin);
        put(out, model.boundsMax);
        put(out, std::uint32_t(model.lods.size()));
        for (const ModelMesh& mesh : model.lods) {
            put(out, std::uint32_t(mesh.vertices.size()));
            put(out, std::uint32_t(mesh.indices.size()));
            out.write(reinterpret_cast<const char*>(mesh.vertices.data()),
                      std::streamsize(mesh.vertices.size() * sizeof(ModelVertex)));
            out.write(reinterpret_cast<const char*>(mesh.indices.data()),
                      std::streamsize(mesh.indices.size() * sizeof(std::uint32_t)));
        }
        // A stream stays failed after an error, so this one test also covers the writes above,
        // such as when the disk fills up.
        if (!out.flush()) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // Replaces a file already there, which is how a refused one gives way to the new meshes. The
    // stream was closed at the end of the block above.
    std::filesystem::rename(temp, file, ec);
    if (!ec) return true;
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
}

} // namespace engine
