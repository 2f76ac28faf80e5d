/*
 * Drives a SpyAudioDevice by hand to pin down the voice rules of AudioDevice: how long voices
 * live, which slot they take, how gains combine and what a stale handle may do. Time moves on when
 * a test calls Advance, so positions and endings can be checked exactly. The spy's slots show what
 * reached the back end, such as gain, natural ends and cuts, while queries by handle show the
 * device's own view. The braces passed to Play hold volume, loop, bus and start second, in that
 * order.
 */
#include "engine/audio/AudioDevice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SpyAudioDevice.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/NullAudioDevice.hpp"

namespace {

using engine::AudioBus;
using engine::AudioClip;
using engine::AudioDevice;
using engine::NullAudioDevice;
using engine::VoiceHandle;
using engine::test::SpyAudioDevice;

// The rate can be overridden to build a clip that the device must refuse.
AudioClip Silence(const char* name, double seconds, int rate = AudioDevice::kSampleRate) {
    return AudioClip(name, rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate), 0));
}

// The low byte of a handle holds its slot plus one, so 1 means slot 0, the music slot, and an
// empty handle gives -1. Check that a voice was granted before using the result as an index.
int SlotOf(VoiceHandle voice) { return static_cast<int>(voice.value & 0xFF) - 1; }

class AudioDeviceTest : public testing::Test {
protected:
    SpyAudioDevice device;
    AudioClip shot = Silence("shot", 0.5);
    AudioClip theme = Silence("theme", 4.0);
    AudioClip otherTheme = Silence("otherTheme", 4.0);
};

TEST_F(AudioDeviceTest, RecordsEveryPlayRequest) {
    // Moves the clock first, so that the time in the record is seen to be the device's 1.25 s and
    // not a default zero.
    device.Advance(1.25);
    device.Play(shot, {0.6f, false, AudioBus::Sfx, 0.0});
    device.Play(theme, {0.3f, true, AudioBus::Music, 1.5});
    device.Play(shot, {1.15f, false, AudioBus::Sfx, 0.0});
    ASSERT_EQ(device.records().size(), 3u);
    const engine::AudioPlayRecord& first = device.records()[0];
    EXPECT_EQ(first.clipName, "shot");
    EXPECT_FLOAT_EQ(first.volume, 0.6f);
    EXPECT_FALSE(first.loop);
    EXPECT_EQ(first.bus, AudioBus::Sfx);
    EXPECT_DOUBLE_EQ(first.time, 1.25);
    EXPECT_TRUE(device.records()[1].loop);
    EXPECT_DOUBLE_EQ(device.records()[1].startSeconds, 1.5);
    EXPECT_EQ(device.CountPlays("shot"), 2);
    EXPECT_EQ(device.CountPlays("nothing"), 0);
    EXPECT_FLOAT_EQ(device.LastPlay("shot")->volume, 1.15f);
    EXPECT_EQ(device.LastPlay()->clipName, "shot");
    device.ClearRecords();
    EXPECT_EQ(device.LastPlay(), nullptr);
}

TEST_F(AudioDeviceTest, OneShotLivesForItsLengthOnTheClock) {
    const VoiceHandle voice = device.Play(shot);
    ASSERT_TRUE(voice);
    device.Advance(0.3);
    EXPECT_TRUE(device.IsAlive(voice));
    EXPECT_NEAR(device.Position(voice), 0.3, 1e-9);
    // 0.3 + 0.25 = 0.55 s, just past the clip's 0.5 s.
    device.Advance(0.25);
    EXPECT_FALSE(device.IsAlive(voice));
    EXPECT_EQ(device.Position(voice), 0.0);
    // A voice that runs out counts under ends; one that is stopped counts under cuts, as the loop
    // test below checks.
    EXPECT_EQ(device.slots[SlotOf(voice)].ends, 1);
    EXPECT_EQ(device.aliveVoiceCount(), 0);
}

TEST_F(AudioDeviceTest, PausedVoicesHoldTheirPlaceAndNeverRunOut) {
    const VoiceHandle voice = device.Play(shot);
    device.Advance(0.2);
    device.SetPaused(voice, true);
    // Ten seconds is twenty times the clip's length, so a paused voice that still aged would be
    // gone.
    device.Advance(10.0);
    EXPECT_TRUE(device.IsAlive(voice));
    EXPECT_TRUE(device.IsPaused(voice));
    EXPECT_NEAR(device.Position(voice), 0.2, 1e-9);
    device.SetPaused(voice, false);
    device.Advance(0.2);
    EXPECT_NEAR(device.Position(voice), 0.4, 1e-9);
    // Unpaused time adds up to 0.2 + 0.2 + 0.2 = 0.6 s, which is now past the end.
    device.Advance(0.2);
    EXPECT_FALSE(device.IsAlive(voice));
}

