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
constexpr int kFadeOutMs = 30;
// Music gain moves at most this much per sample: a full-scale change takes 10 ms,
// which is too short to hear as a fade and long enough not to click.
constexpr float kMusicRampPerSample = 1.0f / (0.010f * AudioDevice::kSampleRate);

// Output mixing. Effects peak near full scale and are asked for a little above unit
// gain, while the mixer saturates every sum: they run 5 dB down so that a few loud
// ones together over the music still fit. Themes are asked for at 0.3 to 0.6 and
// would sit far under the effects; they are lifted, staying below full scale at 0.6.
constexpr float kEffectsGain = 0.55f;
constexpr float kMusicGain = 1.3f;

int ToMixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain * kEffectsGain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// One music voice as the hook plays it. Two decks let a theme fade out while
// the next one fades in.
struct MusicDeck {
    std::shared_ptr<const std::vector<std::int16_t>> samples;  // released on the main thread only
    const std::int16_t* data = nullptr;
    int channels = 2;
    std::int64_t frames = 0;
    std::int64_t position = 0;
    bool loop = false;
    bool isActive = false;
    bool isPaused = false;
    bool isStopping = false;
    float target = 0.0f;
    float current = 0.0f;
};

struct MusicMixer {
    std::mutex mutex;
    std::array<MusicDeck, 2> decks;
    int live = 0;  // the deck that answers to the music voice

    static void SDLCALL Mix(void* userData, Uint8* stream, int length) {
        auto* self = static_cast<MusicMixer*>(userData);
        const std::lock_guard lock(self->mutex);
        auto* out = reinterpret_cast<std::int16_t*>(stream);
        const int frames = length / kBytesPerFrame;
        for (MusicDeck& deck : self->decks) {
            if (deck.isActive) MixDeck(deck, out, frames);
        }
    }

    static void MixDeck(MusicDeck& deck, std::int16_t* out, int frames) {
        for (int i = 0; i < frames; ++i) {
            const float goal = deck.isPaused || deck.isStopping ? 0.0f : deck.target;
            if (deck.current < goal) {
                deck.current = std::min(goal, deck.current + kMusicRampPerSample);
            } else if (deck.current > goal) {
                deck.current = std::max(goal, deck.current - kMusicRampPerSample);
            }
            if (deck.current <= 0.0f && goal <= 0.0f) {
                if (deck.isStopping) deck.isActive = false;
                return;  // paused decks keep their place
            }
            const std::int16_t* frame = deck.data + deck.position * deck.channels;
            const float left = frame[0];
            const float right = deck.channels > 1 ? frame[1] : left;
            const auto add = [&](std::int16_t& sample, float value) {
                const float mixed = static_cast<float>(sample) + value * deck.current;
                sample = static_cast<std::int16_t>(std::clamp(mixed, -32768.0f, 32767.0f));
            };
            add(out[2 * i], left);
            add(out[2 * i + 1], right);
            if (++deck.position >= deck.frames) {
                if (!deck.loop) {
                    deck.isActive = false;
                    return;
                }
                deck.position = 0;
            }
        }
    }
};

// What SDL_mixer plays for one prepared clip. Mono clips are widened once here
// so that playing never converts.
struct ClipChunk {
    std::vector<std::int16_t> widened;
    Mix_Chunk chunk{};
};

struct ChannelSlot {
    Mix_Chunk partial{};  // a view into a clip's chunk, for starts past the beginning
    int entry = -1;
    bool isLoopPending = false;  // the tail is playing; the full loop follows
};

}  // namespace

struct SdlMixerAudioDevice::Impl {
    Options options;
    bool isSdlReady = false;
    bool isOpen = false;
    int reopenCount = 0;
    std::string lastError;
    MusicMixer music;
    std::vector<std::unique_ptr<ClipChunk>> chunks;
    std::array<ChannelSlot, kVoiceSlots> slots{};
};

SdlMixerAudioDevice::SdlMixerAudioDevice() : SdlMixerAudioDevice(Options{}) {}

