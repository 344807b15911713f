/*
 * Turns a model's distance field into a chain of ever coarser triangle meshes, and keeps the
 * results in memory and on disk under the description's hash. A request holds the cache's mutex
 * throughout: it looks in memory, then tries the file, then meshes what is left on several
 * threads. The worker threads fill only their own result slots; the calling thread alone touches
 * the map and the disk. Files hold raw memory images, so reading checks header, counts, indices
 * and length before accepting one.
 */
#include "engine/graphics/ModelMesher.h"

#include "engine/core/Log.h"
#include "engine/graphics/MeshSimplifier.h"
#include "engine/graphics/ModelSurface.h"
#include "engine/graphics/SurfaceMesher.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace engine {

namespace {

// Together with the description's hash these bytes decide whether a file is accepted, so a change
// of layout needs new bytes here, or files already on disk would be parsed wrongly.
constexpr char kMagic[8] = {'H', 'U', 'N', 'T', 'M', 'S', 'H', '1'};
// Tested before any vector is resized, since a damaged 32-bit count could otherwise ask for
// billions of elements.
constexpr std::uint32_t kMaxCount = 1u << 24; // beyond any model: a damaged count
// Vertices are written as they lie in memory; the file's layout is this one.
static_assert(sizeof(ModelVertex) == 36 && offsetof(ModelVertex, bones) == 28);

// Copies the object's own bytes, so T must be trivially copyable, and the file keeps the byte
// order of the machine that wrote it.
template <class T>
void put(std::ostream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof(T));
}
template <class T>
bool take(std::istream& in, T& value) {
    return bool(in.read(reinterpret_cast<char*>(&value), sizeof(T)));
}

// The cores this process may run on (a process pinned to two cores gets two threads).
std::size_t usableCores() {
    cpu_set_t set;
    // The call fails when the kernel's CPU mask is larger than `set`; the fallback below may
    // report 0 for unknown, hence its floor of one.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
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
    // Must come before the coarser levels are cut: they start from this mesh, and `kept` describes
    // its vertices only.
    contour.finish(mesh, &kept);
    out.lods.push_back(mesh);
    for (std::size_t lod = 1; lod < std::size(kLodTriangles); ++lod) {
        // Each level is cut from the one before it, 5000 to 1200 to 300 to 80, not from the
        // contour again.
        mesh = simplifyMesh(mesh, kLodTriangles[lod]);
        out.lods.push_back(mesh);
    }
    return out;
}

std::filesystem::path defaultModelCacheDir() {
    // An empty variable counts as unset; joined as it is, it would give a path relative to the
    // working directory.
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
    // Padded to 16 hex digits: hash 0x2a becomes 000000000000002a.mesh, 21 characters and the
    // terminator.
    std::snprintf(name, sizeof name, "%016llx.mesh", static_cast<unsigned long long>(hash));
    return directory_ / name;
}

std::shared_ptr<const MeshedModel> ModelMeshCache::get(const ModelDescription& description) {
    return getAll({&description}).front();
}

