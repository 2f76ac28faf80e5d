/*
 * Keeps a bounded history of what was asked of the audio device, so that it can be queried
 * afterwards. A play request goes into both the play records and the event log, while stops,
 * pauses and gain changes go into the log alone. Both lists drop their older half when full, so
 * the queries see recent plays only.
 */
#include "engine/audio/NullAudioDevice.hpp"

#include <algorithm>

namespace engine {

NullAudioDevice::NullAudioDevice(std::size_t recordCapacity)
    : capacity_(std::max<std::size_t>(recordCapacity, 2)) {
    records_.reserve(capacity_);
    events_.reserve(capacity_);
}

void NullAudioDevice::Log(const AudioEvent& event) {
    if (events_.size() >= capacity_) {
        // Dropping half at once spares shifting the whole list on every event: with capacity 100,
        // a full log falls to 50 before the new entry.
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(capacity_ / 2));
    }
    events_.push_back(event);
}

void NullAudioDevice::Log(AudioEvent::Kind kind, int slot, float value) {
    const int index = SlotEntry(slot);
    // A slot without an entry is logged under an empty name.
    const std::string_view name = index >= 0 ? std::string_view(entry(index).name) : std::string_view();
    // The bus is inferred from the slot here, whereas a play request takes it from its options.
    const AudioBus bus = slot == 0 ? AudioBus::Music : AudioBus::Sfx;
    Log(AudioEvent{kind, name, bus, value, clock()});
}

void NullAudioDevice::OnStop(int slot, bool hasEnded) {
    Log(hasEnded ? AudioEvent::Kind::End : AudioEvent::Kind::Stop, slot, 0.0f);
}

void NullAudioDevice::OnPause(int slot, bool paused) {
    Log(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, slot, 0.0f);
}

void NullAudioDevice::OnGain(int slot, float gain) { Log(AudioEvent::Kind::Gain, slot, gain); }

void NullAudioDevice::OnPlayRequest(const ClipEntry& clip, const AudioPlayOptions& options,
                                    VoiceHandle voice) {
    if (records_.size() >= capacity_) {
        records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(capacity_ / 2));
    }
    records_.push_back(AudioPlayRecord{clip.name, options.volume, options.loop, options.bus, clock(),
                                       options.startSeconds, voice});
    Log(AudioEvent{AudioEvent::Kind::Play, std::string_view(clip.name), options.bus, options.volume,
                   clock()});
}

int NullAudioDevice::CountPlays(std::string_view clipName) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [&](const AudioPlayRecord& r) { return r.clipName == clipName; }));
}

const AudioPlayRecord* NullAudioDevice::LastPlay(std::string_view clipName) const {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        // An empty name matches the newest record of any clip. The pointer goes stale once a later
        // play trims the list.
        if (clipName.empty() || it->clipName == clipName) return &*it;
    }
    return nullptr;
}

}  // namespace engine
