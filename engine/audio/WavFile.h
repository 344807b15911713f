#pragma once
// Reads 16-bit PCM WAV files into mono clips. Every size in the file is checked against the
// bytes actually there, so a short or damaged file is refused rather than read past its end.
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Null with `problem` set when the bytes are not a 16-bit PCM WAV of one or two channels.
std::shared_ptr<AudioClip> parseWav(const std::vector<unsigned char>& bytes, std::string& problem);
std::shared_ptr<AudioClip> readWav(const std::filesystem::path& file, std::string& problem);

} // namespace engine
