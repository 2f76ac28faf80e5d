#include "game/app/FrameProbe.hpp"

#include <chrono>
#include <cstdlib>

#include "engine/core/Log.hpp"
#include "engine/render/SdlRenderer.hpp"

namespace game {

std::unique_ptr<FrameProbe> FrameProbe::FromEnvironment() {
    const char* path = std::getenv("GEARSTORM_FRAME_LOG");
    if (path == nullptr || *path == '\0') return nullptr;
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) {
        engine::Log::Warning(std::string("GEARSTORM_FRAME_LOG: cannot write ") + path);
        return nullptr;
    }
    return std::unique_ptr<FrameProbe>(new FrameProbe(out));
}

FrameProbe::~FrameProbe() { std::fclose(out_); }

bool FrameProbe::IsFlat(const std::vector<uint32_t>& pixels) {
    for (const uint32_t p : pixels) {
        if (p != pixels.front()) return false;
    }
    return true;
}

void FrameProbe::BeforePresent(engine::SdlRenderer& renderer) {
    if (hasSeenContent_) return;
    if (!hasNamedRenderer_) {
        hasNamedRenderer_ = true;
        std::fprintf(out_, "renderer %s\n", renderer.backendName().c_str());
    }
    engine::SizeI size;
    isPendingFlat_ = !static_cast<bool>(renderer.ReadPixels(pixels_, size)) || IsFlat(pixels_);
}

void FrameProbe::AfterPresent(const char* what) {
    if (hasSeenContent_) return;
    // The wall clock, so a launcher can subtract the moment it started the process.
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(out_, "present %.6f %s %s\n", now, isPendingFlat_ ? "flat" : "content", what);
    std::fflush(out_);
    hasSeenContent_ = !isPendingFlat_;
    // Its work is done: a probed launch must not hold a whole frame more than a player's.
    if (hasSeenContent_) std::vector<uint32_t>().swap(pixels_);
}

}  // namespace game
