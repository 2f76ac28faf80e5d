#pragma once

#include <cstdint>

namespace engine {

// Names one playing voice of an AudioDevice. A handle outlives its voice
// safely: once the voice ended (or its slot was reused) every call with the old
// handle is ignored and every question answers "not playing".
struct VoiceHandle {
    std::uint32_t value = 0;  // 0: no voice

    [[nodiscard]] bool valid() const { return value != 0; }
    explicit operator bool() const { return valid(); }
    friend bool operator==(VoiceHandle, VoiceHandle) = default;
};

}  // namespace engine
