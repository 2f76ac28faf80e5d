#include "engine/audio/SdlMixerAudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

constexpr int kOutputChannels = 2;
constexpr int kBytesPerFrame = kOutputChannels * static_cast<int>(sizeof(std::int16_t));
constexpr int kFadeOutFrames = AudioDevice::kSampleRate * 30 / 1000;
constexpr int kMaxMixVolume = 128;
// Music gain moves at most this much per sample: a full-scale change takes 10 ms,
// which is too short to hear as a fade and long enough not to click.
constexpr float kMusicRampPerSample = 1.0f / (0.010f * AudioDevice::kSampleRate);

// Output mixing. Effects peak near full scale and are asked for a little above unit
// gain, while the mixer saturates every sum: they run 5 dB down so that a few loud
// ones together over the music still fit. Themes are asked for at 0.3 to 0.6 and
// would sit far under the effects; they are lifted, staying below full scale at 0.6.
constexpr float kEffectsGain = 0.55f;
constexpr float kMusicGain = 1.3f;

// Effects are scaled in SDL_mixer's volume steps, as they always were.
int ToMixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain * kEffectsGain, 0.0f, 1.0f) * kMaxMixVolume));
}

void AddSaturated(std::int16_t& sample, int value) {
    sample = static_cast<std::int16_t>(std::clamp(static_cast<int>(sample) + value, -32768, 32767));
}

// What one voice reads. The buffer is held and let go on the main thread only, so
// the audio thread never frees memory.
struct Source {
    std::shared_ptr<const std::vector<std::int16_t>> samples;
    const std::int16_t* data = nullptr;
    int entry = -1;
    int channels = 1;
    std::int64_t frames = 0;
    std::int64_t position = 0;
    bool loop = false;
    bool isActive = false;
    bool isPaused = false;
    bool isStopping = false;

    void Start(const std::shared_ptr<const std::vector<std::int16_t>>& s, int entryIndex, int ch,
               std::int64_t frameCount, std::int64_t start, bool loops) {
        samples = s;
        data = s->data();
        entry = entryIndex;
        channels = ch;
        frames = std::min<std::int64_t>(frameCount, static_cast<std::int64_t>(s->size()) / ch);
        position = start >= 0 && start < frameCount ? start : 0;
        loop = loops;
        isActive = frameCount > 0;
        isPaused = false;
        isStopping = false;
    }
    // Moves on one frame; false once a one-shot has run out.
    bool Step() {
        if (++position < frames) return true;
        position = 0;
        if (loop) return true;
        isActive = false;
        return false;
    }
};

// An effect voice, mixed the way SDL_mixer mixes a channel: the sample times the
// volume step over 128, added and saturated. Stopping fades out over 30 ms.
struct EffectVoice : Source {
    int volume = kMaxMixVolume;
    int fadeLeft = 0;

    void Mix(std::int16_t* out, int frameCount) {
        for (int i = 0; i < frameCount; ++i) {
            int v = volume;
            if (isStopping) {
                if (fadeLeft <= 0) {
                    isActive = false;
                    return;
                }
                v = volume * fadeLeft / kFadeOutFrames;
                --fadeLeft;
            }
            const std::int16_t* frame = data + position * channels;
            AddSaturated(out[2 * i], frame[0] * v / kMaxMixVolume);
            AddSaturated(out[2 * i + 1], frame[channels > 1 ? 1 : 0] * v / kMaxMixVolume);
            if (!Step()) return;
        }
    }
};

// One music voice. Two decks let a theme fade out while the next one fades in.
struct MusicDeck : Source {
    float target = 0.0f;
    float current = 0.0f;

    void Mix(std::int16_t* out, int frameCount) {
        for (int i = 0; i < frameCount; ++i) {
            const float goal = isPaused || isStopping ? 0.0f : target;
            if (current < goal) {
                current = std::min(goal, current + kMusicRampPerSample);
            } else if (current > goal) {
                current = std::max(goal, current - kMusicRampPerSample);
            }
            if (current <= 0.0f && goal <= 0.0f) {
                if (isStopping) isActive = false;
                return;  // paused decks keep their place
            }
            const std::int16_t* frame = data + position * channels;
            const float left = frame[0];
            const float right = channels > 1 ? frame[1] : left;
            const auto add = [&](std::int16_t& sample, float value) {
                const float mixed = static_cast<float>(sample) + value * current;
                sample = static_cast<std::int16_t>(std::clamp(mixed, -32768.0f, 32767.0f));
            };
            add(out[2 * i], left);
            add(out[2 * i + 1], right);
            if (!Step()) return;
        }
    }
};