SdlMixerAudioDevice::SdlMixerAudioDevice(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->options.bufferFrames = std::clamp(impl_->options.bufferFrames, 128, 8192);
    impl_->chunks.reserve(256);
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
    // No allowed changes: SDL converts to the hardware's format, so clips can be
    // handed to the mixer as they are.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kOutputChannels, impl_->options.bufferFrames, device,
                            0) != 0) {
        impl_->lastError = std::string("no audio output: ") + Mix_GetError();
        return false;
    }
    Mix_AllocateChannels(kVoiceSlots);
    Mix_ReserveChannels(kVoiceSlots);
    impl_->isOpen = true;
    impl_->lastError.clear();

    // Pick up what the clock says should be sounding.
    {
        const std::lock_guard lock(impl_->music.mutex);
        for (MusicDeck& deck : impl_->music.decks) deck.isActive = false;
    }
    if (SlotAlive(0)) {
        StartMusic(SlotEntry(0), SlotPosition(0), SlotLoops(0), SlotGain(0));
        if (SlotPaused(0)) OnPause(0, true);
    }
    Mix_HookMusic(&MusicMixer::Mix, &impl_->music);
    for (int slot = 1; slot < kVoiceSlots; ++slot) {
        if (!SlotAlive(slot)) continue;
        StartChannel(slot, SlotEntry(slot), SlotPosition(slot), SlotLoops(slot), SlotGain(slot));
        if (SlotPaused(slot)) Mix_Pause(slot);
    }
    return true;
}

void SdlMixerAudioDevice::Close() {
    if (!impl_->isOpen) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    impl_->isOpen = false;
    for (ChannelSlot& slot : impl_->slots) slot.isLoopPending = false;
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
    const ClipEntry& e = entry(entryIndex);
    auto chunk = std::make_unique<ClipChunk>();
    const std::int16_t* data = e.samples->data();
    if (e.channels == 1) {
        chunk->widened.resize(static_cast<std::size_t>(e.frames) * kOutputChannels);
        for (int i = 0; i < e.frames; ++i) {
            chunk->widened[2 * static_cast<std::size_t>(i)] = data[i];
            chunk->widened[2 * static_cast<std::size_t>(i) + 1] = data[i];
        }
        data = chunk->widened.data();
    }
    // Built by hand rather than through Mix_QuickLoad_RAW so clips can be
    // prepared while no output is open; the mixer only reads the buffer.
    chunk->chunk.allocated = 0;
    chunk->chunk.abuf = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(data));
    chunk->chunk.alen = static_cast<Uint32>(e.frames) * kBytesPerFrame;
    chunk->chunk.volume = MIX_MAX_VOLUME;
    if (static_cast<int>(impl_->chunks.size()) <= entryIndex) impl_->chunks.resize(entryIndex + 1);
    impl_->chunks[entryIndex] = std::move(chunk);
}

void SdlMixerAudioDevice::OnForget(int entryIndex) {
    ClipChunk* chunk = impl_->chunks[entryIndex].get();
    if (impl_->isOpen && chunk != nullptr) {
        // A fading channel may still read the buffer; halting waits for the mixer.
        for (int slot = 1; slot < kVoiceSlots; ++slot) {
            if (Mix_GetChunk(slot) == &chunk->chunk || impl_->slots[slot].entry == entryIndex) {
                Mix_HaltChannel(slot);
                impl_->slots[slot].isLoopPending = false;
            }
        }
    }
    {
        const std::lock_guard lock(impl_->music.mutex);
        for (MusicDeck& deck : impl_->music.decks) {
            if (deck.samples == entry(entryIndex).samples) {
                deck.isActive = false;
                deck.samples.reset();
                deck.data = nullptr;
            }
        }
    }
    impl_->chunks[entryIndex].reset();
}

