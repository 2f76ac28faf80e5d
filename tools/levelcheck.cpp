// Races every shipped level headless with the autopilot over several seeds and
// prints a table: who won, how the riders fared, the bots taken out (kills, and in how
// many seeds there were any), the damage the player and the bots took and what killed
// them (which trap, or "other" for weapons and the rest), and below each level the
// weapon kinds used with their shots and killing blows. Exits non-zero when every seed
// of a level ran out of time (nobody finished and nobody died), when a bot got stuck
// where the rescue found no ground, or when a rider changed round anywhere but at its
// own round's goal.
//
//   levelcheck [--seeds N] [--levels A-B] [--upgrades none|auto] [--content DIR]
//
// --upgrades auto rides each level with the health, damage and speed upgrades a player
// who has come that far would have bought: none on level 1, every row of the upgrade
// tables by the last level (the traps and bots of late levels are made for them).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/HeadlessGame.hpp"
#include "game/app/RaceRunner.hpp"
#include "game/combat/HazardLog.hpp"
#include "game/profile/UpgradeConfig.hpp"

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
    game::HazardLog::Side player;  // summed over the seeds
    game::HazardLog::Side bots;
};

void Add(game::HazardLog::Side& into, const game::HazardLog::Side& from) {
    into.damage += from.damage;
    into.deaths += from.deaths;
    for (size_t k = 0; k < into.damageBy.size(); ++k) {
        into.damageBy[k] += from.damageBy[k];
        into.deathsBy[k] += from.deathsBy[k];
    }
}

// "fire 2, spikes 1": the causes of a side's deaths, most first.
std::string Causes(const game::HazardLog::Side& side) {
    std::array<int, game::kHazardKindCount> order{};
    for (int k = 0; k < game::kHazardKindCount; ++k) order[static_cast<size_t>(k)] = k;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return side.deathsBy[static_cast<size_t>(a)] > side.deathsBy[static_cast<size_t>(b)];
    });
    std::string out;
    for (int k : order) {
        const int n = side.deathsBy[static_cast<size_t>(k)];
        if (n == 0) continue;
        if (!out.empty()) out += ", ";
        out += std::string(game::HazardKindName(static_cast<game::HazardKind>(k))) + " " + std::to_string(n);
    }
    return out.empty() ? "-" : out;
}

struct Race {
    game::RunReport report;
    game::HazardLog::Side player;
    game::HazardLog::Side bots;
};

Race RaceOnce(const std::shared_ptr<const game::GameContent>& content, int level, uint64_t seed,
              bool upgrades) {
    game::HeadlessGame::Options options;
    options.seed = seed;
    options.startLevel = level;
    options.autoplay = true;
    const int levels = static_cast<int>(content->levels.levels.size());
    game::HeadlessGame game(content, options, [&](engine::SettingsStore& store) {
        if (upgrades) content->upgrades.StoreReachedBy(store, level, levels);
    });
    Race race;
    race.report = game::RaceRunner::Run(game.world(), level, seed, 60LL * 60 * 15);
    if (const game::HazardLog* log = game::HazardLog::Instance) {
        race.player = log->player;
        race.bots = log->bots;
    }
    return race;
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 3;
    int first = 1;
    int last = -1;
    std::string dir = GEARSTORM_SOURCE_CONTENT_DIR;
    bool upgrades = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seeds" && i + 1 < argc) {
            seeds = std::atoi(argv[++i]);
        } else if (a == "--levels" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%d-%d", &first, &last) == 1) last = first;
        } else if (a == "--upgrades" && i + 1 < argc) {
            const std::string how = argv[++i];
            if (how != "auto" && how != "none") {
                std::fprintf(stderr, "levelcheck: --upgrades takes auto or none, not %s\n", how.c_str());
                return 2;
            }
            upgrades = how == "auto";
        } else if (a == "--content" && i + 1 < argc) {
            dir = argv[++i];
        } else {
            std::fprintf(
                stderr,
                "usage: levelcheck [--seeds N] [--levels A-B] [--upgrades none|auto] [--content DIR]\n");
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

    std::printf("%-6s %-18s %6s %6s %6s %6s %6s %7s %8s %8s %10s %8s %8s %8s  %s\n", "level", "name",
                "player", "bots", "died", "none", "kills", "k-seeds", "rescued", "stranded", "mean time",
                "frames", "dmg you", "dmg bots", "deaths by cause (you | bots)");
    std::vector<Row> rows;
    bool failed = false;
    for (int level = first; level <= last; ++level) {
        Row row;
        row.level = level;
        for (int s = 1; s <= seeds; ++s) {
            const Race race = RaceOnce(content, level, static_cast<uint64_t>(s), upgrades);
            const game::RunReport& r = race.report;
            Add(row.player, race.player);
            Add(row.bots, race.bots);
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
        std::printf("%-6d %-18s %6d %6d %6d %6d %6d %7d %8d %8d %9.1fs %8lld %8.0f %8.0f  %s | %s\n", level,
                    name.c_str(), row.playerWins, row.botWins, row.deaths, row.timeouts, row.kills,
                    row.seedsWithKills, row.rescues, row.failedRescues, row.raceTime / seeds,
                    static_cast<long long>(row.frames), row.player.damage / seeds, row.bots.damage / seeds,
                    Causes(row.player).c_str(), Causes(row.bots).c_str());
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
    game::HazardLog::Side player;
    game::HazardLog::Side bots;
    for (const Row& row : rows) {
        Add(player, row.player);
        Add(bots, row.bots);
    }
    std::printf(
        "all levels, %d seeds each: the player took %.0f damage and died %d times (%s); bots took %.0f "
        "and died %d times (%s)\n",
        seeds, player.damage, player.deaths, Causes(player).c_str(), bots.damage, bots.deaths,
        Causes(bots).c_str());
    if (failed) {
        std::printf(
            "levelcheck: some levels run out of time in every seed, strand a bot or change rounds away "
            "from their goals\n");
    }
    return failed ? 1 : 0;
}