struct Mixer {
    std::mutex mutex;
    std::array<MusicDeck, 2> decks;
    int live = 0;                                               // the deck that answers to the music voice
    std::array<EffectVoice, AudioDevice::kVoiceSlots> effects;  // by slot; slot 0 is the music's

    // The music goes under the effects, as SDL_mixer's own music would.
    static void SDLCALL Mix(void* userData, Uint8* stream, int length) {
        auto* self = static_cast<Mixer*>(userData);
        const std::lock_guard lock(self->mutex);
        auto* out = reinterpret_cast<std::int16_t*>(stream);
        const int frames = length / kBytesPerFrame;
        for (MusicDeck& deck : self->decks) {
            if (deck.isActive) deck.Mix(out, frames);
        }
        for (EffectVoice& voice : self->effects) {
            if (voice.isActive && !voice.isPaused) voice.Mix(out, frames);
        }
    }
};

}  // namespace

struct SdlMixerAudioDevice::Impl {
    Options options;
    bool isSdlReady = false;
    bool isOpen = false;
    int reopenCount = 0;
    std::string lastError;
    Mixer mixer;
};

SdlMixerAudioDevice::SdlMixerAudioDevice() : SdlMixerAudioDevice(Options{}) {}

SdlMixerAudioDevice::SdlMixerAudioDevice(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->options.bufferFrames = std::clamp(impl_->options.bufferFrames, 128, 8192);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        impl_->isSdlReady = true;
    } else {
        impl_->lastError = std::string("SDL audio did not start: ") + SDL_GetError();
    }
    if (!Open()) {
        Log::Warning("audio: " + impl_->lastError + "; running silent");
    }
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    Close();
    if (impl_->isSdlReady) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string_view SdlMixerAudioDevice::backendName() const {
    return impl_->isOpen ? "sdl_mixer" : "sdl_mixer (silent)";
}

bool SdlMixerAudioDevice::isOpen() const { return impl_->isOpen; }

const std::string& SdlMixerAudioDevice::lastError() const { return impl_->lastError; }

std::string SdlMixerAudioDevice::driverName() const {
    const char* name = impl_->isSdlReady ? SDL_GetCurrentAudioDriver() : nullptr;
    return name != nullptr ? name : "";
}

int SdlMixerAudioDevice::reopenCount() const { return impl_->reopenCount; }

bool SdlMixerAudioDevice::Open() {
    if (impl_->isOpen) return true;
    if (!impl_->isSdlReady) return false;
    const char* device = impl_->options.deviceName.empty() ? nullptr : impl_->options.deviceName.c_str();
    // No allowed changes: SDL converts to the hardware's format, so the hook can
    // write 16-bit stereo whatever the hardware takes.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kOutputChannels, impl_->options.bufferFrames, device,
                            0) != 0) {
        impl_->lastError = std::string("no audio output: ") + Mix_GetError();
        return false;
    }
    impl_->isOpen = true;
    impl_->lastError.clear();

    // Pick up what the clock says should be sounding.
    {
        const std::lock_guard lock(impl_->mixer.mutex);
        for (MusicDeck& deck : impl_->mixer.decks) deck.isActive = false;
    }
    if (SlotAlive(0)) {
        StartMusic(SlotEntry(0), SlotPosition(0), SlotLoops(0), SlotGain(0));
        if (SlotPaused(0)) OnPause(0, true);
    }
    for (int slot = 1; slot < kVoiceSlots; ++slot) {
        if (!SlotAlive(slot)) continue;
        StartEffect(slot, SlotEntry(slot), SlotPosition(slot), SlotLoops(slot), SlotGain(slot));
        if (SlotPaused(slot)) OnPause(slot, true);
    }
    Mix_HookMusic(&Mixer::Mix, &impl_->mixer);
    return true;
}

void SdlMixerAudioDevice::Close() {
    if (!impl_->isOpen) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    impl_->isOpen = false;
    const std::lock_guard lock(impl_->mixer.mutex);
    for (EffectVoice& voice : impl_->mixer.effects) {
        voice.isActive = false;
        voice.samples.reset();
    }
}

bool SdlMixerAudioDevice::Reopen() {
    Close();
    ++impl_->reopenCount;
    const bool opened = Open();
    if (opened) {
        Log::Info("audio: output reopened (" + driverName() + ")");
    } else {
        Log::Warning("audio: " + impl_->lastError + "; running silent until a device is plugged in");
    }
    return opened;
}

void SdlMixerAudioDevice::HandleSdlEvent(const SDL_Event& event) {
    if (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0) {
        // SDL only reports removals of devices that are open, and ours is the only one.
        if (impl_->isOpen) Reopen();
    } else if (event.type == SDL_AUDIODEVICEADDED && event.adevice.iscapture == 0) {
        if (!impl_->isOpen && impl_->isSdlReady) {
            if (Open()) Log::Info("audio: output opened (" + driverName() + ")");
        }
    }
}

