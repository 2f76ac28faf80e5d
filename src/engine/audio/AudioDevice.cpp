/*
 * Keeps a table of voice slots against a clock that moves only in Advance, and reports changes to
 * a back end through the virtual hooks. Play finds or makes the clip's entry, picks a slot, fills
 * in the voice and returns a handle packed from slot and generation. Later calls unpack that
 * handle through SlotOf, where a stale one becomes -1 and the call does nothing or answers with a
 * neutral value. Voices end through EndSlot, whether by request, for a newcomer or by the clock.
 */
#include "engine/audio/AudioDevice.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"

namespace engine {

namespace {

// The low 8 bits of a handle hold slot + 1 (1 to 33) and the upper 24 the generation, so a handle
// made by Play is never 0. Slot 3 at generation 2 gives 2 * 256 + 4 = 516.
constexpr std::uint32_t kSlotBits = 8;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1u;
constexpr float kMaxVolume = 8.0f;

// NaN would pass straight through std::clamp, so anything not finite becomes silence first.
// Infinity therefore gives 0, not the maximum.
float CleanVolume(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, kMaxVolume) : 0.0f;
}

}  // namespace

AudioDevice::AudioDevice() { entries_.reserve(256); }

AudioDevice::~AudioDevice() = default;

int AudioDevice::FindEntry(const AudioClip& clip) const {
    const auto it = entryByKey_.find(clip.identity());
    return it == entryByKey_.end() ? -1 : it->second;
}

int AudioDevice::PrepareEntry(const AudioClip& clip) {
    // A clip of unknown length passes this test unmeasured, since asking empty() would make its
    // samples.
    if (clip.sampleRate() != kSampleRate || (clip.isLengthKnown() && clip.empty())) return -1;
    if (const int found = FindEntry(clip); found >= 0) return found;
    auto owned = std::make_unique<ClipEntry>();
    owned->key = clip.identity();
    owned->name = clip.name();
    owned->clip = clip;
    owned->channels = clip.channels();
    // A clip that only knows its length once made is measured when it first plays.
    owned->frames = clip.isLengthKnown() ? clip.frameCount() : -1;
    owned->duration = owned->frames >= 0 ? clip.duration() : 0.0;
    const int index = static_cast<int>(entries_.size());
    entryByKey_.emplace(owned->key, index);
    entries_.push_back(std::move(owned));
    // Runs after the entry is stored, so the hook can already look it up by index.
    OnPrepared(index);
    return index;
}

void AudioDevice::Prepare(const AudioClip& clip) { PrepareEntry(clip); }

void AudioDevice::Forget(const AudioClip& clip) {
    const int index = FindEntry(clip);
    if (index < 0) return;
    for (int slot = 0; slot < kVoiceSlots; ++slot) {
        if (voices_[slot].isAlive && voices_[slot].entry == index) EndSlot(slot, false);
    }
    // The entry is still whole here, so the hook can read it. The map key has to go before the
    // entry's own copy of it is cleared below. Preparing the clip again later makes a new entry at
    // a new index.
    OnForget(index);
    entryByKey_.erase(entries_[index]->key);
    // The index stays taken so that back ends can keep parallel tables.
    ClipEntry& dead = *entries_[index];
    dead.key = nullptr;
    dead.clip = AudioClip();
    dead.frames = 0;
    dead.duration = 0.0;
}

