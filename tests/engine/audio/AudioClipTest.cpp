/*
 * Checks the built-in synthesized sounds and the reading of WAV data. The sounds are judged by the
 * loudest sample in chosen stretches, which leaves room to tune them. The WAV test builds files in
 * memory so that it can damage them at will, then loads one from disk through the clip registry.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/scene/Assets.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace engine {
namespace {

// The largest absolute sample from from up to but not including to. The caller keeps to within the
// sample count, and an empty range gives 0.
float peak(const AudioClip& c, std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from; i < to; ++i)
        p = std::max(p, std::fabs(c.samples[i]));
    return p;
}

TEST(BuiltInClips, AreRegisteredAudibleAndInRange) {
    testing_support::TestWorld w;
    AudioClips& clips = w->system<AudioClips>();
    for (const char* name : {"shot", "reload", "ambience", "music", "click", "impact", "puff"}) {
        SCOPED_TRACE(name);
        ClipHandle c = clips.find(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, name);
        EXPECT_GT(c->length(), 0.04f);
        EXPECT_GT(peak(*c, 0, c->samples.size()), 0.05f);
        EXPECT_LE(peak(*c, 0, c->samples.size()), 1.0f);
    }
    EXPECT_EQ(clips.find("missing"), nullptr);

    auto asset = w->system<Assets>().find("sound", "reload");
    ASSERT_TRUE(asset.has_value()) << "scene data reads clips as \"sound:NAME\"";
    EXPECT_EQ(asset->type, typeid(AudioClip));
    // Both lookups must lead to the same clip object, not to equal copies.
    EXPECT_EQ(asset->asset, clips.find("reload"));
    EXPECT_FALSE(w->system<Assets>().find("sound", "missing").has_value());
}

TEST(BuiltInClips, ShapesMatchTheirUse) {
    const int rate = synth::kSampleRate;
    AudioClip shot = synth::shot();
    // Compares the last tenth of a second with the first fiftieth: the tail must stay under 5
    // percent of the opening peak.
    EXPECT_LT(peak(shot, shot.samples.size() - rate / 10, shot.samples.size()),
              0.05f * peak(shot, 0, rate / 50))
        << "the shot decays fast";

    AudioClip reload = synth::reload();
    std::size_t second = std::size_t(0.3 * rate);
    // The second click starts at 0.3 seconds, so the quiet stretch is taken from 0.1 to 0.29 and
    // stops a hundredth of a second short of it.
    EXPECT_LT(peak(reload, rate / 10, second - rate / 100), 0.01f) << "quiet between clicks";
    EXPECT_GT(peak(reload, second, second + rate / 100), 0.3f) << "the second click";

    AudioClip ambience = synth::ambience();
    float jump = std::fabs(ambience.samples.front() - ambience.samples.back());
    float typicalStep = std::fabs(ambience.samples[1000] - ambience.samples[1001]);
    // When looping, the last sample is followed by the first, so that jump may not stand out from
    // an ordinary step between neighbours. The small constant keeps the limit above zero if the
    // sampled step happens to be flat.
    EXPECT_LT(jump, 10 * typicalStep + 1e-3f) << "the loop has no seam";
}

TEST(WavFiles, ReadSixteenBitPcmAndRefuseDamagedFiles) {
    // The data size written in the header is a separate argument, so a test can claim more bytes
    // than it supplies.
    auto wav = [](std::uint16_t channels, std::vector<std::int16_t> samples,
                  std::uint32_t claimedData) {
        std::vector<unsigned char> b;
        // WAV numbers are little-endian, so the low byte goes first whatever the machine's own
        // order.
        auto put32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                b.push_back(static_cast<unsigned char>(v >> (8 * i)));
        };
        auto put16 = [&](std::uint16_t v) {
            b.push_back(static_cast<unsigned char>(v));
            b.push_back(static_cast<unsigned char>(v >> 8));
        };
        auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
        tag("RIFF");
        // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and
        // 8 for the data header make 36.
        put32(36 + claimedData);
        tag("WAVE");
        tag("fmt ");
        put32(16);
        // Format 1 is uncompressed PCM.
        put16(1);
        put16(channels);
        put32(8000);
        // Bytes per second: the rate times 2 bytes per sample times the channels.
        put32(8000 * 2 * channels);
        put16(std::uint16_t(2 * channels));
        put16(16);
        tag("data");
        put32(claimedData);
        for (std::int16_t s : samples)
            put16(std::uint16_t(s));
        return b;
    };
    std::string problem;
    auto stereo = parseWav(wav(2, {16384, 0, -32768, -32768}, 8), problem);
    ASSERT_NE(stereo, nullptr) << problem;
    EXPECT_EQ(stereo->sampleRate, 8000);
    ASSERT_EQ(stereo->samples.size(), 2u);
    // Stereo is averaged to mono and divided by 32768: 16384 and 0 give 8192, which is 0.25. The
    // second pair is the lowest value on both sides and gives exactly -1.
    EXPECT_FLOAT_EQ(stereo->samples[0], 0.25f);
    EXPECT_FLOAT_EQ(stereo->samples[1], -1.0f);

    // The header claims 4000 bytes where two samples supply 4.
    EXPECT_EQ(parseWav(wav(1, {1, 2}, 4000), problem), nullptr) << "data larger than the file";
    EXPECT_EQ(parseWav(wav(3, {1, 2, 3}, 6), problem), nullptr) << "three channels";
    EXPECT_EQ(parseWav({'R', 'I', 'F', 'F'}, problem), nullptr);

    testing_support::TestWorld w;
    std::filesystem::path file = w.dataDir() / "beep.wav";
    auto bytes = wav(1, {100, 200, 300}, 6);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    AudioClips& clips = w->system<AudioClips>();
    ASSERT_NE(clips.loadWav("beep", file), nullptr);
    EXPECT_EQ(clips.find("beep")->samples.size(), 3u);
    EXPECT_EQ(clips.loadWav("gone", w.dataDir() / "missing.wav"), nullptr);
    // A load that fails must not leave an entry under its name.
    EXPECT_EQ(clips.find("gone"), nullptr);
}

} // namespace
} // namespace engine