std::vector<std::shared_ptr<const MeshedModel>>
ModelMeshCache::getAll(const std::vector<const ModelDescription*>& descriptions) {
    // Held while meshing too, so a second caller wanting the same model waits and then finds it in
    // memory.
    std::lock_guard lock(mutex_);
    std::vector<const ModelDescription*> missing;
    for (const ModelDescription* d : descriptions) {
        if (loaded_.count(d->hash)) continue;
        auto model = std::make_shared<MeshedModel>();
        // A failed read may leave the model half filled; it is then dropped. Descriptions with
        // equal hashes enter `missing` once, so none is meshed twice.
        if (read(fileFor(d->hash), d->hash, *model))
            loaded_.emplace(d->hash, std::move(model));
        else if (std::find_if(missing.begin(), missing.end(),
                              [&](auto* m) { return m->hash == d->hash; }) == missing.end())
            missing.push_back(d);
    }
    // Largest first, so that the cores finish together.
    std::vector<float> work(missing.size());
    for (std::size_t i = 0; i < missing.size(); ++i) {
        ModelSurface surface(*missing[i]);
        Vec3 cells = surface.bounds().size() / cellSizeFor(*missing[i], surface);
        // Half the bounding box's surface, in cells, stands for the cost: 10 by 20 by 30 cells
        // give 200 + 600 + 300 = 1100.
        work[i] = cells.x * cells.y + cells.y * cells.z + cells.z * cells.x;
    }
    // Indices are sorted instead of `missing` itself, so that `missing`, `work` and `meshed` keep
    // matching positions.
    std::vector<std::size_t> order(missing.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](auto a, auto b) { return work[a] > work[b]; });
    std::vector<MeshedModel> meshed(missing.size());
    std::atomic<std::size_t> next{0};
    // The atomic counter hands out each position once, and `meshed` already has its full size, so
    // the threads write to separate elements without a lock.
    auto worker = [&] {
        for (std::size_t i = next++; i < missing.size(); i = next++)
            meshed[order[i]] = meshModel(*missing[order[i]]);
    };
    // The calling thread is one of these: three models on eight cores start two more. With nothing
    // missing none starts, and the direct call returns at once.
    std::size_t threads = std::min(usableCores(), missing.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    for (std::size_t i = 0; i < missing.size(); ++i) {
        std::filesystem::path file = fileFor(missing[i]->hash);
        // The write stands first in the condition, so later files are still attempted after the
        // warning has been given.
        if (!write(file, missing[i]->hash, meshed[i]) && !warned_) {
            warned_ = true;
            log::warning("model meshes are not cached: cannot write " + file.string());
        }
        // Moves the mesh out, so it has to follow the write.
        loaded_.emplace(missing[i]->hash, std::make_shared<MeshedModel>(std::move(meshed[i])));
    }
    std::vector<std::shared_ptr<const MeshedModel>> out;
    for (const ModelDescription* d : descriptions)
        out.push_back(loaded_.at(d->hash));
    return out;
}

bool ModelMeshCache::read(const std::filesystem::path& file, std::uint64_t hash, MeshedModel& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char magic[8];
    std::uint64_t stored = 0;
    std::uint32_t lods = 0;
    // The hash is stored inside as well, so a file under the wrong name is refused. On any false
    // return `out` may be partly filled.
    if (!in.read(magic, 8) || std::memcmp(magic, kMagic, 8) != 0 || !take(in, stored) ||
        stored != hash || !take(in, out.boundsMin) || !take(in, out.boundsMax) || !take(in, lods) ||
        lods == 0 || lods > 8)
        return false;
    out.lods.assign(lods, {});
    for (ModelMesh& mesh : out.lods) {
        std::uint32_t vertices = 0, indices = 0;
        if (!take(in, vertices) || !take(in, indices) || vertices > kMaxCount ||
            indices > kMaxCount || indices % 3 != 0)
            return false;
        mesh.vertices.resize(vertices);
        mesh.indices.resize(indices);
        if (!in.read(reinterpret_cast<char*>(mesh.vertices.data()),
                     std::streamsize(vertices * sizeof(ModelVertex))) ||
            !in.read(reinterpret_cast<char*>(mesh.indices.data()),
                     std::streamsize(indices * sizeof(std::uint32_t))))
            return false;
        // An index past the vertices would make users of the mesh read outside the array.
        for (std::uint32_t i : mesh.indices)
            if (i >= vertices) return false;
        for (const ModelVertex& v : mesh.vertices)
            for (std::uint8_t bone : v.bones)
                if (bone >= kMaxBones) return false;
    }
    // Bytes left over after the last level mean the file is not what the counts claim, so it is
    // refused.
    return in.peek() == std::char_traits<char>::eof();
}

bool ModelMeshCache::write(const std::filesystem::path& file, std::uint64_t hash,
                           const MeshedModel& model) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written aside and renamed over, so that a reader never sees half a file.
    std::filesystem::path temp = file;
    // The process id keeps two running processes from writing into the same temporary file.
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
        // Flushing brings out errors still hidden by buffering, such as a full disk, before the
        // file can take the final name.
        if (!out.flush()) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The block above has closed the stream by now. Both names share a directory, so the rename
    // stays within one file system and replaces an older file in one step.
    std::filesystem::rename(temp, file, ec);
    if (!ec) return true;
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
}

} // namespace engine
