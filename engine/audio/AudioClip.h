#pragma once
// Mono sound clips, generated in code or read from WAV files, and the per-world registry that
// scene data reads them from ("sound:shot").
#include "engine/core/FieldType.h"
#include "engine/core/World.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples; // mono, -1..1
    float length() const { return sampleRate > 0 ? float(samples.size()) / sampleRate : 0; }
};

using ClipHandle = std::shared_ptr<const AudioClip>;

// The built-in set ("shot", "reload", "ambience", "music", "click") is there from the start.
// It serves the asset kind "sound" of the world's Assets; a world asked for a sound before it
// was made makes it then.
class AudioClips : public WorldSystem {
public:
    explicit AudioClips(World& world);

    void add(const std::string& name, ClipHandle clip);
    ClipHandle find(std::string_view name) const;
    // Reads a 16-bit PCM WAV file (mono or stereo, mixed down) and registers it under `name`;
    // null, with the reason logged, when the file is missing or not such a file.
    ClipHandle loadWav(const std::string& name, const std::filesystem::path& file);

private:
    std::map<std::string, ClipHandle, std::less<>> clips_;
};

// "sound:NAME" in scene data; the loader's FieldContext resolves it.
template <>
struct FieldCodec<ClipHandle> {
    static std::string name() { return "sound"; }
    static void read(void* m, const Json& v, FieldContext& ctx);
    static Json write(const void* m);
    static constexpr auto remap = nullptr;
};

} // namespace engine
