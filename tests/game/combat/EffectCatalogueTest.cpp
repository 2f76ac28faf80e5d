/*
 * Checks that the shipped effect table parses into the expected templates, and that damaged copies
 * are refused with an exact place and a telling reason. Each damaged case starts from the shipped
 * document, changes one thing as JSON, and goes back through the text parser. Since the rest of
 * the table is left as shipped, the reported error can be pinned to that one change.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/combat/EffectCatalogue.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using nlohmann::json;
using testing_support::GameFixture;

namespace {

// Reads the file afresh on each call, so a caller may alter the document it gets without affecting
// the next case.
json Shipped() {
    std::ifstream in(std::string(GEARSTORM_SOURCE_CONTENT_DIR) + "/effectpool.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Turns the document back into text so that it takes the parser's text route. The effects and art
// of the loaded game content are passed along for the names the table refers to, and the local
// holds that content during the call.
engine::Result<EffectCatalogue> Parse(const json& document) {
    const auto content = GameFixture::Content();
    return EffectCatalogue::ParseText(document.dump(), "effectpool.json", content->effects,
                                      content->art.get());
}

}  // namespace

TEST(EffectCatalogue, TheShippedTableHasEveryEffectNumberInOrder) {
    const auto result = Parse(Shipped());
    ASSERT_TRUE(result.ok()) << result.error().ToString();
    const EffectCatalogue& c = result.value();
    ASSERT_EQ(c.templates.size(), 11u);
    // An effect number doubles as a position in the list, so an entry out of place would make one
    // effect play as another.
    for (size_t i = 0; i < c.templates.size(); ++i) EXPECT_EQ(c.templates[i].index, static_cast<int>(i));
    EXPECT_EQ(c.templates[4].kind, EffectKind::Combo);
    EXPECT_EQ(c.templates[10].kind, EffectKind::Combo);
    EXPECT_EQ(c.templates[1].kind, EffectKind::Blood);
    EXPECT_FALSE(c.fireworks.empty());
    EXPECT_FALSE(c.fireworks2.empty());
}

TEST(EffectCatalogue, ReportsPathAndReason) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        std::string path;
        // Looked for inside the reason, so the wording around it may change; the path has to match
        // in full.
        std::string reasonPart;
    };
    const Case cases[] = {
        {"one template short", [](json& d) { d["templates"].erase(10); }, "templates", ""},
        {"out of order", [](json& d) { std::swap(d["templates"][2], d["templates"][3]); }, "templates[2]",
         "effect-number order"},
        {"a label that is not one", [](json& d) {
             // The particles are set to a real effect name so that the wrong kind is the one thing
             // left to complain about.
             d["templates"][10]["kind"] = "smoke";
             d["templates"][10]["particles"] = "GroundDust";
         }, "templates[10]",
         "combo"},
        {"a label where a blast goes",
         [](json& d) {
             // Replaces the whole entry but keeps index 3, so the order check has nothing to
             // report and the kind is what fails.
             d["templates"][3] = {{"index", 3}, {"name", "X"}, {"kind", "combo"}};
         },
         "templates[3]", "played at a point"},
        {"unknown particles", [](json& d) { d["templates"][0]["particles"] = "Fizz"; },
         "templates[0].particles", "Fizz"},
        {"a blast without particles", [](json& d) { d["templates"][3].erase("particles"); }, "templates[3]",
         "particles"},
        {"a flash without its sprite", [](json& d) { d["templates"][2]["sprite"] = "nope"; },
         "templates[2].sprite", "nope"},
        {"unknown kind", [](json& d) { d["templates"][5]["kind"] = "sparkles"; }, "templates[5].kind", ""},
        {"a typo", [](json& d) { d["templates"][4]["lifetme"] = 1; }, "templates[4].lifetme", "lifetime"},
        {"a label that never ends", [](json& d) { d["templates"][4]["lifetime"] = 0; },
         "templates[4].lifetime", ""},
        {"a firework of nothing", [](json& d) { d["fireworks"][0]["particles"] = "Bang"; },
         "fireworks[0].particles", "Bang"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json document = Shipped();
        c.spoil(document);
        const auto result = Parse(document);
        // Fatal, because the lines below read an error that exists only when parsing failed.
        ASSERT_FALSE(result.ok());
        // The same name Parse handed to the parser, so the message points at the document it was
        // given.
        EXPECT_EQ(result.error().file, "effectpool.json");
        EXPECT_EQ(result.error().jsonPath, c.path) << result.error().ToString();
        EXPECT_NE(result.error().reason.find(c.reasonPart), std::string::npos) << result.error().ToString();
    }
}
