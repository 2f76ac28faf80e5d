/*
 * Proves that a game event reaches the SQLite profile whole or not at all. Each round builds a new
 * profile, runs the event in a forked child that dies one file operation later than in the round
 * before, then reopens the files in the parent and judges them.
 */
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "engine/store/SqliteSettingsStore.hpp"
#include "support/ForkedChild.hpp"
#include "support/SqliteKillSwitch.hpp"

namespace testing_support {

// Kills a child at each file operation of `event` in turn, from the first until one
// run gets through; after each kill the profile must hold `before` or `after`, whole.
struct KillEveryWriteResult {
    // Rounds that ended in a kill. If operations 1 to 7 kill and round 8 runs through, this is 7,
    // while sawBefore and sawAfter also count round 8.
    int killPoints = 0;
    int sawBefore = 0;
    int sawAfter = 0;
};

inline KillEveryWriteResult KillAtEveryWrite(
    const std::string& path, const std::function<void(engine::SettingsStore&)>& setUp,
    const std::function<void(engine::SettingsStore&)>& event,
    const std::function<bool(const engine::SettingsStore&)>& isBefore,
    const std::function<bool(const engine::SettingsStore&)>& isAfter) {
    KillEveryWriteResult outcome;
    // The limit ends the loop even if no run ever gets through.
    for (int killAt = 1; killAt < 500; ++killAt) {
        SCOPED_TRACE("killed at file operation " + std::to_string(killAt));
        std::error_code error;
        // SQLite could replay a leftover journal or WAL into the new database, so the side files
        // go too. With `error` passed, a failed removal does not throw.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(path + suffix, error);
        // The open result is a temporary that ends with this statement, before the fork, as a
        // SQLite connection must not be carried into a child.
        setUp(*engine::SqliteSettingsStore::Open(path).store);

        const ChildProcess::Exit status = RunForked([&] {
            // Install comes before Open so the store goes through the counting VFS. Arm comes
            // after it, so writes made while opening are not counted.
            testing_support::SqliteKillSwitch::Install();
            engine::StoreOpenResult result = engine::SqliteSettingsStore::Open(path);
            if (!result.isPersistent) return 2;
            testing_support::SqliteKillSwitch::Arm(killAt);
            event(*result.store);
            return 0;
        });
        if (!status.isStarted || status.isTimedOut) {
            ADD_FAILURE() << "the child " << status.Describe();
            break;
        }
        const bool wasKilled = status.signal == SIGKILL;
        EXPECT_TRUE(wasKilled || status.Exited(0)) << "the child " << status.Describe();

        // The parent never installed the switch, so SQLite's own recovery runs here undisturbed.
        engine::StoreOpenResult reopened = engine::SqliteSettingsStore::Open(path);
        EXPECT_TRUE(reopened.isPersistent);
        EXPECT_TRUE(reopened.messages.empty());
        const bool before = isBefore(*reopened.store);
        const bool after = isAfter(*reopened.store);
        EXPECT_TRUE(before || after) << "the profile holds half of the event";
        outcome.sawBefore += before ? 1 : 0;
        outcome.sawAfter += after ? 1 : 0;
        if (!wasKilled) {
            EXPECT_TRUE(after) << "the event ran to its end but is not in the profile";
            break;
        }
        ++outcome.killPoints;
    }
    return outcome;
}

}  // namespace testing_support
