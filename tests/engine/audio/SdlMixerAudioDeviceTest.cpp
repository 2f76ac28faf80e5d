#include "engine/audio/SdlMixerAudioDevice.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/NullAudioDevice.hpp"

namespace {

using engine::AudioBus;
using engine::AudioClip;
using engine::AudioDevice;
using engine::SdlMixerAudioDevice;
using engine::VoiceHandle;

// Builds a sawtooth that repeats every 100 samples, from -5000 to 4900. The index runs over
// interleaved samples, not frames, so the two sides of a stereo clip differ.
AudioClip Tone(const char* name, double seconds, int channels) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * AudioDevice::kSampleRate) * channels);
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>((i % 100) * 100 - 5000);
    return AudioClip(name, AudioDevice::kSampleRate, channels, std::move(pcm));
}

// SDL's dummy driver: a real output that plays into nothing, as on CI.
class SdlMixerAudioDeviceTest : public testing::Test {
protected:
    // A machine where even the dummy driver fails to open skips these tests rather than failing
    // them.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = std::make_unique<SdlMixerAudioDevice>();
        if (!device->isOpen()) GTEST_SKIP() << "no SDL audio here: " << device->lastError();
    }
    // Members are destroyed in reverse order, which would take the clips away before the device.
    // Resetting it here closes the device while the clips still exist.
    void TearDown() override { device.reset(); }

    std::unique_ptr<SdlMixerAudioDevice> device;
    AudioClip shot = Tone("shot", 0.3, 1);
    AudioClip theme = Tone("theme", 2.0, 2);
};

TEST_F(SdlMixerAudioDeviceTest, OpensOnTheDummyDriver) {
    EXPECT_EQ(device->backendName(), "sdl_mixer");
    EXPECT_EQ(device->driverName(), "dummy");
    EXPECT_TRUE(device->isAudible());
    EXPECT_TRUE(device->lastError().empty());
}

TEST_F(SdlMixerAudioDeviceTest, PlaysEffectsAndMusicWithTheSameBookkeeping) {
    device->Prepare(shot);
    // The braces give gain, looping, bus and start offset in seconds.
    const VoiceHandle effect = device->Play(shot, {0.8f, false, AudioBus::Sfx, 0.0});
    const VoiceHandle music = device->Play(theme, {0.3f, true, AudioBus::Music, 0.5});
    ASSERT_TRUE(effect);
    ASSERT_TRUE(music);
    SDL_Delay(20);
    device->Advance(0.1);
    EXPECT_TRUE(device->IsAlive(effect));
    device->SetPaused(music, true);
    device->SetVolume(effect, 1.15f);
    device->SetMasterVolume(0.5f);
    // The clock now stands at 0.1 + 0.3 = 0.4 s, past the 0.3 s effect but without ending the
    // looping music.
    device->Advance(0.3);
    EXPECT_FALSE(device->IsAlive(effect));
    EXPECT_TRUE(device->IsAlive(music));
    device->SetPaused(music, false);
    // A looping effect started part-way plays its tail, then loops whole.
    const VoiceHandle loop = device->Play(shot, {1.0f, true, AudioBus::Sfx, 0.2});
    SDL_Delay(150);
    // Starting at 0.2 and advancing 0.15 passes the clip's end at 0.3, so the voice is alive only
    // because it loops.
    device->Advance(0.15);
    EXPECT_TRUE(device->IsAlive(loop));
    device->StopAll();
    EXPECT_EQ(device->aliveVoiceCount(), 0);
}

TEST_F(SdlMixerAudioDeviceTest, ReopensWhenTheOutputIsUnpluggedAndCarriesOn) {
    const VoiceHandle music = device->Play(theme, {0.5f, true, AudioBus::Music, 0.0});
    const VoiceHandle loop = device->Play(shot, {1.0f, true, AudioBus::Sfx, 0.0});
    // This is past the end of the 0.3 s effect but within the 2 s theme, so the theme's expected
    // position is simply 0.7.
    device->Advance(0.7);

    // The event is handed straight to the device, so nothing is really unplugged. No Advance
    // follows, so the position must come through the reopening unchanged.
    SDL_Event removed{};
    removed.type = SDL_AUDIODEVICEREMOVED;
    removed.adevice.iscapture = 0;
    device->HandleSdlEvent(removed);

    EXPECT_EQ(device->reopenCount(), 1);
    EXPECT_TRUE(device->isOpen());
    EXPECT_TRUE(device->IsAlive(music));
    EXPECT_TRUE(device->IsAlive(loop));
    EXPECT_NEAR(device->Position(music), 0.7, 1e-9);

    // Microphones coming and going are none of our business.
    SDL_Event capture{};
    capture.type = SDL_AUDIODEVICEREMOVED;
    capture.adevice.iscapture = 1;
    device->HandleSdlEvent(capture);
    EXPECT_EQ(device->reopenCount(), 1);
}

