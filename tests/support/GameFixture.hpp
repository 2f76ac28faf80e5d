#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/HeadlessGame.hpp"

namespace testing_support {

// The whole game built headless over the shipped content, an in-memory profile,
// silent audio and recorded analytics, stepped frame by frame at 60 Hz.
class GameFixture {
public:
    struct Options : game::HeadlessGame::Options {
        std::function<void(engine::SettingsStore&)> prepareProfile;
    };

    GameFixture();
    explicit GameFixture(const Options& options);

    // Loaded once per test program and shared by every fixture.
    static std::shared_ptr<const game::GameContent> Content();

    engine::Scene& scene() { return game_.world().scene(); }
    game::GameWorld& world() { return game_.world(); }
    engine::MemorySettingsStore& store() { return game_.store(); }
    platform::MemoryAnalytics& analytics() { return game_.analytics(); }
    engine::NullAudioDevice& audio() { return game_.audio(); }
    platform::RecordingVibration& vibration() { return game_.vibration(); }

    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps until `done` holds or `maxFrames` pass; true when it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 120);
    bool HasEvent(const std::string& name) const;

private:
    game::HeadlessGame game_;
};

}  // namespace testing_support
