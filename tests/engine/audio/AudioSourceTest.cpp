/*
 * Tests AudioSource through a real Scene and AudioSystem, with a SpyAudioDevice standing at the
 * end of the chain. A test calls the source, lets frames pass with Wait, then compares what the
 * source reports with the requests and voices the device saw. Checking both sides catches a source
 * that believes it is silent while a voice is still running. The last test leaves the AudioSystem
 * out.
 */
#include "engine/audio/AudioSource.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SpyAudioDevice.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace {

using engine::AudioBus;
using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;
using engine::Scene;
using engine::test::SpyAudioDevice;

AudioClip Silence(const char* name, double seconds) {
    return AudioClip(
        name, AudioDevice::kSampleRate, 1,
        std::vector<std::int16_t>(static_cast<std::size_t>(seconds * AudioDevice::kSampleRate), 0));
}

// A scene wired as the app wires it: a null device behind the scene's AudioSystem.
class AudioSourceTest : public testing::Test {
protected:
    // The system goes into the scene before the source is created, and one frame runs before the
    // test body starts.
    AudioSourceTest() {
        scene.AddSystem<AudioSystem>(&device, &scene.time);
        object = scene.CreateObject("speaker");
        source = object->AddComponent<AudioSource>();
        scene.Step(1);
    }
    // Real seconds in 60 Hz frames.
    void Wait(double seconds) { scene.Step(static_cast<int>(std::lround(seconds * 60.0))); }

    // Declared before the scene, so it is destroyed after it: the AudioSystem keeps a pointer to
    // this device.
    SpyAudioDevice device;
    Scene scene;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
    AudioClip shot = Silence("shot", 0.5);
    AudioClip music = Silence("music", 2.0);
};

TEST_F(AudioSourceTest, OneShotsGoThroughTheScenesAudioSystem) {
    source->SetVolume(0.5f);
    source->PlayOneShot(&shot, 0.6f);
    ASSERT_EQ(device.records().size(), 1u);
    EXPECT_EQ(device.records()[0].clipName, "shot");
    // The source's volume multiplies the shot's own: 0.5 × 0.6 = 0.3.
    EXPECT_FLOAT_EQ(device.records()[0].volume, 0.3f);
    EXPECT_FALSE(device.records()[0].loop);
    EXPECT_TRUE(source->isPlaying());
    // 0.6 s is 36 frames, enough for the 0.5 s shot to finish.
    Wait(0.6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, NullClipPlaysNothing) {
    source->PlayOneShot(nullptr);
    // No clip has been assigned, so Play is checked for a null clip as well.
    source->Play();
    EXPECT_TRUE(device.records().empty());
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRunsTheClipToItsEndUnlessItLoops) {
    source->clip = &shot;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playingClip(), &shot);
    Wait(0.6);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // Six times the clip's length, so only a loop can still be playing.
    Wait(3.0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(device.LastPlay("shot")->loop);
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheTop) {
    source->clip = &music;
    source->Play();
    Wait(1.0);
    // Time moves in frames of 1/60 s, about 0.017 s, so the tolerance of 0.02 allows one frame of
    // error.
    EXPECT_NEAR(source->time(), 1.0, 0.02);
    source->Play();
    EXPECT_NEAR(source->time(), 0.0, 1e-9);
    // One voice, not two: playing again replaces the clip's earlier voice.
    EXPECT_EQ(device.aliveVoiceCount(), 1);
}

TEST_F(AudioSourceTest, PauseHoldsEverythingAndUnPauseCarriesOn) {
    source->clip = &music;
    source->Play();
    source->PlayOneShot(&shot);
    // Shorter than the 0.5 s shot, so both the clip and the shot are still running when the pause
    // comes.
    Wait(0.25);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Taken after the pause; the three seconds that follow must not change it at all.
    const double heldAt = source->time();
    Wait(3.0);
    EXPECT_DOUBLE_EQ(source->time(), heldAt);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Wait(0.5);
    EXPECT_NEAR(source->time(), heldAt + 0.5, 0.02);
}

TEST_F(AudioSourceTest, StopCutsTheClipAndEveryOneShot) {
    source->clip = &music;
    source->Play();
    for (int i = 0; i < 3; ++i) source->PlayOneShot(&shot);
    // One voice for the clip and three for the shots, which overlap instead of replacing each
    // other.
    EXPECT_EQ(device.aliveVoiceCount(), 4);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device.aliveVoiceCount(), 0);
    EXPECT_EQ(source->playingClip(), nullptr);
}

