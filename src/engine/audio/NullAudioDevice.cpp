#include "engine/audio/NullAudioDevice.hpp"

#include <algorithm>

namespace engine {

NullAudioDevice::NullAudioDevice(std::size_t recordCapacity)
    : capacity_(std::max<std::size_t>(recordCapacity, 2)) {
    records_.reserve(capacity_);
}

void NullAudioDevice::OnPlayRequest(const ClipEntry& clip, const AudioPlayOptions& options,
                                    VoiceHandle voice) {
    if (records_.size() >= capacity_) {
        records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(capacity_ / 2));
    }
    records_.push_back(AudioPlayRecord{clip.name, options.volume, options.loop, options.bus, clock(),
                                       options.startSeconds, voice});
}

int NullAudioDevice::CountPlays(std::string_view clipName) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [&](const AudioPlayRecord& r) { return r.clipName == clipName; }));
}

const AudioPlayRecord* NullAudioDevice::LastPlay(std::string_view clipName) const {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        if (clipName.empty() || it->clipName == clipName) return &*it;
    }
    return nullptr;
}

}  // namespace engine