TEST_F(AudioDeviceTest, LoopsRunUntilStoppedWrappingTheirPosition) {
    const VoiceHandle voice = device.Play(theme, {1.0f, true, AudioBus::Music, 3.0});
    device.Advance(2.5);
    EXPECT_TRUE(device.IsAlive(voice));
    // Started at 3.0 and advanced by 2.5 gives 5.5, which wraps at the 4 s length to 1.5.
    EXPECT_NEAR(device.Position(voice), 1.5, 1e-9);
    device.Stop(voice);
    EXPECT_FALSE(device.IsAlive(voice));
    EXPECT_EQ(device.slots[0].cuts, 1);
}

TEST_F(AudioDeviceTest, MusicBusHasOneVoice) {
    const VoiceHandle first = device.Play(theme, {1.0f, true, AudioBus::Music, 0.0});
    const VoiceHandle second = device.Play(otherTheme, {1.0f, true, AudioBus::Music, 0.0});
    EXPECT_FALSE(device.IsAlive(first));
    EXPECT_TRUE(device.IsAlive(second));
    // Slot 0 belongs to the music bus, so the second theme takes over the first one's slot.
    EXPECT_EQ(SlotOf(second), 0);
    // Effects never take the music slot.
    for (int i = 0; i < AudioDevice::kEffectVoices + 5; ++i) EXPECT_NE(SlotOf(device.Play(shot)), 0);
    EXPECT_TRUE(device.IsAlive(second));
}

TEST_F(AudioDeviceTest, FullEffectSlotsCutTheOldestOneShotBeforeAnyLoop) {
    // The loop is the oldest voice of all, so its survival shows that age alone does not pick the
    // victim.
    const VoiceHandle loop = device.Play(shot, {1.0f, true, AudioBus::Sfx, 0.0});
    std::vector<VoiceHandle> shots;
    for (int i = 1; i < AudioDevice::kEffectVoices; ++i) {
        // The small step gives each shot its own start time, which makes the first one clearly the
        // oldest, yet is too short for any of them to run out.
        device.Advance(0.001);
        shots.push_back(device.Play(shot));
    }
    EXPECT_EQ(device.aliveVoiceCount(), AudioDevice::kEffectVoices);
    // The loop and the shots fill every effect slot, so this play has to cut something.
    const VoiceHandle newcomer = device.Play(shot);
    EXPECT_TRUE(device.IsAlive(newcomer));
    EXPECT_TRUE(device.IsAlive(loop));
    EXPECT_FALSE(device.IsAlive(shots.front()));
    EXPECT_TRUE(device.IsAlive(shots[1]));
}

TEST_F(AudioDeviceTest, StaleHandlesDoNothingToTheVoiceThatReusedTheirSlot) {
    // Fill every slot once so the next play has to reuse one.
    std::vector<VoiceHandle> old;
    old.reserve(AudioDevice::kEffectVoices);
    for (int i = 0; i < AudioDevice::kEffectVoices; ++i) old.push_back(device.Play(shot));
    // Outlasts the 0.5 s shots, so every handle in the list is now stale.
    device.Advance(1.0);
    const VoiceHandle fresh = device.Play(shot);
    const int reused = SlotOf(fresh);
    // Picks the old handle that names the same slot as the fresh voice. It must be told apart by
    // the rest of its value, not by the slot.
    const VoiceHandle stale =
        *std::find_if(old.begin(), old.end(), [&](VoiceHandle v) { return SlotOf(v) == reused; });
    device.Stop(stale);
    device.SetVolume(stale, 0.0f);
    device.SetPaused(stale, true);
    EXPECT_TRUE(device.IsAlive(fresh));
    EXPECT_FALSE(device.IsPaused(fresh));
    EXPECT_FLOAT_EQ(device.Volume(fresh), 1.0f);
    EXPECT_FALSE(device.IsAlive(stale));
    EXPECT_FALSE(device.IsAlive(VoiceHandle{}));
}

