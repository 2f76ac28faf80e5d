#pragma once

#include <functional>
#include <memory>

#include "engine/audio/NullAudioDevice.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/MemorySettingsStore.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameWorld.hpp"
#include "platform/MemoryAnalytics.hpp"

namespace testing_support {

// The whole game built headless over the shipped content, an in-memory profile,
// silent audio and recorded analytics, stepped frame by frame at 60 Hz.
class GameFixture {
public:
    struct Options {
        uint64_t seed = 1;
        int startLevel = -2;
        bool autoplay = false;
        bool debugKeys = false;
        // A profile that has seen the home screen already, so start-up goes home
        // instead of into the tutorial.
        bool skipTutorial = true;
        std::function<void(engine::SettingsStore&)> prepareProfile;
    };

    GameFixture();
    explicit GameFixture(const Options& options);
    ~GameFixture();

    // Loaded once per test program and shared by every fixture.
    static std::shared_ptr<const game::GameContent> Content();

    engine::Scene& scene() { return world_->scene(); }
    game::GameWorld& world() { return *world_; }
    engine::MemorySettingsStore& store() { return store_; }
    platform::MemoryAnalytics& analytics() { return analytics_; }

    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps until `done` holds or `maxFrames` pass; true when it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 120);
    bool HasEvent(const std::string& name) const;

private:
    engine::MemorySettingsStore store_;
    platform::MemoryAnalytics analytics_;
    engine::NullAudioDevice audio_;
    std::unique_ptr<game::GameWorld> world_;
};

}  // namespace testing_support