int AudioDevice::PickEffectSlot() {
    // Round robin over free slots: a slot that has just ended may still be
    // sounding its last milliseconds in the back end.
    for (int i = 0; i < kEffectVoices; ++i) {
        // Effect slots and the cursor run from 1 to 32. With the cursor at 32, i = 0 tries slot 32
        // and i = 1 wraps to 1 + 32 % 32 = 1.
        const int slot = 1 + (slotCursor_ - 1 + i) % kEffectVoices;
        if (!voices_[slot].isAlive) {
            slotCursor_ = 1 + slot % kEffectVoices;
            return slot;
        }
    }
    int oldestShot = -1;
    int oldestAny = 1;
    for (int slot = 1; slot < kVoiceSlots; ++slot) {
        const Voice& v = voices_[slot];
        if (v.order < voices_[oldestAny].order) oldestAny = slot;
        if (!v.loop && (oldestShot < 0 || v.order < voices_[oldestShot].order)) oldestShot = slot;
    }
    // Ending the victim here sends its OnStop before the newcomer's OnStart on the same slot.
    const int victim = oldestShot >= 0 ? oldestShot : oldestAny;
    EndSlot(victim, false);
    return victim;
}

VoiceHandle AudioDevice::Play(const AudioClip& clip, const AudioPlayOptions& options) {
    const int index = PrepareEntry(clip);
    if (index < 0) return {};
    ClipEntry& e = *entries_[index];
    // Asking for the count makes the samples, so this first play can cost more than later ones.
    // The result stays in the entry, and a clip that turns out empty is refused from then on.
    if (e.frames < 0) {
        e.frames = e.clip.frameCount();
        e.duration = e.clip.duration();
    }
    if (e.frames == 0) return {};
    const double start = std::isfinite(options.startSeconds) ? std::max(0.0, options.startSeconds) : 0.0;
    // Refused before a slot is picked, so a request that starts past the end does not cut another
    // voice.
    if (!options.loop && start >= e.duration) return {};

    int slot = 0;
    if (options.bus == AudioBus::Music) {
        if (voices_[0].isAlive) EndSlot(0, false);
    } else {
        slot = PickEffectSlot();
    }
    Voice& v = voices_[slot];
    // A new generation makes handles to the slot's earlier voices fail in SlotOf. The mask keeps
    // it within the 24 bits a handle can carry, so it wraps to 0 after 16777215.
    v.generation = (v.generation + 1) & (~0u >> kSlotBits);
    v.isAlive = true;
    v.isPaused = false;
    v.loop = options.loop;
    v.bus = options.bus;
    v.entry = index;
    v.volume = CleanVolume(options.volume);
    // A start of 7 s in a 3 s loop becomes 1 s. The duration is above 0 here, as an empty clip has
    // already returned.
    v.startSeconds = options.loop ? std::fmod(start, e.duration) : start;
    v.played = 0.0;
    v.runStart = clock_;
    v.order = nextOrder_++;
    const VoiceHandle handle{(v.generation << kSlotBits) | static_cast<std::uint32_t>(slot + 1)};
    OnPlayRequest(e, options, handle);
    OnStart(slot, index, v.startSeconds, v.loop, SlotGain(slot));
    return handle;
}

int AudioDevice::SlotOf(VoiceHandle voice) const {
    if (!voice.valid()) return -1;
    const int slot = static_cast<int>(voice.value & kSlotMask) - 1;
    if (slot < 0 || slot >= kVoiceSlots) return -1;
    const Voice& v = voices_[slot];
    if (!v.isAlive || v.generation != voice.value >> kSlotBits) return -1;
    return slot;
}

void AudioDevice::EndSlot(int slot, bool hasEnded) {
    Voice& v = voices_[slot];
    if (!v.isAlive) return;
    // Marked dead before the hook runs, so a back end that asks SlotAlive inside OnStop gets
    // false.
    v.isAlive = false;
    v.isPaused = false;
    OnStop(slot, hasEnded);
}

void AudioDevice::Stop(VoiceHandle voice) {
    if (const int slot = SlotOf(voice); slot >= 0) EndSlot(slot, false);
}

void AudioDevice::SetPaused(VoiceHandle voice, bool paused) {
    const int slot = SlotOf(voice);
    if (slot < 0) return;
    Voice& v = voices_[slot];
    // Without this return, pausing twice would add the same run to played again, and resuming
    // twice would drop the time since runStart.
    if (v.isPaused == paused) return;
    if (paused) {
        v.played += clock_ - v.runStart;
    } else {
        v.runStart = clock_;
    }
    v.isPaused = paused;
    OnPause(slot, paused);
}

