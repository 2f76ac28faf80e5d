// Prints, once per second of game time, where every rider of a headless autopilot
// race is and what it is doing: a quick way to see why a level plays the way it does.
//
//   racetrace LEVEL [SEED] [CONTENT_DIR]

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/HeadlessGame.hpp"
#include "game/app/RaceRunner.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"

#ifndef GEARSTORM_SOURCE_CONTENT_DIR
#define GEARSTORM_SOURCE_CONTENT_DIR "content"
#endif

namespace {

// Prints one rider's state. A rider that is not initialised is skipped before its body is touched.
// In the tail, G means on the ground and B means throttling, with a dash for each when not.
void Line(const char* who, const game::BikeControllerAbstract& r) {
    if (!r.isInit) return;
    const engine::Vector3 p = r.BodyPosition();
    const engine::Vector2 v = r.GetRB()->velocity();
    std::printf(
        "  %-22s round %d  x %7.2f y %6.2f rot %6.1f  vx %5.2f vy %6.2f  gas %4.2f hp %5.0f %s%s%s%s\n", who,
        r.currentRound, p.x, p.y, r.GetRB()->rotation(), v.x, v.y, r.throttleValue, r.currentHealth,
        r.isGround ? "G" : "-", r.isThrottling ? "B" : "-", r.isDead ? " dead" : "",
        r.isFinished ? " finished" : "");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: racetrace LEVEL [SEED] [CONTENT_DIR]\n");
        return 2;
    }
    const int level = std::atoi(argv[1]);
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const std::string dir = argc > 3 ? argv[3] : GEARSTORM_SOURCE_CONTENT_DIR;
    // RACETRACE_DETAIL=FROM:TO prints every third frame between those seconds.
    int64_t detailFrom = -1, detailTo = -1;
    // Both bounds stay at -1 unless the variable holds two numbers, and then no frame counts as
    // detailed. Seconds become frames at 60 a second: 12.5:14 gives 750 up to but not including
    // 840, so the prints run 750, 753 and so on to 837.
    if (const char* d = std::getenv("RACETRACE_DETAIL")) {
        double a = 0, b = 0;
        if (std::sscanf(d, "%lf:%lf", &a, &b) == 2) {
            detailFrom = static_cast<int64_t>(a * 60);
            detailTo = static_cast<int64_t>(b * 60);
        }
    }
    // Only the variable's presence counts, not its value. The level is set before the content
    // loads, so debug messages from loading come out too.
    if (std::getenv("RACETRACE_LOG") != nullptr) engine::Log::SetLevel(engine::LogLevel::Debug);
    auto content = game::ContentLoader::LoadAll(dir);
    if (!content) {
        std::fprintf(stderr, "%s\n", content.error().ToString().c_str());
        return 1;
    }
    game::HeadlessGame::Options options;
    options.seed = seed;
    options.startLevel = level;
    options.autoplay = true;
    game::HeadlessGame game(std::make_shared<const game::GameContent>(std::move(content).value()), options);
    game::GameWorld& world = game.world();
    game::RaceRunner runner(world, level, seed);
    // The cap is 36000 frames, ten minutes of game time, so a race nobody ends still stops and
    // gets its report.
    while (!runner.isDone() && runner.frames() < 60 * 60 * 10) {
        runner.Frame();
        const bool detail = runner.frames() >= detailFrom && runner.frames() < detailTo;
        // 60 is a multiple of 3, so the whole-second prints continue unbroken inside the detail
        // window.
        if (runner.frames() % (detail ? 3 : 60) != 0) continue;
        std::printf("t=%.2fs\n", runner.frames() / 60.0);
        Line("player", *game::PlayerController::Instance);
        // The cast gives null when the selected map is not an arena; then only the player's line
        // is printed for that moment.
        auto* arena = dynamic_cast<game::ArenaLevelMap*>(
            game::GameController::Instance->levelManager->selectedLevelMap);
        if (arena == nullptr) continue;
        for (game::BotController* bot : arena->bots) Line(bot->info.name.c_str(), *bot);
    }
    std::printf("%s\n", runner.Report().ToJson().c_str());
    // The exit code is 0 however the race went; the outcome is only in the report.
    return 0;
}