TEST_F(AudioDeviceTest, GainCombinesVoiceBusMasterAndMute) {
    const VoiceHandle sfx = device.Play(shot, {0.5f, true, AudioBus::Sfx, 0.0});
    const VoiceHandle music = device.Play(theme, {0.8f, true, AudioBus::Music, 0.0});
    const int s = SlotOf(sfx);
    // The expected gain is voice × bus × master, or zero when muted. With the bus and master
    // untouched it is just the voice's 0.5.
    EXPECT_FLOAT_EQ(device.slots[s].gain, 0.5f);
    device.SetBusVolume(AudioBus::Sfx, 0.5f);
    device.SetMasterVolume(0.5f);
    // 0.5 × 0.5 × 0.5 = 0.125 for the effect. The music below ignores the Sfx bus, so it gets 0.8
    // × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(device.slots[s].gain, 0.125f);
    EXPECT_FLOAT_EQ(device.slots[0].gain, 0.4f);
    device.SetVolume(sfx, 1.0f);
    // 1.0 × 0.5 × 0.5 = 0.25: a new voice volume is combined with the bus and master volumes
    // already set.
    EXPECT_FLOAT_EQ(device.slots[s].gain, 0.25f);
    device.SetMuted(true);
    EXPECT_FLOAT_EQ(device.slots[s].gain, 0.0f);
    EXPECT_FLOAT_EQ(device.slots[0].gain, 0.0f);
    // Muted voices keep time.
    device.Advance(1.0);
    EXPECT_TRUE(device.IsAlive(music));
    device.SetMuted(false);
    EXPECT_FLOAT_EQ(device.slots[0].gain, 0.4f);
    // Volumes above one are kept for the back end to clamp; nonsense is silence.
    device.SetVolume(sfx, 1.15f);
    EXPECT_FLOAT_EQ(device.Volume(sfx), 1.15f);
    device.SetVolume(sfx, std::nanf(""));
    EXPECT_FLOAT_EQ(device.Volume(sfx), 0.0f);
}

TEST_F(AudioDeviceTest, UnplayableRequestsGiveNoVoice) {
    // Refused in turn for having no samples, for a sample rate other than the device's, and for a
    // one-shot start of 0.6 s in a 0.5 s clip. A refused request leaves no record either.
    EXPECT_FALSE(device.Play(AudioClip()));
    EXPECT_FALSE(device.Play(Silence("wrongRate", 0.5, 22050)));
    EXPECT_FALSE(device.Play(shot, {1.0f, false, AudioBus::Sfx, 0.6}));
    EXPECT_TRUE(device.records().empty());
    // A loop started past its end wraps round instead.
    EXPECT_TRUE(device.Play(shot, {1.0f, true, AudioBus::Sfx, 0.75}));
}

TEST_F(AudioDeviceTest, StopAllAndStopBus) {
    const VoiceHandle music = device.Play(theme, {1.0f, true, AudioBus::Music, 0.0});
    // Play without settings goes to the effects bus, which is why StopBus reaches this voice.
    const VoiceHandle a = device.Play(shot);
    device.StopBus(AudioBus::Sfx);
    EXPECT_FALSE(device.IsAlive(a));
    EXPECT_TRUE(device.IsAlive(music));
    device.StopAll();
    EXPECT_FALSE(device.IsAlive(music));
}

TEST_F(AudioDeviceTest, ForgettingAClipStopsItsVoicesAndDropsIt) {
    const VoiceHandle voice = device.Play(shot, {1.0f, true, AudioBus::Sfx, 0.0});
    device.Forget(shot);
    EXPECT_FALSE(device.IsAlive(voice));
    EXPECT_EQ(device.forgotten.size(), 1u);
    // Playing it again prepares it afresh.
    EXPECT_TRUE(device.Play(shot));
}

// Forgetting the copy also stops the voice started from the original, and the back end is told
// just once.
TEST_F(AudioDeviceTest, CopiesOfAClipShareOneEntry) {
    const AudioClip copy = shot;
    device.Play(shot);
    device.Play(copy);
    device.Forget(copy);
    EXPECT_EQ(device.forgotten.size(), 1u);
    EXPECT_EQ(device.aliveVoiceCount(), 0);
}

TEST(NullAudioDeviceTest, KeepsTheMostRecentRequestsWithinItsCapacity) {
    NullAudioDevice device(4);
    const AudioClip clips[] = {Silence("a", 0.1), Silence("b", 0.1), Silence("c", 0.1), Silence("d", 0.1),
                               Silence("e", 0.1)};
    for (const AudioClip& clip : clips) device.Play(clip);
    // Five plays into a capacity of 4 leave c, d and e. The capacity is an upper limit and not the
    // number kept, because making room can drop more than one old record.
    ASSERT_EQ(device.records().size(), 3u);
    EXPECT_EQ(device.records().front().clipName, "c");
    EXPECT_EQ(device.records().back().clipName, "e");
    EXPECT_EQ(device.backendName(), "null");
    EXPECT_FALSE(device.isAudible());
}

}  // namespace
