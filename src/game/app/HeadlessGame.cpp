#include "game/app/HeadlessGame.hpp"

namespace game {

HeadlessGame::HeadlessGame(std::shared_ptr<const GameContent> content, const Options& options,
                           const std::function<void(engine::SettingsStore&)>& prepare) {
    store_.Publish();
    vibration_.Publish();
    if (options.skipTutorial) store_.SetInt("Tutorial", 1);
    if (prepare) prepare(store_);
    GameWorld::Options wo;
    wo.seed = options.seed;
    wo.startLevel = options.startLevel;
    wo.autoplay = options.autoplay;
    wo.debugKeys = options.debugKeys;
    wo.analytics = &analytics_;
    wo.audio = &audio_;
    world_ = std::make_unique<GameWorld>(std::move(content), wo);
}

// The world goes before the store it reads; the store unpublishes itself as it goes.
HeadlessGame::~HeadlessGame() { world_.reset(); }

}  // namespace game