TEST_F(SdlMixerAudioDeviceTest, ForgettingAPlayingClipIsSafe) {
    // Both voices loop, so neither can end by itself and a dead handle must come from Forget. The
    // delays let the audio thread run before and after the clips are dropped.
    const VoiceHandle voice = device->Play(shot, {1.0f, true, AudioBus::Sfx, 0.0});
    device->Play(theme, {1.0f, true, AudioBus::Music, 0.0});
    SDL_Delay(20);
    device->Forget(shot);
    device->Forget(theme);
    EXPECT_FALSE(device->IsAlive(voice));
    SDL_Delay(20);
}

// What reaches the output, through SDL's disk driver: a mono clip is heard on both
// sides at SDL_mixer's volume step for its gain (1.0 is 70 of 128), a stereo one keeps
// its sides, and a stop fades out rather than clicking.
TEST(SdlMixerOutputTest, MixesClipsAsTheyAreAtTheEffectLevel) {
    const std::filesystem::path raw =
        std::filesystem::temp_directory_path() /
        ("gs-mix-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    std::vector<std::int16_t> out;
    {
        // This scope destroys the device before the file is read, so the output is closed and
        // complete by then.
        SdlMixerAudioDevice device;
        if (!device.isOpen()) {
            unsetenv("SDL_DISKAUDIOFILE");
            GTEST_SKIP() << "no disk audio here: " << device.lastError();
        }
        // Constant samples turn each mixed level into one exact value that can be counted in the
        // recording.
        const AudioClip mono("mono", AudioDevice::kSampleRate, 1,
                             std::vector<std::int16_t>(AudioDevice::kSampleRate, 10000));
        std::vector<std::int16_t> sides;
        for (int i = 0; i < AudioDevice::kSampleRate; ++i) sides.insert(sides.end(), {-8000, 4000});
        const AudioClip stereo("stereo", AudioDevice::kSampleRate, 2, std::move(sides));
        const VoiceHandle first = device.Play(mono, {1.0f, false, AudioBus::Sfx, 0.0});
        SDL_Delay(150);
        // The clip lasts a second, so at about 150 ms this stop cuts it in mid-play; the next
        // delay leaves room for the fade before the stereo clip starts.
        device.Stop(first);
        SDL_Delay(150);
        device.Play(stereo, {1.0f, false, AudioBus::Sfx, 0.0});
        SDL_Delay(150);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    {
        std::ifstream in(raw, std::ios::binary);
        ASSERT_TRUE(in) << raw;
        in.seekg(0, std::ios::end);
        out.resize(static_cast<std::size_t>(in.tellg()) / sizeof(std::int16_t));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * 2));
    }
    std::filesystem::remove(raw);
    // Counts the frames whose two interleaved samples both match exactly.
    const auto count = [&](std::int16_t left, std::int16_t right) {
        std::size_t n = 0;
        for (std::size_t i = 0; i + 1 < out.size(); i += 2)
            n += out[i] == left && out[i + 1] == right ? 1 : 0;
        return n;
    };
    // Integer division truncates, as the expected samples require: 700000 / 128 gives 5468. The
    // stereo levels come out as -4375 and 2187.
    const std::int16_t level = 10000 * 70 / 128;
    EXPECT_GT(count(level, level), 2000u) << "the mono clip at its level on both sides";
    EXPECT_GT(count(-8000 * 70 / 128, 4000 * 70 / 128), 2000u) << "the stereo clip keeps its sides";
    // Between the two: the fade of the stop, falling step by step to silence.
    std::size_t fading = 0;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        // Equal, positive sides below full level single out the fading mono clip; the stereo clip
        // has a negative left side and silence is zero.
        if (out[i] > 0 && out[i] < level && out[i] == out[i + 1]) ++fading;
    }
    // At 44100 Hz a 30 ms fade covers 1323 frames, which lies between the two bounds.
    EXPECT_GT(fading, 1000u) << "a stop fades out over about 30 ms";
    EXPECT_LT(fading, 1500u);
}

TEST(SdlMixerWithoutAudioTest, RunsSilentInsteadOfFailing) {
    // No driver has this name, so opening fails and the silent path runs.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlMixerAudioDevice device;
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.isAudible());
    EXPECT_EQ(device.backendName(), "sdl_mixer (silent)");
    EXPECT_FALSE(device.lastError().empty());
    // Everything still answers, with the clock deciding what is playing.
    const AudioClip clip = Tone("shot", 0.3, 1);
    const VoiceHandle voice = device.Play(clip);
    EXPECT_TRUE(device.IsAlive(voice));
    // Half a second outlasts the 0.3 s clip, so the voice ends although nothing was ever output.
    device.Advance(0.5);
    EXPECT_FALSE(device.IsAlive(voice));
    SDL_Event added{};
    added.type = SDL_AUDIODEVICEADDED;
    // The driver name is still invalid here, so a newly added output must leave the device closed;
    // the variable is cleared only afterwards.
    device.HandleSdlEvent(added);
    EXPECT_FALSE(device.isOpen());
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
