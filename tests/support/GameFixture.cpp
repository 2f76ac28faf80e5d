#include "support/GameFixture.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/app/ContentLoader.hpp"

namespace testing_support {

std::shared_ptr<const game::GameContent> GameFixture::Content() {
    static std::shared_ptr<const game::GameContent> content = [] {
        const char* overrideDir = std::getenv("GEARSTORM_TEST_CONTENT");
        auto loaded =
            game::ContentLoader::LoadAll(overrideDir != nullptr ? overrideDir : GEARSTORM_SOURCE_CONTENT_DIR);
        if (!loaded) {
            std::fprintf(stderr, "shipped content does not load: %s\n", loaded.error().ToString().c_str());
            std::abort();
        }
        return std::make_shared<const game::GameContent>(std::move(loaded).value());
    }();
    return content;
}

GameFixture::GameFixture() : GameFixture(Options{}) {}

GameFixture::GameFixture(const Options& options) {
    engine::SettingsStore::Instance = &store_;
    if (options.skipTutorial) store_.SetInt("Tutorial", 1);
    if (options.prepareProfile) options.prepareProfile(store_);
    game::GameWorld::Options wo;
    wo.seed = options.seed;
    wo.startLevel = options.startLevel;
    wo.autoplay = options.autoplay;
    wo.debugKeys = options.debugKeys;
    wo.analytics = &analytics_;
    wo.audio = &audio_;
    world_ = std::make_unique<game::GameWorld>(Content(), wo);
}

GameFixture::~GameFixture() {
    world_.reset();
    if (engine::SettingsStore::Instance == &store_) engine::SettingsStore::Instance = nullptr;
}

void GameFixture::Step(int frames) { world_->scene().Step(frames, 1.0f / 60.0f); }

void GameFixture::StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

bool GameFixture::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(1);
    }
    return done();
}

bool GameFixture::HasEvent(const std::string& name) const {
    return std::find(analytics_.events.begin(), analytics_.events.end(), name) != analytics_.events.end();
}

}  // namespace testing_support
