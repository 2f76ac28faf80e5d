// Puts the riders of a running level through every status, hit and death they can
// suffer and saves what it looks like as PNG files: the quickest way to judge the
// rider's status art. It draws off-screen, so it needs no display.
//
//   ridershots OUTDIR [LEVEL] [SEED] [CONTENT_DIR]
//
// Files are named NN-scene-fFF.png (FF: frames since the scene started, at 60 Hz).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SdlRenderer.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/HeadlessGame.hpp"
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

struct Shots {
    game::HeadlessGame& game;
    engine::SdlRenderer& renderer;
    std::filesystem::path dir;
    int sceneNumber = 0;

    engine::Scene& scene() { return game.world().scene(); }
    void Step(int frames) { scene().Step(frames); }

    // Whom the close-ups look at.
    std::function<engine::Vector3()> subject;

    void Save(const std::string& file) {
        game.world().render().Render(renderer);
        const engine::RenderStatus status = renderer.Screenshot((dir / file).string());
        if (!status.ok) std::fprintf(stderr, "ridershots: %s: %s\n", file.c_str(), status.message.c_str());
    }

    // The same frame seen from close by, round the subject.
    void SaveCloseUp(const std::string& file) {
        engine::Camera* cam = game::CameraFlow::Instance->cam;
        engine::Transform* t = cam->transform();
        const engine::Vector3 was = t->position();
        const float size = cam->orthographicSize;
        cam->orthographicSize = 1.7f;
        const engine::Vector3 at = subject();
        t->SetPosition({at.x + 0.2f, at.y + 0.75f, was.z});
        Save(file);
        t->SetPosition(was);
        cam->orthographicSize = size;
    }

    // Starts `play`, then saves the frames `at` (counted from the start) under `name`, and
    // a close-up of the frame `closeAt`; `after` puts things back before the next scene.
    void Take(const std::string& name, const std::vector<int>& at, const std::function<void()>& play,
              const std::function<void()>& after = {}, int closeAt = -1) {
        ++sceneNumber;
        play();
        int frame = 0;
        std::vector<int> frames = at;
        if (closeAt >= 0) frames.push_back(closeAt);
        std::sort(frames.begin(), frames.end());
        for (int wanted : frames) {
            while (frame < wanted) {
                Step(1);
                ++frame;
            }
            char file[160];
            if (std::find(at.begin(), at.end(), wanted) != at.end()) {
                std::snprintf(file, sizeof file, "%02d-%s-f%03d.png", sceneNumber, name.c_str(), wanted);
                Save(file);
            }
            if (wanted == closeAt) {
                std::snprintf(file, sizeof file, "%02d-%s-close-f%03d.png", sceneNumber, name.c_str(),
                              wanted);
                SaveCloseUp(file);
            }
        }
        if (after) after();
        Step(30);
    }
};

game::PlayerController& Player() { return *game::PlayerController::Instance; }

// The bot closest to the player in race distance, alive.
game::BotController* NearestBot() {
    auto* arena =
        dynamic_cast<game::ArenaLevelMap*>(game::GameController::Instance->levelManager->selectedLevelMap);
    if (arena == nullptr) return nullptr;
    game::BotController* best = nullptr;
    float bestDistance = 1e9f;
    for (game::BotController* bot : arena->bots) {
        if (!bot->isInit || bot->isDead || !bot->gameObject()->activeSelf()) continue;
        const float d = std::fabs(bot->Distance(bot->BodyPosition(), Player().BodyPosition()));
        if (d < bestDistance) {
            bestDistance = d;
            best = bot;
        }
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ridershots OUTDIR [LEVEL] [SEED] [CONTENT_DIR]\n");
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
        std::fprintf(stderr, "ridershots: bad content: %s\n", content.error().ToString().c_str());
        return 1;
    }
    std::string error;
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::CreateOffscreen({1280, 720}, error);
    if (!renderer) {
        std::fprintf(stderr, "ridershots: cannot draw: %s\n", error.c_str());
        return 1;
    }
    game::HeadlessGame::Options options;
    options.seed = seed;
    options.startLevel = level;
    options.autoplay = true;
    game::HeadlessGame game(std::make_shared<const game::GameContent>(std::move(content).value()), options);
    Shots shots{game, *renderer, out};

    int waited = 0;
    while (!game::CameraFlow::Instance->startRace && waited++ < 60 * 10) shots.Step(1);
    shots.Step(150);
    game::PlayerController& p = Player();
    // The player rides on through every scene; only a death ends it.
    auto heal = [&] { p.currentHealth = p.maxHealth; };

    shots.subject = [&] { return p.BodyPosition(); };
    shots.Take(
        "burning", {20, 60, 150, 330}, [&] { p.Burn(2.0f); }, heal, 90);
    shots.Take(
        "poisoned", {5, 40, 100, 200}, [&] { p.Poison(3.0f); }, heal, 60);
    shots.Take(
        "mud", {10, 60, 200}, [&] { p.Mud(); }, {}, 60);
    // Frozen, and the ice bursting as the freeze ends, about 3 s on.
    shots.Take(
        "frozen", {10, 60, 178, 184, 192, 206}, [&] { p.Freeze(); }, {}, 60);
    shots.Take(
        "shielded", {10, 60, 260, 290, 310, 330},
        [&] {
            p.UseBooster(1);
            p.Burn(5.0f);  // refused: the bubble is up
        },
        {}, 60);
    shots.Take("knocked-back", {4, 15, 30, 60}, [&] { p.OnKnockBack(false); });
    shots.Take(
        "health-pickup", {4, 20, 45},
        [&] {
            p.currentHealth = p.maxHealth * 0.5f;
            p.UseBooster(4);
        },
        {}, 15);
    shots.Take(
        "gas-pickup", {3, 12, 30}, [&] { p.UseBooster(3); }, {}, 6);
    shots.Take(
        "hit", {3, 15, 35}, [&] { p.OnDamaged(nullptr, nullptr, 12.0f, false, false, false); }, heal, 10);
    shots.Take(
        "head-shot", {3, 15, 35}, [&] { p.OnDamaged(nullptr, nullptr, 10.0f, false, false, true); }, heal,
        10);
    if (game::BotController* bot = NearestBot()) {
        shots.subject = [bot] { return bot->BodyPosition(); };
        shots.Take(
            "bot-hit", {3, 15, 35}, [&] { bot->OnDamaged(nullptr, nullptr, 14.0f, false, false, false); }, {},
            10);
        shots.Take(
            "bot-burning", {20, 60}, [&] { bot->Burn(1.0f); }, {}, 40);
        shots.Take(
            "bot-death", {2, 12, 24, 40, 70, 110},
            [&] {
                bot->isBoss = true;  // a boss always blows up, so the explosion is in the pictures
                bot->OnDamaged(nullptr, nullptr, bot->currentHealth + 10.0f, false, false, false);
            },
            {}, 24);
        shots.subject = [&] { return p.BodyPosition(); };
    } else {
        std::fprintf(stderr, "ridershots: no bot near the player for the bot scenes\n");
    }
    shots.Take(
        "player-death", {2, 15, 30, 50, 80, 120},
        [&] { p.OnDamaged(nullptr, nullptr, p.currentHealth + 10.0f, false, false, false); }, {}, 30);
    std::printf("ridershots: %d scenes in %s\n", shots.sceneNumber, out.string().c_str());
    return 0;
}