void SdlMixerAudioDevice::OnPrepared(int entryIndex) {
    // Made now, so that the first play neither synthesises nor allocates.
    (void)entry(entryIndex).clip.sharedSamples();
}

void SdlMixerAudioDevice::OnForget(int entryIndex) {
    // Under the lock no mix is running, so nothing reads the buffer once it is let go.
    const std::lock_guard lock(impl_->mixer.mutex);
    const auto drop = [&](Source& source) {
        if (source.entry != entryIndex) return;
        source.isActive = false;
        source.samples.reset();
        source.data = nullptr;
        source.entry = -1;
    };
    for (MusicDeck& deck : impl_->mixer.decks) drop(deck);
    for (EffectVoice& voice : impl_->mixer.effects) drop(voice);
}

void SdlMixerAudioDevice::StartEffect(int slot, int entryIndex, double startSeconds, bool loop, float gain) {
    const ClipEntry& e = entry(entryIndex);
    const std::shared_ptr<const std::vector<std::int16_t>> samples = e.clip.sharedSamples();
    const std::lock_guard lock(impl_->mixer.mutex);
    EffectVoice& voice = impl_->mixer.effects[static_cast<std::size_t>(slot)];
    voice.Start(samples, entryIndex, e.channels, e.frames, std::llround(startSeconds * kSampleRate), loop);
    voice.volume = ToMixVolume(gain);
    voice.fadeLeft = 0;
}

void SdlMixerAudioDevice::StartMusic(int entryIndex, double startSeconds, bool loop, float gain) {
    const ClipEntry& e = entry(entryIndex);
    const std::shared_ptr<const std::vector<std::int16_t>> samples = e.clip.sharedSamples();
    const std::lock_guard lock(impl_->mixer.mutex);
    Mixer& m = impl_->mixer;
    // The live deck fades out on its own; the new theme takes the other one.
    if (m.decks[m.live].isActive) m.live = 1 - m.live;
    MusicDeck& deck = m.decks[m.live];
    deck.Start(samples, entryIndex, e.channels, e.frames,
               std::clamp<std::int64_t>(std::llround(startSeconds * kSampleRate), 0, e.frames - 1), loop);
    deck.target = gain * kMusicGain;
    deck.current = 0.0f;
}

void SdlMixerAudioDevice::OnStart(int slot, int entryIndex, double startSeconds, bool loop, float gain) {
    if (slot == 0) {
        // Kept up to date while silent too, so that opening later resumes the theme.
        StartMusic(entryIndex, startSeconds, loop, gain);
        return;
    }
    if (impl_->isOpen) StartEffect(slot, entryIndex, startSeconds, loop, gain);
}

void SdlMixerAudioDevice::OnStop(int slot, bool hasEnded) {
    if (hasEnded) return;  // it runs out in the mix on its own
    const std::lock_guard lock(impl_->mixer.mutex);
    if (slot == 0) {
        impl_->mixer.decks[impl_->mixer.live].isStopping = true;
        return;
    }
    EffectVoice& voice = impl_->mixer.effects[static_cast<std::size_t>(slot)];
    if (voice.isPaused) {
        voice.isActive = false;  // nothing sounds, so nothing to fade
    } else if (!voice.isStopping) {
        voice.isStopping = true;
        voice.fadeLeft = kFadeOutFrames;
    }
}

void SdlMixerAudioDevice::OnPause(int slot, bool paused) {
    const std::lock_guard lock(impl_->mixer.mutex);
    if (slot == 0) {
        impl_->mixer.decks[impl_->mixer.live].isPaused = paused;
        return;
    }
    impl_->mixer.effects[static_cast<std::size_t>(slot)].isPaused = paused;
}

void SdlMixerAudioDevice::OnGain(int slot, float gain) {
    const std::lock_guard lock(impl_->mixer.mutex);
    if (slot == 0) {
        impl_->mixer.decks[impl_->mixer.live].target = gain * kMusicGain;
        return;
    }
    impl_->mixer.effects[static_cast<std::size_t>(slot)].volume = ToMixVolume(gain);
}

void SdlMixerAudioDevice::OnAdvance() {
    // Buffers of voices that have finished are let go here, on the main thread: a
    // theme the bank has dropped leaves memory once its last fade is over.
    const std::lock_guard lock(impl_->mixer.mutex);
    for (MusicDeck& deck : impl_->mixer.decks) {
        if (!deck.isActive && deck.samples) deck.samples.reset();
    }
    for (EffectVoice& voice : impl_->mixer.effects) {
        if (!voice.isActive && voice.samples) voice.samples.reset();
    }
}

}  // namespace engine
