// The mixer renders the engine's voices: it keeps its own play position while the engine
// agrees, follows a seek, stops what the engine stops, resamples and glides volume changes.
#include "render/Mixer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::ClipHandle;
using engine::Voice;
using render::Mixer;

constexpr int kRate = 1000; // small numbers keep the expected samples readable

// A clip whose sample k is k / 1000 (a ramp), so a sample tells the position it came from.
ClipHandle ramp(int sampleRate, int samples) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->sampleRate = sampleRate;
    clip->samples.resize(std::size_t(samples)); // no spare capacity: a read past the end shows
    for (int k = 0; k < samples; ++k)
        clip->samples[std::size_t(k)] = float(k) / 1000.0f;
    return clip;
}

std::vector<float> render(Mixer& m, int frames) {
    std::vector<float> out(std::size_t(frames), -9.0f);
    m.render(out.data(), frames);
    return out;
}

TEST(Mixer, KeepsItsOwnPositionWhileTheEngineAgrees) {
    Mixer m(kRate);
    ClipHandle clip = ramp(kRate, 1000);
    m.update({{clip, 0.0, 1, false}});
    render(m, 100);
    // The engine's frame clock is a little behind the device's: no jump back.
    m.update({{clip, 0.09, 1, false}});
    EXPECT_NEAR(render(m, 1)[0], 0.100f, 1e-4f);
    // Far apart is a seek (a paused voice resumed elsewhere): the mixer follows.
    m.update({{clip, 0.5, 1, false}});
    EXPECT_NEAR(render(m, 1)[0], 0.500f, 1e-4f);
}

TEST(Mixer, StopsWhatTheEngineNoLongerListsAndMixesSeveral) {
    Mixer m(kRate);
    ClipHandle a = ramp(kRate, 1000), b = ramp(kRate, 1000);
    m.update({{a, 0.2, 1, false}, {b, 0.3, 0.5f, false}});
    EXPECT_NEAR(render(m, 1)[0], 0.2f + 0.15f, 1e-4f);
    m.update({{b, 0.301, 0.5f, false}});
    EXPECT_EQ(m.voiceCount(), 1u);
    EXPECT_NEAR(render(m, 1)[0], 0.1505f, 1e-4f);
    m.update({});
    EXPECT_EQ(render(m, 3), std::vector<float>(3, 0.0f));
}

TEST(Mixer, TwoShotsOfOneClipStayTwoVoices) {
    Mixer m(kRate);
    ClipHandle shot = ramp(kRate, 1000);
    m.update({{shot, 0.0, 1, false}});
    render(m, 50);
    m.update({{shot, 0.05, 1, false}, {shot, 0.0, 1, false}});
    EXPECT_EQ(m.voiceCount(), 2u);
    EXPECT_NEAR(render(m, 1)[0], 0.050f + 0.0f, 1e-4f);
}

TEST(Mixer, LoopsWrapAndFinishedClipsFallSilent) {
    Mixer m(kRate);
    ClipHandle loop = ramp(kRate, 10), once = ramp(kRate, 10);
    m.update({{loop, 0.008, 1, true}});
    std::vector<float> out = render(m, 4);
    EXPECT_NEAR(out[0], 0.008f, 1e-5f);
    EXPECT_NEAR(out[2], 0.000f, 1e-5f) << "wrapped to the start";
    // The engine's wrapped position agrees with the mixer's across the loop point.
    m.update({{loop, 0.0005, 1, true}});
    EXPECT_NEAR(render(m, 1)[0], 0.002f, 1e-5f);

    m.update({{once, 0.008, 1, false}});
    out = render(m, 4);
    EXPECT_NEAR(out[1], 0.009f, 1e-5f);
    EXPECT_EQ(out[3], 0.0f) << "past its end a clip is silent";
}

TEST(Mixer, ResamplesClipsOfAnotherRate) {
    Mixer m(2 * kRate);
    m.update({{ramp(kRate, 100), 0.01, 1, false}});
    std::vector<float> out = render(m, 3);
    EXPECT_NEAR(out[0], 0.0100f, 1e-5f);
    EXPECT_NEAR(out[1], 0.0105f, 1e-5f) << "half-way between two samples";
    EXPECT_NEAR(out[2], 0.0110f, 1e-5f);
}

TEST(Mixer, VolumeChangesGlideAndTheSumIsClipped) {
    Mixer m(kRate);
    auto loud = std::make_shared<engine::AudioClip>();
    loud->sampleRate = kRate;
    loud->samples.assign(1000, 0.8f);
    m.update({{loud, 0.0, 1, false}, {loud, 0.0, 1, false}});
    EXPECT_EQ(render(m, 1)[0], 1.0f) << "0.8 + 0.8 clipped";
    m.update({{loud, 0.001, 0, false}});
    std::vector<float> out = render(m, 20);
    EXPECT_GT(out[0], 0.5f) << "no step to silence";
    EXPECT_EQ(out[19], 0.0f) << "silent once the glide is over";
}

TEST(Mixer, APositionAtTheVeryEndReadsNoSampleBeyondTheLast) {
    for (int rate : {22050, 44100, 48000})
        for (bool loop : {false, true}) {
            Mixer m(rate);
            ClipHandle clip = ramp(22050, 2205);
            // The clip's length is a float, a hair longer than the 2205 samples last.
            m.update({{clip, 2205.0 / 22050.0, 1, loop}});
            std::vector<float> out = render(m, 4);
            for (float v : out)
                EXPECT_TRUE(v >= 0 && v <= 2.205f) << v;
        }
}

} // namespace
