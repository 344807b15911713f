/*
 * Decodes WAV bytes into one channel of floats. readWav limits the size and loads the whole file,
 * then parseWav checks the header, finds the format and data chunks wherever they stand, and mixes
 * each frame down. A failure at any stage returns null and leaves the reason in problem.
 */
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

namespace engine {

namespace {

// Compared before the buffer is allocated, so an oversized file costs no memory.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// Assembling single bytes works for any host byte order and any alignment of p.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// Points into the caller's byte vector and is valid only while that is unchanged.
struct Chunk {
    const unsigned char* data;
    std::size_t size;
};

// The chunk with the given id after the 12-byte RIFF header, bounds-checked.
std::optional<Chunk> findChunk(const std::vector<unsigned char>& bytes, const char* id) {
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::size_t size = le32(&bytes[at + 4]);
        // Subtracting cannot wrap, because the loop condition guarantees 8 bytes at this position;
        // adding size to the position could overflow where size_t is 32 bits.
        if (size > bytes.size() - at - 8) return std::nullopt;
        if (std::memcmp(&bytes[at], id, 4) == 0) return Chunk{&bytes[at + 8], size};
        // A 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1); // chunks are padded to even sizes
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<AudioClip> parseWav(const std::vector<unsigned char>& bytes, std::string& problem) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        problem = "not a RIFF WAVE file";
        return nullptr;
    }
    auto format = findChunk(bytes, "fmt ");
    auto data = findChunk(bytes, "data");
    if (!format || format->size < 16 || !data) {
        problem = "the format or data chunk is missing or cut short";
        return nullptr;
    }
    std::uint16_t encoding = le16(format->data), channels = le16(format->data + 2);
    std::uint32_t rate = le32(format->data + 4);
    std::uint16_t bits = le16(format->data + 14);
    // Also guarantees a nonzero channel count for the divisions below, and a rate that fits an
    // int.
    if (encoding != 1 || bits != 16 || channels < 1 || channels > 2 || rate == 0 || rate > 192000) {
        problem = "only 16-bit PCM with one or two channels is read";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = int(rate);
    // Division drops an incomplete last frame: 10 bytes of stereo give 10 / 4 = 2 frames.
    std::size_t frames = data->size / (2u * channels);
    clip->samples.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (std::size_t c = 0; c < channels; ++c)
            sum += float(std::int16_t(le16(data->data + (f * channels + c) * 2))) / 32768.0f;
        // Averaging keeps the mix within -1..1: stereo samples 16384 and -8192 become 0.5 and
        // -0.25, giving 0.125.
        clip->samples[f] = sum / float(channels);
    }
    return clip;
}

std::shared_ptr<AudioClip> readWav(const std::filesystem::path& file, std::string& problem) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        problem = "cannot read the file";
        return nullptr;
    }
    if (size > kMaxFileBytes) {
        problem = "the file is larger than 64 MB";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // Fails if fewer bytes arrive than file_size reported.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        problem = "cannot read the file";
        return nullptr;
    }
    return parseWav(bytes, problem);
}

} // namespace engine
