/*
 * Keeps a world's sounds by name and turns scene text into clip handles and back. The constructor
 * fills the map with the synthesised clips, then offers find to Assets as the "sound" provider.
 * Reading a field goes through its FieldContext, while loadWav and add put further clips in the
 * same map.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/scene/Assets.h"

namespace engine {

namespace {
// A world asked for "sound:NAME" before anyone made its clip registry makes it then.
const bool soundAssets = Assets::registerKind("sound", [](World& w) { w.system<AudioClips>(); });
} // namespace

AudioClips::AudioClips(World& world) {
    for (ClipHandle clip : synth::builtInClips())
        clips_.emplace(clip->name, clip);
    // Scene data names clips as "sound:NAME".
    world.system<Assets>().provide("sound", typeid(AudioClip), [this](std::string_view name) {
        // The lambda captures this, so it is valid only while the registry lives.
        return std::shared_ptr<const void>(find(name));
    });
}

void AudioClips::add(const std::string& name, ClipHandle clip) {
    // An existing name is replaced; holders of the old handle keep the old clip.
    clips_.insert_or_assign(name, std::move(clip));
}

ClipHandle AudioClips::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

ClipHandle AudioClips::loadWav(const std::string& name, const std::filesystem::path& file) {
    std::string problem;
    auto clip = readWav(file, problem);
    if (!clip) {
        log::error("sound '" + name + "' not loaded from " + file.string() + ": " + problem);
        return nullptr;
    }
    // The name must be set here, since the handle below makes the clip const.
    clip->name = name;
    ClipHandle handle = std::move(clip);
    add(name, handle);
    return handle;
}

void FieldCodec<ClipHandle>::read(void* m, const Json& v, FieldContext& ctx) {
    auto& clip = *static_cast<ClipHandle*>(m);
    if (v.is_null()) {
        clip.reset();
        return;
    }
    codec::expect(v.is_string(), "a sound (\"sound:NAME\")", v);
    auto asset = ctx.asset(v.get<std::string>(), typeid(AudioClip));
    if (!asset) throw FieldError("no sound " + v.dump());
    clip = std::static_pointer_cast<const AudioClip>(asset);
}

Json FieldCodec<ClipHandle>::write(const void* m) {
    const auto& clip = *static_cast<const ClipHandle*>(m);
    // Writes the clip's own name, not the key it was registered under.
    return clip ? Json("sound:" + clip->name) : Json(nullptr);
}

} // namespace engine
