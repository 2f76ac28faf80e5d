#include "game/app/RaceRunner.hpp"

#include "game/app/GameWorld.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/GameUI.hpp"

namespace game {

RaceRunner::RaceRunner(GameWorld& world, int level, uint64_t seed) : world_(world) {
    report_.level = level;
    report_.seed = seed;
}

void RaceRunner::Frame() {
    world_.scene().Frame(kFrameDelta);
    ++frames_;
    Observe();
}

void RaceRunner::Observe() {
    GameController* gc = GameController::Instance;
    auto* arena = dynamic_cast<ArenaLevelMap*>(gc->levelManager->selectedLevelMap);
    if (arena == nullptr) return;
    PlayerController* player = PlayerController::Instance;
    if (!sawFinish_ && arena->isFinished) {
        sawFinish_ = true;
        report_.raceTime = arena->startTime;
        report_.rounds = player->currentRound;
        report_.kills = arena->totalKill;
        report_.botsSpawned = static_cast<int>(arena->bots.size());
        if (arena->didBotArrive) {
            for (BotController* bot : arena->bots) {
                if (bot->currentRound >= arena->GetTotalRound()) report_.winner = bot->info.name;
            }
        } else if (!player->isDead) {
            report_.winner = "player";
        }
    }
    if (!done_ && gc->isLevelDone) {
        done_ = true;
        const GameUI* ui = GameUI::Instance;
        const bool won = ui->result == GameUI::Result::Won;
        report_.outcome = won ? "win" : "loss";
        report_.stars = won ? ui->resultStars : 0;
        if (!sawFinish_) {
            // Decided without the finish latch (the tutorial's own endings).
            report_.raceTime = arena->startTime;
            report_.rounds = player->currentRound;
        }
        report_.kills = arena->totalKill;
        report_.botsSpawned = static_cast<int>(arena->bots.size());
        for (BotController* bot : arena->bots) {
            report_.rescues += bot->rescues;
            report_.failedRescues += bot->failedRescues;
        }
    }
}

RunReport RaceRunner::Report() const {
    RunReport r = report_;
    r.frames = frames_;
    return r;
}

RunReport RaceRunner::Run(GameWorld& world, int level, uint64_t seed, int64_t maxFrames) {
    RaceRunner runner(world, level, seed);
    while (!runner.isDone() && runner.frames() < maxFrames) runner.Frame();
    return runner.Report();
}

}  // namespace game
