#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/audio/NullAudioDevice.hpp"
#include "engine/store/MemorySettingsStore.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameWorld.hpp"
#include "platform/MemoryAnalytics.hpp"
#include "platform/RecordingVibration.hpp"

namespace game {

// The game with nothing of the outside world: an in-memory profile (published as the
// settings store while this lives), silent audio, recorded analytics and a recording
// vibration (published too). The level
// checker, the race tracer, the benchmarks and the tests all run the game this way.
class HeadlessGame {
public:
    struct Options {
        uint64_t seed = 1;
        int startLevel = -2;
        bool autoplay = false;
        bool debugKeys = false;
        // A profile that has seen the home screen, so start-up goes there and not
        // into the tutorial.
        bool skipTutorial = true;
    };

    // `prepare` may fill the profile before the world is built.
    HeadlessGame(std::shared_ptr<const GameContent> content, const Options& options,
                 const std::function<void(engine::SettingsStore&)>& prepare = {});
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    GameWorld& world() { return *world_; }
    engine::MemorySettingsStore& store() { return store_; }
    platform::MemoryAnalytics& analytics() { return analytics_; }
    const platform::MemoryAnalytics& analytics() const { return analytics_; }
    engine::NullAudioDevice& audio() { return audio_; }
    platform::RecordingVibration& vibration() { return vibration_; }

private:
    engine::MemorySettingsStore store_;
    platform::MemoryAnalytics analytics_;
    engine::NullAudioDevice audio_;
    platform::RecordingVibration vibration_;
    std::unique_ptr<GameWorld> world_;
};

}  // namespace game
