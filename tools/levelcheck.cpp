// Races every shipped level headless with the autopilot over several seeds and
// prints a table: who won, the player's deaths, the bots taken out (kills, and in how
// many seeds there were any) and, below each level, the weapon kinds used with their
// shots and killing blows. Exits non-zero when every seed of a level ran out of time
// (nobody finished and nobody died), when a bot got stuck where the rescue found no
// ground, or when a rider changed round anywhere but at its own round's goal.
//
//   levelcheck [--seeds N] [--levels A-B] [--content DIR]

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/app/ContentLoader.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/HeadlessGame.hpp"
#include "game/app/RaceRunner.hpp"

#ifndef GEARSTORM_SOURCE_CONTENT_DIR
#define GEARSTORM_SOURCE_CONTENT_DIR "content"
#endif

namespace {

struct Row {
    int level = 0;
    int playerWins = 0;
    int botWins = 0;
    int deaths = 0;
    int timeouts = 0;
    int rescues = 0;
    int failedRescues = 0;
    int strayRoundChanges = 0;
    std::string firstStray;
    double raceTime = 0.0;
    int64_t frames = 0;
    int kills = 0;
    int seedsWithKills = 0;
    std::array<int, game::kWeaponKindCount> weaponUses{};
    std::array<int, game::kWeaponKindCount> weaponKills{};
};

game::RunReport RaceOnce(const std::shared_ptr<const game::GameContent>& content, int level, uint64_t seed) {
    game::HeadlessGame::Options options;
    options.seed = seed;
    options.startLevel = level;
    options.autoplay = true;
    game::HeadlessGame game(content, options);
    return game::RaceRunner::Run(game.world(), level, seed, 60LL * 60 * 15);
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 3;
    int first = 1;
    int last = -1;
    std::string dir = GEARSTORM_SOURCE_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seeds" && i + 1 < argc) {
            seeds = std::atoi(argv[++i]);
        } else if (a == "--levels" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%d-%d", &first, &last) == 1) last = first;
        } else if (a == "--content" && i + 1 < argc) {
            dir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: levelcheck [--seeds N] [--levels A-B] [--content DIR]\n");
            return 2;
        }
    }
    auto loaded = game::ContentLoader::LoadAll(dir);
    if (!loaded) {
        std::fprintf(stderr, "levelcheck: %s\n", loaded.error().ToString().c_str());
        return 1;
    }
    auto content = std::make_shared<const game::GameContent>(std::move(loaded).value());
    const int total = static_cast<int>(content->levels.levels.size());
    if (last < 0 || last > total) last = total;

    std::printf("%-6s %-18s %6s %6s %6s %6s %6s %7s %8s %8s %10s %8s\n", "level", "name", "player", "bots",
                "died", "none", "kills", "k-seeds", "rescued", "stranded", "mean time", "frames");
    std::vector<Row> rows;
    bool failed = false;
    for (int level = first; level <= last; ++level) {
        Row row;
        row.level = level;
        for (int s = 1; s <= seeds; ++s) {
            const game::RunReport r = RaceOnce(content, level, static_cast<uint64_t>(s));
            if (r.outcome == "win") {
                ++row.playerWins;
            } else if (r.outcome == "timeout") {
                ++row.timeouts;
            } else if (r.winner == "none" || r.winner == "player") {
                ++row.deaths;
            } else {
                ++row.botWins;
            }
            row.rescues += r.rescues;
            row.failedRescues += r.failedRescues;
            if (r.strayRoundChanges > 0 && row.firstStray.empty())
                row.firstStray = "seed " + std::to_string(s) + ": " + r.firstStrayRoundChange;
            row.strayRoundChanges += r.strayRoundChanges;
            row.raceTime += r.raceTime;
            row.frames += r.frames;
            row.kills += r.kills;
            if (r.kills > 0) ++row.seedsWithKills;
            for (size_t k = 0; k < row.weaponUses.size(); ++k) {
                row.weaponUses[k] += r.weaponUses[k];
                row.weaponKills[k] += r.weaponKills[k];
            }
        }
        const std::string& name = content->levels.levels[static_cast<size_t>(level - 1)].name;
        std::printf("%-6d %-18s %6d %6d %6d %6d %6d %7d %8d %8d %9.1fs %8lld\n", level, name.c_str(),
                    row.playerWins, row.botWins, row.deaths, row.timeouts, row.kills, row.seedsWithKills,
                    row.rescues, row.failedRescues, row.raceTime / seeds, static_cast<long long>(row.frames));
        // The kinds used, as "name shots/kills".
        std::string used;
        for (size_t k = 0; k < row.weaponUses.size(); ++k) {
            if (row.weaponUses[k] == 0 && row.weaponKills[k] == 0) continue;
            used += (used.empty() ? "" : ", ") + std::string(game::kWeaponNames[k]) + " " +
                    std::to_string(row.weaponUses[k]) + "/" + std::to_string(row.weaponKills[k]);
        }
        std::printf("       weapons (shots/kills): %s\n", used.empty() ? "none" : used.c_str());
        if (row.strayRoundChanges > 0) {
            std::printf("       %d round changes away from the rider's own goal; %s\n", row.strayRoundChanges,
                        row.firstStray.c_str());
        }
        // Every seed running out of time means nobody could finish nor fell in the fight:
        // the track cannot be ridden (alone on it, EveryLevel rides each track to its
        // end); a bot that found no ground
        // to be moved to means a hole the rescue cannot get out of; a round changed
        // away from its goal means a goal that reaches into another round.
        if (row.timeouts == seeds || row.failedRescues > 0 || row.strayRoundChanges > 0) failed = true;
        rows.push_back(row);
    }
    if (failed) {
        std::printf(
            "levelcheck: some levels run out of time in every seed, strand a bot or change rounds away "
            "from their goals\n");
    }
    return failed ? 1 : 0;
}