void AudioDevice::SetVolume(VoiceHandle voice, float volume) {
    const int slot = SlotOf(voice);
    if (slot < 0) return;
    voices_[slot].volume = CleanVolume(volume);
    OnGain(slot, SlotGain(slot));
}

bool AudioDevice::IsAlive(VoiceHandle voice) const { return SlotOf(voice) >= 0; }

bool AudioDevice::IsPaused(VoiceHandle voice) const {
    const int slot = SlotOf(voice);
    return slot >= 0 && voices_[slot].isPaused;
}

float AudioDevice::Volume(VoiceHandle voice) const {
    const int slot = SlotOf(voice);
    return slot >= 0 ? voices_[slot].volume : 0.0f;
}

double AudioDevice::SlotPosition(int slot) const {
    const Voice& v = voices_[slot];
    if (!v.isAlive) return 0.0;
    const double duration = entries_[v.entry]->duration;
    // Started at clock 10, paused at 12 and resumed at 20, a voice at clock 21 has played 2 + (21
    // - 20) = 3 s. While paused, only the stored part counts.
    const double position = v.startSeconds + v.played + (v.isPaused ? 0.0 : clock_ - v.runStart);
    if (v.loop) return duration > 0.0 ? std::fmod(position, duration) : 0.0;
    return std::min(position, duration);
}

double AudioDevice::Position(VoiceHandle voice) const {
    const int slot = SlotOf(voice);
    return slot >= 0 ? SlotPosition(slot) : 0.0;
}

float AudioDevice::SlotGain(int slot) const {
    const Voice& v = voices_[slot];
    // Muting leaves the stored volumes alone, so unmuting brings back the same product, for
    // example 0.5 * 0.8 * 0.5 = 0.2.
    if (isMuted_) return 0.0f;
    return v.volume * busVolumes_[static_cast<int>(v.bus)] * masterVolume_;
}

void AudioDevice::StopAll() {
    for (int slot = 0; slot < kVoiceSlots; ++slot) EndSlot(slot, false);
}

void AudioDevice::StopBus(AudioBus bus) {
    for (int slot = 0; slot < kVoiceSlots; ++slot) {
        if (voices_[slot].isAlive && voices_[slot].bus == bus) EndSlot(slot, false);
    }
}

int AudioDevice::aliveVoiceCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.isAlive; }));
}

void AudioDevice::RefreshGains() {
    for (int slot = 0; slot < kVoiceSlots; ++slot) {
        // Paused voices are told too, so they resume at the current gain.
        if (voices_[slot].isAlive) OnGain(slot, SlotGain(slot));
    }
}

void AudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    RefreshGains();
}

void AudioDevice::SetBusVolume(AudioBus bus, float volume) {
    busVolumes_[static_cast<int>(bus)] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    RefreshGains();
}

void AudioDevice::SetMuted(bool muted) {
    if (isMuted_ == muted) return;
    isMuted_ = muted;
    RefreshGains();
}

void AudioDevice::Advance(double seconds) {
    // A zero, negative or non-finite step leaves the clock where it is, but the scan and OnAdvance
    // below still run.
    if (std::isfinite(seconds) && seconds > 0.0) clock_ += seconds;
    for (int slot = 0; slot < kVoiceSlots; ++slot) {
        const Voice& v = voices_[slot];
        if (!v.isAlive || v.loop || v.isPaused) continue;
        const double position = v.startSeconds + v.played + (clock_ - v.runStart);
        // A voice started 1 s into a 3 s clip ends once it has run for 2 s.
        if (position >= entries_[v.entry]->duration) EndSlot(slot, true);
    }
    OnAdvance();
}

}  // namespace engine