TEST_F(AudioSourceTest, VolumeChangesReachSoundsAlreadyPlaying) {
    source->clip = &music;
    source->loop = true;
    source->Play();
    source->PlayOneShot(&shot, 0.5f);
    source->SetVolume(0.4f);
    std::vector<float> gains;
    for (const SpyAudioDevice::Slot& slot : device.slots) {
        // Skips slots that were never used, leaving the clip and then the shot.
        if (slot.starts > 0) gains.push_back(slot.gain);
    }
    ASSERT_EQ(gains.size(), 2u);
    // The clip follows the source's 0.4. The shot keeps its own scale on top, 0.5 × 0.4 = 0.2.
    EXPECT_FLOAT_EQ(gains[0], 0.4f);
    EXPECT_FLOAT_EQ(gains[1], 0.2f);
}

TEST_F(AudioSourceTest, TimeSetWhileStoppedPicksTheStartAndWhilePlayingJumps) {
    source->clip = &music;
    source->SetTime(1.5);
    source->Play();
    EXPECT_DOUBLE_EQ(device.LastPlay()->startSeconds, 1.5);
    source->SetTime(0.5);
    // The jump shows up as a new play request starting at 0.5 s, and the voice count below proves
    // that the old voice was cut.
    EXPECT_DOUBLE_EQ(device.LastPlay()->startSeconds, 0.5);
    EXPECT_NEAR(source->time(), 0.5, 1e-9);
    EXPECT_EQ(device.aliveVoiceCount(), 1);
}

TEST_F(AudioSourceTest, TwoMusicSourcesShareTheOneMusicVoice) {
    GameObject* other = scene.CreateObject("other");
    AudioSource* second = other->AddComponent<AudioSource>();
    source->bus = AudioBus::Music;
    second->bus = AudioBus::Music;
    source->clip = &music;
    second->clip = &shot;
    source->loop = second->loop = true;
    source->Play();
    second->Play();
    // Nobody stopped this source. It has to notice that its voice was taken by the other one.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(device.LastPlay()->bus, AudioBus::Music);
}

TEST_F(AudioSourceTest, SwitchingTheObjectOffOrDestroyingItStopsItsSounds) {
    source->clip = &music;
    source->loop = true;
    source->Play();
    object->SetActive(false);
    EXPECT_EQ(device.aliveVoiceCount(), 0);
    object->SetActive(true);
    source->Play();
    scene.Destroy(object);
    // The voice is checked one frame after Destroy, so it need not stop within the call itself.
    scene.Step(1);
    EXPECT_EQ(device.aliveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, SoundsRunOnRealTimeThroughSlowMotionAndPause) {
    source->PlayOneShot(&shot);
    // Stops game time entirely. The shot must still run out, because sounds follow real time.
    scene.time.timeScale = 0.0f;
    Wait(0.6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenTheObjectWakes) {
    GameObject* other = nullptr;
    {
        // The object wakes when this guard goes out of scope, so the clip and playOnAwake can be
        // set after AddComponent and still be seen on waking.
        auto build = scene.Build();
        other = scene.CreateObject("jukebox");
        AudioSource* jukebox = other->AddComponent<AudioSource>();
        jukebox->clip = &music;
        jukebox->playOnAwake = true;
    }
    EXPECT_EQ(device.CountPlays("music"), 1);
    EXPECT_TRUE(other->GetComponent<AudioSource>()->isPlaying());
}

// With no AudioSystem in the scene there is no device to reach, so each call has to do nothing and
// the queries must report silence.
TEST(AudioSourceWithoutSystemTest, StaysQuietAndSafe) {
    Scene scene;
    AudioSource* source = scene.CreateObject("mute")->AddComponent<AudioSource>();
    const AudioClip clip = Silence("shot", 0.2);
    source->clip = &clip;
    source->Play();
    source->PlayOneShot(&clip);
    source->Pause();
    source->UnPause();
    source->SetVolume(0.2f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
}

}  // namespace
