#include <gtest/gtest.h>

#include "engine/content/JsonLoad.hpp"
#include "game/flow/LevelLoader.hpp"

using namespace game;

namespace {

engine::Result<LevelData> ParseText(const std::string& text) {
    return engine::ParseJson<LevelData>(text, "levels/bad.json",
                                        [](const engine::JsonReader& r) { return LevelLoader::Parse(r); });
}

const char* kGoodRound = R"({"goal": 50, "triggers": [10, 20], "ground": [{"points": [[-30, 0], [80, 0]]}]})";

}  // namespace

TEST(LevelLoader, ShippedCatalogueLoads) {
    const auto catalogue = LevelLoader::LoadCatalogue(GEARSTORM_SOURCE_CONTENT_DIR);
    ASSERT_TRUE(catalogue.ok()) << catalogue.error().ToString();
    const LevelCatalogueData& data = catalogue.value();
    ASSERT_GE(data.levels.size(), 3u);
    for (const LevelData& level : data.levels) {
        SCOPED_TRACE(level.file);
        EXPECT_FALSE(level.rounds.empty());
        for (const auto& round : level.rounds) {
            EXPECT_GT(round.goal, 10.0f);
            for (float t : round.triggers) EXPECT_LT(t, round.goal);
        }
    }
    EXPECT_EQ(data.tutorial.rounds.size(), 1u);
}

TEST(LevelLoader, ReportsFilePathAndReason) {
    struct Case {
        const char* what;
        std::string text;
        std::string path;
        std::string reasonPart;
    };
    const std::string good = kGoodRound;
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
        EXPECT_NE(r.error().reason.find(c.reasonPart), std::string::npos) << r.error().ToString();
    }
}

TEST(LevelLoader, TuningDefaultsApplyWhereTheFileIsSilent) {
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