void SdlMixerAudioDevice::StartChannel(int slot, int entryIndex, double startSeconds, bool loop, float gain) {
    ClipChunk& clip = *impl_->chunks[entryIndex];
    ChannelSlot& s = impl_->slots[slot];
    s.entry = entryIndex;
    s.isLoopPending = false;
    Mix_Volume(slot, ToMixVolume(gain));
    const Uint32 offset = static_cast<Uint32>(std::llround(startSeconds * kSampleRate)) * kBytesPerFrame;
    if (offset == 0 || offset >= clip.chunk.alen) {
        Mix_PlayChannel(slot, &clip.chunk, loop ? -1 : 0);
        return;
    }
    s.partial.allocated = 0;
    s.partial.abuf = clip.chunk.abuf + offset;
    s.partial.alen = clip.chunk.alen - offset;
    s.partial.volume = MIX_MAX_VOLUME;
    Mix_PlayChannel(slot, &s.partial, 0);
    s.isLoopPending = loop;
}

void SdlMixerAudioDevice::StartMusic(int entryIndex, double startSeconds, bool loop, float gain) {
    const ClipEntry& e = entry(entryIndex);
    const std::lock_guard lock(impl_->music.mutex);
    MusicMixer& m = impl_->music;
    // The live deck fades out on its own; the new theme takes the other one.
    if (m.decks[m.live].isActive) m.live = 1 - m.live;
    MusicDeck& deck = m.decks[m.live];
    deck.samples = e.samples;
    deck.data = e.samples->data();
    deck.channels = e.channels;
    deck.frames = e.frames;
    deck.position = std::clamp<std::int64_t>(std::llround(startSeconds * kSampleRate), 0, e.frames - 1);
    deck.loop = loop;
    deck.isActive = true;
    deck.isPaused = false;
    deck.isStopping = false;
    deck.target = gain * kMusicGain;
    deck.current = 0.0f;
}

void SdlMixerAudioDevice::OnStart(int slot, int entryIndex, double startSeconds, bool loop, float gain) {
    if (slot == 0) {
        // Kept up to date while silent too, so that opening later resumes the theme.
        StartMusic(entryIndex, startSeconds, loop, gain);
        return;
    }
    if (impl_->isOpen) StartChannel(slot, entryIndex, startSeconds, loop, gain);
}

void SdlMixerAudioDevice::OnStop(int slot, bool hasEnded) {
    if (slot == 0) {
        if (hasEnded) return;
        const std::lock_guard lock(impl_->music.mutex);
        impl_->music.decks[impl_->music.live].isStopping = true;
        return;
    }
    impl_->slots[slot].isLoopPending = false;
    if (!impl_->isOpen || hasEnded) return;
    if (Mix_Paused(slot) != 0) {
        Mix_HaltChannel(slot);
    } else {
        Mix_FadeOutChannel(slot, kFadeOutMs);
    }
}

void SdlMixerAudioDevice::OnPause(int slot, bool paused) {
    if (slot == 0) {
        const std::lock_guard lock(impl_->music.mutex);
        impl_->music.decks[impl_->music.live].isPaused = paused;
        return;
    }
    if (!impl_->isOpen) return;
    if (paused) {
        Mix_Pause(slot);
    } else {
        Mix_Resume(slot);
    }
}

void SdlMixerAudioDevice::OnGain(int slot, float gain) {
    if (slot == 0) {
        const std::lock_guard lock(impl_->music.mutex);
        impl_->music.decks[impl_->music.live].target = gain * kMusicGain;
        return;
    }
    if (impl_->isOpen) Mix_Volume(slot, ToMixVolume(gain));
}

void SdlMixerAudioDevice::OnAdvance() {
    if (!impl_->isOpen) return;
    for (int slot = 1; slot < kVoiceSlots; ++slot) {
        ChannelSlot& s = impl_->slots[slot];
        if (!s.isLoopPending || Mix_Playing(slot) != 0) continue;
        s.isLoopPending = false;
        if (SlotAlive(slot)) Mix_PlayChannel(slot, &impl_->chunks[s.entry]->chunk, -1);
    }
}

}  // namespace engine
