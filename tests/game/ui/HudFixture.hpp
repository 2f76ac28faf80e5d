#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/app/GameWorld.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/GameUI.hpp"
#include "support/GameFixture.hpp"

namespace hud_testing {

// The whole game headless with a level under way (its countdown over), and the HUD
// reached the way a player reaches it: fingers and the mouse on the canvas, texts and
// rectangles as the next frame draws them.
class HudFixture {
public:
    explicit HudFixture(const testing_support::GameFixture::Options& options = {}) : fx(options) {}

    game::ArenaLevelMap& Start(int level, bool isBotsSpawning = false) {
        auto& m = *dynamic_cast<game::ArenaLevelMap*>(
            game::GameController::Instance->levelManager->maps[0][static_cast<size_t>(level - 1)]);
        m.canGen = isBotsSpawning;
        EXPECT_TRUE(fx.StepUntil([] { return game::Controller::Instance->isHome; }, 60 * 5));
        game::Controller::Instance->PlayChallenge(level - 1);
        EXPECT_TRUE(fx.StepUntil([] { return game::PlayerController::Instance->isActive; }, 60 * 8));
        fx.StepSeconds(3.0);  // past the "TUTORIAL" note of a first play
        return m;
    }

    game::GameUI& hud() { return *game::GameUI::Instance; }
    game::PlayerController& player() { return *game::PlayerController::Instance; }
    engine::Input& input() { return fx.world().input(); }
    engine::UISystem& ui() { return fx.world().ui(); }

    // Canvas point to window point, as the player's finger is mapped.
    engine::Vector2 Window(engine::Vector2 canvas) { return ui().CanvasToWindow(canvas); }
    void Press(int finger, engine::Vector2 canvas) {
        const engine::Vector2 w = Window(canvas);
        input().InjectPointer(finger, w.x, w.y, engine::PointerPhase::Down);
    }
    void Lift(int finger, engine::Vector2 canvas) {
        const engine::Vector2 w = Window(canvas);
        input().InjectPointer(finger, w.x, w.y, engine::PointerPhase::Up);
    }
    void Tap(engine::Vector2 canvas, int finger = 3) {
        Press(finger, canvas);
        fx.Step(1);
        Lift(finger, canvas);
        fx.Step(1);
    }
    // Where a widget is drawn now.
    engine::RectF Drawn(const engine::Component* c) {
        ui().EnsureLayout();
        return engine::RectTransform::Of(c->gameObject())->drawnRect();
    }
    engine::Vector2 Center(const engine::Component* c) { return Drawn(c).Center(); }

    struct Painted {
        std::string text;
        engine::Vector2 at;
    };
    // What the canvas shows in a frame drawn now.
    std::vector<Painted> Texts() {
        engine::RenderSystem& render = fx.world().render();
        render.BuildFrame();
        std::vector<Painted> out;
        const engine::DrawList& list = render.drawList();
        for (const engine::DrawList::Command& c : list.commands()) {
            if (c.kind == engine::DrawList::Command::Kind::Text && c.space == engine::RenderSpace::Canvas)
                out.push_back({std::string(list.TextOf(c)), c.position});
        }
        return out;
    }
    bool Shows(const std::string& text) {
        for (const Painted& t : Texts()) {
            if (t.text == text) return true;
        }
        return false;
    }

    testing_support::GameFixture fx;
};

}  // namespace hud_testing
