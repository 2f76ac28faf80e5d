#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SdlRenderer;
}

namespace game {

// Start-up timing for the benchmarks: with GEARSTORM_FRAME_LOG=PATH set, every presented
// frame up to the first one that is not one flat colour writes a line to PATH:
//   renderer <SDL's name for it>            (once)
//   present <wall clock, seconds since the epoch> <flat|content> <what was drawn>
// Reading a frame back costs a few milliseconds, so nothing is read after that frame, and
// nothing at all without the variable.
class FrameProbe {
public:
    static std::unique_ptr<FrameProbe> FromEnvironment();
    ~FrameProbe();
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;

    // Right before the renderer presents (the back buffer is undefined after), then right
    // after, when the frame is on its way to the screen.
    void BeforePresent(engine::SdlRenderer& renderer);
    void AfterPresent(const char* what);
    bool hasSeenContent() const { return hasSeenContent_; }

    // Whether every pixel has the same colour (an empty frame counts as flat).
    static bool IsFlat(const std::vector<uint32_t>& pixels);

private:
    explicit FrameProbe(std::FILE* out) : out_(out) {}

    std::FILE* out_;
    bool hasSeenContent_ = false;
    bool isPendingFlat_ = true;
    bool hasNamedRenderer_ = false;
    std::vector<uint32_t> pixels_;
};

}  // namespace game
