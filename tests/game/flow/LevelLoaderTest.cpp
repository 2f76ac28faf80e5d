/*
 * Checks how level files become LevelData and how bad ones are refused. Most cases hand JSON text
 * to LevelLoader::Parse and compare the error's file, JSON path and reason, so that an author is
 * led to the faulty value. LoadCatalogue is run on the shipped content and on a temporary folder
 * that holds a link and a FIFO. The small string builders make levels that are valid except for
 * the one point under test, since a second defect could be reported first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/JsonLoad.hpp"
#include "game/flow/LevelLoader.hpp"

using namespace game;

namespace {

// Parses from memory. The file name is a label that no file needs to match; it reappears in the
// errors, where the tests look for it.
engine::Result<LevelData> ParseText(const std::string& text) {
    return engine::ParseJson<LevelData>(text, "levels/bad.json",
                                        [](const engine::JsonReader& r) { return LevelLoader::Parse(r); });
}

// A round that passes the checks: both triggers lie before the goal at 50, and the ground runs
// from -30 to 80, so there is surface under the goal.
const char* kGoodRound = R"({"goal": 50, "triggers": [10, 20], "ground": [{"points": [[-30, 0], [80, 0]]}]})";

}  // namespace

TEST(LevelLoader, ShippedCatalogueLoads) {
    const auto catalogue = LevelLoader::LoadCatalogue(GEARSTORM_SOURCE_CONTENT_DIR);
    // Fatal, because value() below needs a successful result.
    ASSERT_TRUE(catalogue.ok()) << catalogue.error().ToString();
    const LevelCatalogueData& data = catalogue.value();
    ASSERT_GE(data.levels.size(), 3u);
    for (const LevelData& level : data.levels) {
        SCOPED_TRACE(level.file);
        EXPECT_FALSE(level.rounds.empty());
        for (const auto& round : level.rounds) {
            EXPECT_GT(round.goal, 10.0f);
            // A trigger at or past the goal could not be reached before the round ends.
            for (float t : round.triggers) EXPECT_LT(t, round.goal);
        }
    }
    // The tutorial is a single round, unlike numbered levels, which may have several.
    EXPECT_EQ(data.tutorial.rounds.size(), 1u);
}

TEST(LevelLoader, ReportsFilePathAndReason) {
    struct Case {
        const char* what;
        std::string text;
        std::string path;
        std::string reasonPart;
    };
    // A std::string, since two plain literals or pointers cannot be joined with +.
    const std::string good = kGoodRound;
    // Each text has one defect, and the path points at the smallest part to blame. Trigger 60 with
    // a goal of 50 is entry 1 of its list; ground ending at 80 with a goal of 90 blames the ground
    // list; x going from 80 back to 70 is point 2. A first group of 2 out of 1 bot involves two
    // fields, so the path stops at "tuning".
    const Case cases[] = {
        {"round without a goal", R"({"name": "x", "rounds": [{"ground": [{"points": [[-30,0],[80,0]]}]}]})",
         "rounds[0].goal", "missing"},
        {"trigger past the goal",
         R"({"name": "x", "rounds": [{"goal": 50, "triggers": [10, 60], "ground": [{"points": [[-30,0],[80,0]]}]}]})",
         "rounds[0].triggers[1]", "between the start line and the goal"},
        {"unknown object type",
         R"({"name": "x", "rounds": [{"goal": 50, "ground": [{"points": [[-30,0],[80,0]]}], "objects": [{"type": "ufo", "x": 1, "y": 0}]}]})",
         "rounds[0].objects[0].type", "ufo"},
        {"no ground under the goal",
         R"({"name": "x", "rounds": [{"goal": 90, "ground": [{"points": [[-30,0],[80,0]]}]}]})",
         "rounds[0].ground", "under the goal"},
        {"surface running back",
         R"({"name": "x", "rounds": [{"goal": 50, "ground": [{"points": [[-30,0],[80,0],[70,1]]}]}]})",
         "rounds[0].ground[0].points[2]", "left to right"},
        {"no rounds", R"({"name": "x", "rounds": []})", "rounds", ""},
        {"typo in tuning", R"({"name": "x", "tuning": {"totalBots": 3}, "rounds": [)" + good + "]}",
         "tuning.totalBots", "totalBot"},
        {"first group larger than the level",
         R"({"name": "x", "tuning": {"totalBot": 1, "totalFirstBot": 2}, "rounds": [)" + good + "]}",
         "tuning", "totalFirstBot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = ParseText(c.text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().file, "levels/bad.json");
        EXPECT_EQ(r.error().jsonPath, c.path) << r.error().ToString();
        // An empty reasonPart is found in any string, so such a case checks just the file and
        // path.
        EXPECT_NE(r.error().reason.find(c.reasonPart), std::string::npos) << r.error().ToString();
    }
}

TEST(LevelLoader, TuningDefaultsApplyWhereTheFileIsSilent) {
    // There is no "tuning" object at all, so the values below come from the defaults. They must
    // satisfy the loader's own rule too: the first group of 2 does not exceed the total of 2.
    const auto r = ParseText(std::string(R"({"name": "x", "rounds": [)") + kGoodRound + "]}");
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    EXPECT_EQ(r.value().tuning.timeRequire, 120);
    EXPECT_EQ(r.value().tuning.killRequire, 5);
    EXPECT_EQ(r.value().tuning.totalBot, 2);
    EXPECT_EQ(r.value().tuning.totalFirstBot, 2);
    EXPECT_EQ(r.value().tuning.botLevelMax, 3);
    EXPECT_FALSE(r.value().tuning.haveBoss);
    EXPECT_EQ(r.value().rounds[0].triggers, (std::vector<float>{10, 20}));
}

namespace {
// Builds count points that run left to right from -30 to just short of 170, with heights repeating
// from 0 to 0.6. With 4000 points the step in x is 200 / 4000 = 0.05, which survives the six
// decimals of to_string, so the surface still moves strictly to the right and passes under the
// goal at 50.
std::string Points(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i ? ",[" : "[") + std::to_string(-30.0 + 200.0 * i / count) + "," +
                std::to_string(i % 7 * 0.1) + "]";
    }
    return text;
}
// Joins count copies with commas between them and none at the end, which JSON would reject.
std::string Repeat(const std::string& item, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + item;
    return text;
}
// Wraps one round in an otherwise complete level, so error paths begin with rounds[0].
std::string Level(const std::string& round) { return R"({"name": "x", "rounds": [)" + round + "]}"; }
}  // namespace

TEST(LevelLoader, ContentPastItsBoundsIsRefusedWithTheFileAndPath) {
    const std::string floor = R"({"points": [[-30,0],[170,0]]})";
    const std::string rock = R"({"type": "rock", "x": 1, "y": 0})";
    struct Case {
        const char* what;
        std::string text;
        std::string path;  // empty: the level loads
        std::string reasonPart;
    };
    // Counts are tried one past the limit, and for points also at the limit, where 4000 must load.
    // The first closed piece crosses itself at (12,4), where the edges (10,2)-(14,6) and
    // (14,2)-(10,6) meet. The second does not cross but visits the corner (12,4) twice. The last
    // repeats its first point at the end, which counts as closing the outline and not as touching
    // it.
    const Case cases[] = {
        {"4,001 points in a piece", Level(R"({"goal": 50, "ground": [{"points": [)" + Points(4001) + "]}]}"),
         "rounds[0].ground[0].points", "at most 4000"},
        {"4,000 points in a piece", Level(R"({"goal": 50, "ground": [{"points": [)" + Points(4000) + "]}]}"),
         "", ""},
        {"65 ground pieces", Level(R"({"goal": 50, "ground": [)" + Repeat(floor, 65) + "]}"),
         "rounds[0].ground", "at most 64"},
        {"1,001 objects",
         Level(R"({"goal": 50, "ground": [)" + floor + R"(], "objects": [)" + Repeat(rock, 1001) + "]}"),
         "rounds[0].objects", "at most 1000 objects"},
        {"101 trigger marks",
         Level(R"({"goal": 50, "ground": [)" + floor + R"(], "triggers": [)" + Repeat("5", 101) + "]}"),
         "rounds[0].triggers", "at most 100"},
        {"a closed piece crossing itself",
         Level(R"({"goal": 50, "ground": [)" + floor +
               R"(, {"closed": true, "points": [[10,2],[14,6],[14,2],[10,6]]}]})"),
         "rounds[0].ground[1].points", "must not cross or touch itself"},
        {"a closed piece touching itself at a corner",
         Level(R"({"goal": 50, "ground": [)" + floor +
               R"(, {"closed": true, "points": [[10,2],[14,2],[12,4],[14,6],[10,6],[12,4]]}]})"),
         "rounds[0].ground[1].points", "must not cross or touch itself"},
        {"a closed platform",
         Level(R"({"goal": 50, "ground": [)" + floor +
               R"(, {"closed": true, "points": [[10,2],[14,2],[14,3],[10,3],[10,2]]}]})"),
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = ParseText(c.text);
        if (c.path.empty()) {
            // GoogleTest evaluates the message only when the check fails, so error() is not called
            // on a level that loaded.
            EXPECT_TRUE(r.ok()) << r.error().ToString();
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().file, "levels/bad.json");
        EXPECT_EQ(r.error().jsonPath, c.path) << r.error().ToString();
        EXPECT_NE(r.error().reason.find(c.reasonPart), std::string::npos) << r.error().ToString();
    }
}

TEST(LevelLoader, TheCatalogueReadsOnlyRegularFilesInsideTheContentFolder) {
    std::string pattern = (std::filesystem::temp_directory_path() / "gs-levels-XXXXXX").string();
    // mkdtemp replaces the six X characters in place and creates the folder, so it needs a
    // writable buffer, and root must be taken from the string afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    const std::filesystem::path content = root / "content";
    std::filesystem::create_directories(content / "levels");
    const std::string level = Level(kGoodRound);
    std::ofstream(content / "levels" / "one.json") << level;
    // A valid level, so the link to it can be refused for its location alone and not for its
    // contents.
    std::ofstream(root / "outside.json") << level;
    std::filesystem::create_symlink(root / "outside.json", content / "levels" / "link.json");
    // Opening a FIFO for reading normally waits for a writer. None exists here, so a loader that
    // did not look at the file type first would hang the test.
    ASSERT_EQ(mkfifo((content / "levels" / "fifo.json").c_str(), 0644), 0);
    struct Case {
        const char* what;
        std::string listing;
        std::string file;  // the file the error names, relative to the levels folder
        std::string path;
        std::string reasonPart;
    };
    // An entry that leads outside is blamed on the listing, at the index or key that names it. The
    // FIFO lies inside the folder, so the error names the file itself and has no JSON path.
    // "./one.json" shows that an unusual spelling is fine as long as it resolves inside.
    const Case cases[] = {
        {"a name climbing out", R"({"levels": ["one.json", "../../../etc/passwd"], "tutorial": "one.json"})",
         "levels.json", "levels[1]", "outside the content folder"},
        {"a link to a file outside", R"({"levels": ["link.json"], "tutorial": "one.json"})", "levels.json",
         "levels[0]", "outside the content folder"},
        {"an absolute path", R"({"levels": ["one.json"], "tutorial": "/etc/hostname"})", "levels.json",
         "tutorial", "outside the content folder"},
        {"a FIFO", R"({"levels": ["one.json", "fifo.json"], "tutorial": "one.json"})", "fifo.json", "",
         "not a regular file"},
        {"only files inside", R"({"levels": ["one.json", "./one.json"], "tutorial": "one.json"})", "", "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same listing. The temporary stream closes at the end of the
        // statement, so the text is on file before the catalogue is loaded.
        std::ofstream(content / "levels" / "levels.json", std::ios::trunc) << c.listing;
        const auto catalogue = LevelLoader::LoadCatalogue(content.string());
        if (c.file.empty()) {
            EXPECT_TRUE(catalogue.ok()) << catalogue.error().ToString();
            continue;
        }
        ASSERT_FALSE(catalogue.ok());
        // Compared by name alone, because the temporary folder differs from run to run.
        EXPECT_EQ(std::filesystem::path(catalogue.error().file).filename(), c.file)
            << catalogue.error().ToString();
        EXPECT_EQ(catalogue.error().jsonPath, c.path) << catalogue.error().ToString();
        EXPECT_NE(catalogue.error().reason.find(c.reasonPart), std::string::npos)
            << catalogue.error().ToString();
    }
    // Removing a tree deletes the link itself and does not follow it; the file it points to also
    // lies under root.
    std::filesystem::remove_all(root);
}
