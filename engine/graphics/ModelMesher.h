#pragma once
// A model description meshed into its levels of detail, and the disk cache that keeps them by
// the hash of the description, so that a second start reads the meshes instead of meshing.
#include "engine/graphics/ModelDescription.h"
#include "engine/graphics/ModelMesh.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Triangles of each level of detail, finest first.
inline constexpr std::size_t kLodTriangles[] = {5000, 1200, 300, 80};

MeshedModel meshModel(const ModelDescription& description);

// $XDG_CACHE_HOME/hunt/models, else ~/.cache/hunt/models, else one under the temp directory.
std::filesystem::path defaultModelCacheDir();

class ModelMeshCache {
public:
    explicit ModelMeshCache(std::filesystem::path directory = defaultModelCacheDir());

    // From memory, else from the disk, else meshed now and written for the next start. A file
    // that cannot be read back is meshed again and replaced; one that cannot be written is
    // logged once and the game goes on with the mesh in memory.
    std::shared_ptr<const MeshedModel> get(const ModelDescription& description);
    // The same for a scene's models at once: those to be meshed are meshed side by side, one
    // thread per core. The result is in the order of `descriptions`.
    std::vector<std::shared_ptr<const MeshedModel>>
    getAll(const std::vector<const ModelDescription*>& descriptions);
    std::filesystem::path fileFor(std::uint64_t hash) const;

    // Reads one cache file of `description`'s meshes. Refused, with the reason in `problem`: a
    // file that is not a regular one, damaged, of another version or model, or whose counts,
    // values or bounds do not fit the file and the model (it is meshed again, with a warning).
    enum class Reading { Absent, Read, Refused };
    static Reading read(const std::filesystem::path& file, const ModelDescription& description,
                        MeshedModel& out, std::string* problem = nullptr);
    static bool write(const std::filesystem::path& file, std::uint64_t hash,
                      const MeshedModel& model);

private:
    std::filesystem::path directory_;
    std::mutex mutex_;
    std::map<std::uint64_t, std::shared_ptr<const MeshedModel>> loaded_;
    bool warned_ = false;
};

} // namespace engine
