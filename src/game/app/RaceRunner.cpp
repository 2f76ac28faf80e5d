/*
 * Steps a world at a fixed frame length and condenses what happens into a RunReport. Frame
 * advances the scene and then calls Observe, which reads the published game controller and player
 * and the selected arena. Two latches drive it: the race's finish fixes time, rounds and winner,
 * and the level's decision fixes outcome, stars and final counts. Each look also holds new round
 * changes against the track, and Report adds the frame count and weapon tallies.
 */
#include "game/app/RaceRunner.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/app/GameWorld.hpp"
#include "game/combat/HazardLog.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"

namespace game {

// Level and seed just label the report; nothing here starts the level. The log and tally cleared
// below are shared, so a second runner on the same game restarts them for the first one too.
RaceRunner::RaceRunner(GameWorld& world, int level, uint64_t seed) : world_(world) {
    report_.level = level;
    report_.seed = seed;
    // What the track does to the riders is counted from this race on.
    if (HazardLog* log = HazardLog::Instance) log->Clear();
    // What the weapons do is counted from this race on.
    if (WeaponManager* weapons = WeaponManager::Instance) weapons->tally = {};
}

void RaceRunner::Frame() {
    world_.scene().Frame(kFrameDelta);
    ++frames_;
    Observe();
}

void RaceRunner::Observe() {
    GameController* gc = GameController::Instance;
    // The controller and its level manager must exist by now, whereas a missing arena just skips
    // the look.
    auto* arena = dynamic_cast<ArenaLevelMap*>(gc->levelManager->selectedLevelMap);
    if (arena == nullptr) return;
    PlayerController* player = PlayerController::Instance;
    CheckRoundChanges(*arena);
    if (!sawFinish_ && arena->isFinished) {
        sawFinish_ = true;
        // Copied on the first look that sees the finish, so the report keeps this time even if the
        // arena's clock runs on.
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
        // The level's own record of its end: the tutorial's win opens no result screen.
        const bool won = gc->isLevelWon;
        report_.outcome = won ? "win" : "loss";
        report_.stars =
            won ? static_cast<int>(std::count(arena->achievedStars.begin(), arena->achievedStars.end(), true))
                : 0;
        if (!sawFinish_) {
            // Decided without the finish latch (the tutorial's own endings).
            report_.raceTime = arena->startTime;
            report_.rounds = player->currentRound;
        }
        // Read again although the finish may have filled them, since both can still grow between
        // the finish and the decision.
        report_.kills = arena->totalKill;
        report_.botsSpawned = static_cast<int>(arena->bots.size());
        for (BotController* bot : arena->bots) {
            report_.rescues += bot->rescues;
            report_.failedRescues += bot->failedRescues;
        }
    }
}

void RaceRunner::CheckRoundChanges(const ArenaLevelMap& arena) {
    if (arena.roundChanges.size() < roundChangesSeen_) roundChangesSeen_ = 0;  // a new play
    const LevelCatalogueData& catalogue = world_.content().levels;
    const int level = arena.level;
    // Level 0 is the tutorial and the rest count from 1, so level 3 reads levels[2]. A number
    // outside the catalogue gives null, and its round changes are then passed over unchecked.
    const LevelData* data = level == 0 ? &catalogue.tutorial
                            : level > 0 && level <= static_cast<int>(catalogue.levels.size())
                                ? &catalogue.levels[static_cast<size_t>(level - 1)]
                                : nullptr;
    for (; roundChangesSeen_ < arena.roundChanges.size(); ++roundChangesSeen_) {
        if (data == nullptr) continue;
        const ArenaLevelMap::RoundChange& c = arena.roundChanges[roundChangesSeen_];
        if (c.round < 0 || c.round >= arena.GetTotalRound()) continue;
        // The first collider into the trigger may be the front wheel or the rider's
        // head, a bike's length ahead of the bike's origin.
        const float goal = arena.goalDistances[static_cast<size_t>(c.round)];
        // With a goal at x 120, a change at 121.5 counts as at the goal and one at 122.5 does not.
        const bool atGoal = std::fabs(c.position.x - goal) <= 2.0f;
        const int under = LevelBuilder::RoundUnder(*data, c.position.xy());
        if (atGoal && under == c.round) continue;
        // The post-increment counts every stray, but only the first finds the count at 0 and goes
        // on to write the line.
        if (report_.strayRoundChanges++ > 0) continue;
        char line[200];
        std::snprintf(line, sizeof line,
                      "%s left round %d at (%.1f, %.1f) over the track of round %d; its goal is at x %.1f",
                      c.rider != nullptr ? c.rider->info.name.c_str() : "a rider", c.round + 1,
                      static_cast<double>(c.position.x), static_cast<double>(c.position.y), under + 1,
                      static_cast<double>(goal));
        report_.firstStrayRoundChange = line;
    }
}

RunReport RaceRunner::Report() const {
    RunReport r = report_;
    r.frames = frames_;
    if (const WeaponManager* weapons = WeaponManager::Instance) {
        r.weaponUses = weapons->tally.uses;
        r.weaponKills = weapons->tally.kills;
    }
    return r;
}

RunReport RaceRunner::Run(GameWorld& world, int level, uint64_t seed, int64_t maxFrames) {
    // With maxFrames at 0 no frame is stepped, and the report comes back undecided.
    RaceRunner runner(world, level, seed);
    while (!runner.isDone() && runner.frames() < maxFrames) runner.Frame();
    return runner.Report();
}

}  // namespace game
