// Plays every kind of pooled effect in a running level and saves what it looks like,
// a few frames into each, as PNG files: the quickest way to judge an effect's art.
// It draws off-screen, so it needs no display.
//
//   effectshots OUTDIR [LEVEL] [SEED] [CONTENT_DIR]
//
// Files are named NN-scene-fFF.png (FF: frames since the effect started, at 60 Hz).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SdlRenderer.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/app/GameLayers.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/HeadlessGame.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/CameraFlow.hpp"
#include "game/riders/PlayerController.hpp"

#ifndef GEARSTORM_SOURCE_CONTENT_DIR
#define GEARSTORM_SOURCE_CONTENT_DIR "content"
#endif

namespace {

using engine::Vector3;
using game::EffectManager;

struct Shots {
    game::HeadlessGame& game;
    engine::SdlRenderer& renderer;
    std::filesystem::path dir;
    int sceneNumber = 0;

    engine::Scene& scene() { return game.world().scene(); }
    void Step(int frames) { scene().Step(frames); }

    // Starts `play`, then saves the frames `at` (counted from the start) under `name`.
    void Take(const std::string& name, const std::vector<int>& at, const std::function<void()>& play) {
        ++sceneNumber;
        play();
        int frame = 0;
        for (int wanted : at) {
            while (frame < wanted) {
                Step(1);
                ++frame;
            }
            game.world().render().Render(renderer);
            char file[160];
            std::snprintf(file, sizeof file, "%02d-%s-f%02d.png", sceneNumber, name.c_str(), wanted);
            const engine::RenderStatus status = renderer.Screenshot((dir / file).string());
            if (!status.ok) std::fprintf(stderr, "effectshots: %s: %s\n", file, status.message.c_str());
        }
        Step(90);  // let it clear before the next one
    }
};

game::PlayerController& Player() { return *game::PlayerController::Instance; }

Vector3 Ground(engine::PhysicsWorld& physics, float x, float aboveY) {
    const engine::RaycastHit2D hit =
        physics.Raycast({x, aboveY + 3.0f}, {0.0f, -1.0f}, 20.0f, game::GameLayers::GroundMask(), false);
    return hit ? Vector3{hit.point.x, hit.point.y, 0.0f} : Vector3{x, aboveY - 0.7f, 0.0f};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: effectshots OUTDIR [LEVEL] [SEED] [CONTENT_DIR]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const int level = argc > 2 ? std::atoi(argv[2]) : 5;
    const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const std::string dir = argc > 4 ? argv[4] : GEARSTORM_SOURCE_CONTENT_DIR;
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    auto content = game::ContentLoader::LoadAll(dir);
    if (!content) {
        std::fprintf(stderr, "effectshots: bad content: %s\n", content.error().ToString().c_str());
        return 1;
    }
    std::string error;
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::CreateOffscreen({1280, 720}, error);
    if (!renderer) {
        std::fprintf(stderr, "effectshots: cannot draw: %s\n", error.c_str());
        return 1;
    }
    game::HeadlessGame::Options options;
    options.seed = seed;
    options.startLevel = level;
    options.autoplay = true;
    game::HeadlessGame game(std::make_shared<const game::GameContent>(std::move(content).value()), options);
    Shots shots{game, *renderer, out};
    engine::PhysicsWorld& physics = game.world().physics();

    // The race start: the ground-blast row and the fireworks go off with "Go".
    int waited = 0;
    while (!game::CameraFlow::Instance->startRace && waited++ < 60 * 10) shots.Step(1);
    shots.Take("race-start", {4, 14, 30, 48, 70}, [] {});
    shots.Step(120);

    EffectManager& fx = *EffectManager::Instance;
    const auto near = [](float dx, float dy) { return Player().BodyPosition() + Vector3{dx, dy, 0.0f}; };

    shots.Take("explosion", {2, 6, 14, 30, 55}, [&] { fx.PlayExplosion(near(2.4f, 0.2f)); });
    shots.Take("ground-blast", {2, 6, 14, 30}, [&] {
        fx.PlayGroundBlast(Ground(physics, Player().BodyPosition().x + 2.6f, Player().BodyPosition().y));
    });
    // Hits through the rider's own damage path: the splash, the number and the calls.
    shots.Take("head-shot", {3, 12, 30, 48},
               [&] { Player().OnDamaged(nullptr, nullptr, 9.0f, false, false, true); });
    shots.Take("poison-hit", {3, 12, 30}, [&] {
        Player().OnDamaged(nullptr, nullptr, 6.0f, true, false, false);
        fx.PlayAt(EffectManager::kPoisonImpact, near(0.3f, 0.3f));
    });
    shots.Take("frost-impact", {2, 8, 20}, [&] { fx.PlayAt(EffectManager::kFrostImpact, near(0.4f, 0.3f)); });
    shots.Take("kill-burst", {3, 12, 30, 60},
               [&] { fx.PlayAt(EffectManager::kKillBurst, near(2.2f, 0.3f)); });
    shots.Take("fire-flash", {1, 3, 6}, [&] {
        fx.PlayAt(EffectManager::kFireFlash, near(1.4f, 0.6f), Vector3{1.0f, 0.15f, 0.0f});
    });
    // A bot on screen taking hits until it dies, when there is one near.
    game::BotController* bot = nullptr;
    if (auto* arena = dynamic_cast<game::ArenaLevelMap*>(
            game::GameController::Instance->levelManager->selectedLevelMap)) {
        for (game::BotController* b : arena->bots) {
            if (b->isInit && !b->isDead && std::abs(b->BodyPosition().x - Player().BodyPosition().x) < 6.0f) {
                bot = b;
            }
        }
    }
    if (bot != nullptr) {
        shots.Take("bot-hit", {3, 14, 30},
                   [&] { bot->OnDamaged(nullptr, nullptr, 14.0f, false, false, false); });
        shots.Take("bot-death", {3, 14, 26, 40, 70}, [&] {
            bot->isBoss = true;  // a boss always blows up, so the explosion is in the pictures
            bot->OnDamaged(nullptr, nullptr, bot->currentHealth + 10.0f, false, false, false);
        });
    } else {
        std::fprintf(stderr, "effectshots: no bot near the player for the bot scenes\n");
    }
    shots.Take("reward-fireworks", {20, 35, 55, 80}, [&] { fx.PlayFireWork2(); });
    std::printf("effectshots: %d scenes in %s\n", shots.sceneNumber, out.string().c_str());
    return 0;
}
