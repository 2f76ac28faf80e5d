#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "game/app/GameContent.hpp"

namespace engine {
class AudioDevice;
class Input;
class PhysicsWorld;
class RenderSystem;
class UISystem;
}  // namespace engine

namespace platform {
class AnalyticsService;
}

namespace game {

class Autopilot;
class HudPainter;

// The whole game scene: systems, managers, the level catalogue, the camera, the
// player's rider and the bot pool, built from loaded content.
class GameWorld {
public:
    struct Options {
        uint64_t seed = 1;
        int startLevel = -2;  // a level to start straight away (1-based; 0 the tutorial), or the usual start
        std::string startPanel;  // a screen to open once the game is up
        bool autoplay = false;
        bool debugKeys = false;
        bool isHeadless = true;
        platform::AnalyticsService* analytics = nullptr;
        engine::AudioDevice* audio = nullptr;
    };

    GameWorld(std::shared_ptr<const GameContent> content, const Options& options);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    engine::Scene& scene() { return *scene_; }
    const GameContent& content() const { return *content_; }
    engine::Input& input() { return *input_; }
    engine::PhysicsWorld& physics() { return *physics_; }
    engine::RenderSystem& render() { return *render_; }
    engine::UISystem& ui() { return *ui_; }
    HudPainter* hud() const { return hud_; }
    Autopilot* autopilot() const { return autopilot_; }

    // Nothing on screen can have changed since the last picture: the home screen is up
    // (its backdrop stands still), or a race stands paused under its menu, and the UI is
    // as it was drawn.
    bool IsPictureStill() const;

    // The game's default control bindings, in the input layer's text form.
    static void RegisterActions(engine::Input& input);

private:
    void Build(const Options& options);

    std::shared_ptr<const GameContent> content_;
    engine::SpriteLibrary runtimeArt_;
    std::unique_ptr<engine::Scene> scene_;
    engine::Input* input_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    engine::RenderSystem* render_ = nullptr;
    engine::UISystem* ui_ = nullptr;
    HudPainter* hud_ = nullptr;
    engine::GameObject* hudObject_ = nullptr;
    Autopilot* autopilot_ = nullptr;
};

}  // namespace game
