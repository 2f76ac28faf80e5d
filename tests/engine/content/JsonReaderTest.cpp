/*
 * Tests the reader that walks parsed JSON and turns each wrong turn into one line with the file,
 * the path and the reason. A large table of failing inputs runs through Outcome, which parses a
 * text, applies the case's reader and returns the error line. Further tests cover fallbacks,
 * inclusive bounds and container queries. A small level format, read by ReadLevel and ReadRound,
 * shows the calls working together and proves that a failure deep inside yields an error and no
 * partial level.
 */
#include "engine/content/JsonLoad.hpp"
#include "engine/content/JsonReader.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::JsonReader;
using engine::ParseJson;
using engine::Result;

// Only a label for the error lines: the text is parsed from memory, and this file is not opened.
constexpr const char* kFile = "content/levels/level03.json";

// Runs `read` over `text` and returns the full error line, or "ok".
std::string Outcome(const std::string& text, const std::function<void(const JsonReader&)>& read) {
    // The bool carries no information. The parse function must return a value, and the result is
    // wanted only for its success or its error.
    const Result<bool> result = ParseJson<bool>(text, kFile, [&](const JsonReader& root) {
        read(root);
        return true;
    });
    return result.ok() ? "ok" : result.error().ToString();
}

struct ErrorCase {
    const char* name;
    const char* json;
    // Makes the call that is expected to fail. The value it would return is cast to void, since
    // only the error counts.
    std::function<void(const JsonReader&)> read;
    const char* expected;  // after "content/levels/level03.json: "
};

// Each step adds its part to the path, so for round 2 the error reads "rounds[2].goal".
void ReadGoal(const JsonReader& root, std::size_t round) {
    (void)root.Child("rounds").Index(round).Req<float>("goal");
}

// Each case fixes the whole message after the file name, so a change of wording in the reader
// shows up here. Some inputs sit just past a limit: 18446744073709551615 is the largest unsigned
// 64-bit value and too big for a signed one, and 1e300 fits a double but not a float, which ends
// near 3.4e38. A null value counts as present, so Opt reports its type and does not use the
// fallback. The last two cases show that other exceptions also come back as an error result.
const ErrorCase kErrorCases[] = {
    {"MissingRequiredField", R"({"rounds": [{"goal": 1}, {"goal": 2}, {}]})",
     [](const JsonReader& r) { ReadGoal(r, 2); }, "rounds[2].goal: missing required field"},
    {"WrongTypeNumber", R"({"rounds": [{"goal": 1}, {"goal": 2}, {"goal": "far"}]})",
     [](const JsonReader& r) { ReadGoal(r, 2); }, "rounds[2].goal: expected a number, found a string"},
    {"WrongTypeBool", R"({"isNight": 1})", [](const JsonReader& r) { (void)r.Req<bool>("isNight"); },
     "isNight: expected a boolean, found a number"},
    {"WrongTypeString", R"({"name": ["a"]})", [](const JsonReader& r) { (void)r.Req<std::string>("name"); },
     "name: expected a string, found an array"},
    {"IntegerWithFraction", R"({"laps": 2.5})", [](const JsonReader& r) { (void)r.Req<int>("laps"); },
     "laps: expected an integer, found 2.5"},
    {"IntegerBeyond32Bits", R"({"laps": 5000000000})", [](const JsonReader& r) { (void)r.Req<int>("laps"); },
     "laps: integer 5000000000 does not fit in 32 bits"},
    {"IntegerBeyond64Bits", R"({"coins": 18446744073709551615})",
     [](const JsonReader& r) { (void)r.Req<std::int64_t>("coins"); },
     "coins: integer 18446744073709551615 is too large"},
    {"FloatOverflow", R"({"gravity": 1e300})", [](const JsonReader& r) { (void)r.Req<float>("gravity"); },
     "gravity: number 1e+300 is too large for a float"},
    {"OptionalPresentButNull", R"({"lives": null})",
     [](const JsonReader& r) { (void)r.Opt<int>("lives", 3); }, "lives: expected an integer, found null"},
    {"OutOfRangeAbove", R"({"tuning": {"gravity": 80.5}})",
     [](const JsonReader& r) { (void)r.Child("tuning").ReqInRange<float>("gravity", 0.0f, 50.0f); },
     "tuning.gravity: expected a value between 0 and 50, found 80.5"},
    {"OutOfRangeBelow", R"({"laps": 0})", [](const JsonReader& r) { (void)r.ReqInRange<int>("laps", 1, 9); },
     "laps: expected a value between 1 and 9, found 0"},
    {"OptionalOutOfRange", R"({"timeScale": 2.5})",
     [](const JsonReader& r) { (void)r.OptInRange<double>("timeScale", 1.0, 0.1, 2.0); },
     "timeScale: expected a value between 0.1 and 2, found 2.5"},
    {"BadEnum", R"({"traps": [{"kind": "spikes"}]})",
     [](const JsonReader& r) {
         (void)r.Child("traps").Index(0).ReqEnum("kind", {"saw", "spike", "mine"});
     },
     R"(traps[0].kind: expected one of "saw", "spike", "mine", found "spikes")"},
    {"EnumNotAString", R"({"kind": 2})",
     [](const JsonReader& r) {
         (void)r.ReqEnum("kind", {"saw", "spike"});
     },
     R"(kind: expected one of "saw", "spike", found a number)"},
    {"UnknownKeyLooksLikeTypo", R"({"rounds": [{"goal": 1, "gaol": 2}]})",
     [](const JsonReader& r) {
         // "gaol" is close enough to "goal" to be taken for a misspelling, so the error suggests
         // that key.
         r.Child("rounds").Index(0).ExpectOnlyKeys({"goal", "start", "traps"});
     },
     R"(rounds[0].gaol: unknown field, did you mean "goal"?)"},
    {"UnknownKeyUnrelated", R"({"goal": 1, "weather": "rain"})",
     [](const JsonReader& r) {
         // "weather" resembles neither key, so the error lists the accepted ones.
         r.ExpectOnlyKeys({"goal", "start"});
     },
     R"(weather: unknown field, expected one of "goal", "start")"},
    {"IndexPastEnd", R"({"rounds": [{}, {}, {}]})",
     [](const JsonReader& r) { (void)r.Child("rounds").Index(3); },
     "rounds[3]: index out of range, the array has 3 elements"},
    {"IndexOnObject", R"({"rounds": {"first": {}}})",
     [](const JsonReader& r) { (void)r.Child("rounds").Index(0); },
     "rounds: expected an array, found an object"},
    {"FieldOfNonObject", R"({"rounds": [[1, 2]]})",
     [](const JsonReader& r) { (void)r.Child("rounds").Index(0).Req<int>("goal"); },
     "rounds[0]: expected an object, found an array"},
    {"RootNotAnObject", R"([1, 2])", [](const JsonReader& r) { (void)r.Req<int>("laps"); },
     "expected an object, found an array"},
    {"ArrayTooShort", R"({"rounds": []})", [](const JsonReader& r) { (void)r.ReqArray("rounds", 1); },
     "rounds: expected at least 1 element, found 0"},
    {"ArrayTooLong", R"({"bots": [1, 2, 3]})", [](const JsonReader& r) { (void)r.ReqArray("bots", 0, 2); },
     "bots: expected at most 2 elements, found 3"},
    {"ObjectExpected", R"({"tuning": 4})", [](const JsonReader& r) { (void)r.ReqObject("tuning"); },
     "tuning: expected an object, found a number"},
    {"SizeOfScalar", R"({"laps": 4})", [](const JsonReader& r) { (void)r.Child("laps").Size(); },
     "laps: expected an array or an object, found a number"},
    {"Vec2WrongLength", R"({"rounds": [{"start": [1, 2, 3]}]})",
     [](const JsonReader& r) { (void)r.Child("rounds").Index(0).ReqVec2("start"); },
     "rounds[0].start: expected a point [x, y], found an array of 3 elements"},
    {"Vec2NotArray", R"({"start": {"x": 1, "y": 2}})", [](const JsonReader& r) { (void)r.ReqVec2("start"); },
     "start: expected a point [x, y], found an object"},
    {"Vec2ElementType", R"({"start": [1, "2"]})", [](const JsonReader& r) { (void)r.ReqVec2("start"); },
     "start[1]: expected a number, found a string"},
    {"PointListElement", R"({"ground": [[0, 0], [4, 1], [8]]})",
     [](const JsonReader& r) { (void)r.ReqVec2List("ground", 2); },
     "ground[2]: expected a point [x, y], found an array of 1 element"},
    {"ScalarListElement", R"({"weights": [1, 2, "x"]})",
     [](const JsonReader& r) { (void)r.ReqList<float>("weights"); },
     "weights[2]: expected a number, found a string"},
    {"QuotedKeyInPath", R"({"big jump": {"height": "tall"}})",
     [](const JsonReader& r) { (void)r.Child("big jump").Req<float>("height"); },
     R"(["big jump"].height: expected a number, found a string)"},
    {"CheckFailsAtCurrentPath", R"({"rounds": [{}, {"start": 5, "finish": 2}]})",
     [](const JsonReader& r) {
         // With finish 2 and start 5 the condition is false. The error carries the path of the
         // round and of neither field, because it is about the two together.
         const JsonReader round = r.Child("rounds").Index(1);
         round.Check(round.Req<float>("finish") > round.Req<float>("start"), "finish must lie after start");
     },
     "rounds[1]: finish must lie after start"},
    {"FailAtNamesTheField", R"({"skin": "gold"})",
     [](const JsonReader& r) { r.FailAt("skin", "no such skin in the catalogue"); },
     "skin: no such skin in the catalogue"},
    {"ExceptionFromParseFunction", R"({})", [](const JsonReader&) { throw std::runtime_error("boom"); },
     "unexpected error while reading: boom"},
    {"RawAccessOutsideTheReader", R"({})", [](const JsonReader& r) { (void)r.Raw().at("nope"); },
     "unexpected error while reading: [json.exception.out_of_range.403] key 'nope' not found"},
};

// Lets GoogleTest show a case by its name. It must stay in the namespace of ErrorCase to be found.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class JsonReaderErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(JsonReaderErrorTest, ReportsFileFullPathAndReason) {
    const ErrorCase& c = GetParam();
    // Compares the entire line. A case that wrongly succeeds gives "ok", which also fails the
    // comparison.
    EXPECT_EQ(Outcome(c.json, c.read), std::string(kFile) + ": " + c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonReaderErrorTest, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             // Becomes part of the test's name, so it may hold only letters,
                             // digits and underscores and must not repeat.
                             return std::string(info.param.name);
                         });

// Each kind of optional read is tried with a key that exists and one that does not, or beside a
// present key of another kind. The checks run inside the parse function because the reader is used
// there.
TEST(JsonReaderTest, OptionalFieldsFallBackOnlyWhenAbsent) {
    const std::string text = R"({"laps": 3.0, "present": 7, "kind": "mine", "at": [1, 2]})";
    const Result<bool> result = ParseJson<bool>(text, kFile, [](const JsonReader& r) {
        EXPECT_EQ(r.Req<int>("laps"), 3);  // written as 3.0 by some tools
        // The fallback 1 must not win over a value that is present.
        EXPECT_EQ(r.Opt<int>("present", 1), 7);
        EXPECT_EQ(r.Opt<int>("absent", 1), 1);
        EXPECT_EQ(r.OptInRange<float>("absent", 0.5f, 0.0f, 1.0f), 0.5f);
        EXPECT_EQ(r.Opt<std::string>("title", "Untitled"), "Untitled");
        // The untyped enum calls return a position in the list: "mine" is third, so 2. For the
        // missing "style" below, the fallback 1 is such a position as well and means "night".
        EXPECT_EQ(r.OptEnum("kind", {"saw", "spike", "mine"}, 0), 2);
        EXPECT_EQ(r.OptEnum("style", {"day", "night"}, 1), 1);
        const JsonReader::Float2 fallback{9.0f, 9.0f};
        EXPECT_EQ(r.OptVec2("at", fallback), (JsonReader::Float2{1.0f, 2.0f}));
        EXPECT_EQ(r.OptVec2("missing", fallback), fallback);
        // An absent child is an empty optional and not an error, so callers can test it before
        // going deeper.
        EXPECT_FALSE(r.OptChild("tuning").has_value());
        EXPECT_TRUE(r.Has("laps"));
        EXPECT_FALSE(r.Has("tuning"));
        EXPECT_FALSE(r.Child("laps").Has("x"));  // asking a number is not an error
        return true;
    });
    EXPECT_TRUE(result.ok()) << result.error().ToString();
}

// The values sit exactly on the two ends of 1 to 9, while the error table above covers 0, just
// below.
TEST(JsonReaderTest, RangeBoundsAreInclusive) {
    const Result<bool> result = ParseJson<bool>(R"({"low": 1, "high": 9})", kFile, [](const JsonReader& r) {
        EXPECT_EQ(r.ReqInRange<int>("low", 1, 9), 1);
        EXPECT_EQ(r.ReqInRange<int>("high", 1, 9), 9);
        return true;
    });
    EXPECT_TRUE(result.ok()) << result.error().ToString();
}

enum class TrapKind { Saw, Spike, Mine };
// In the order of the enumerators: ReqEnum is given only these names, so the position of the match
// decides the value. Reordering one list alone would silently swap trap kinds.
constexpr std::array<std::string_view, 3> kTrapNames{"saw", "spike", "mine"};

// Passed to ReqVec2 and ReqVec2List as their result type, so callers can have points in their own
// type and not just as JsonReader::Float2.
struct Point {
    float x;
    float y;
};

struct Trap {
    TrapKind kind;
    Point at;
};

struct Round {
    float goal;
    std::vector<Point> ground;
    std::vector<Trap> traps;
};

// The numbers and the flag have no initial values, so ReadLevel must set each of them before it
// returns.
struct Level {
    std::string name;
    int laps;
    bool isNight;
    double gravity;
    std::vector<Round> rounds;
};

// Expects a reader that already stands on one round, so the path in its errors includes the
// round's index.
Round ReadRound(const JsonReader& r) {
    // Checked first, so a misspelt "goal" is reported as an unknown key with a suggestion and not
    // as a missing field.
    r.ExpectOnlyKeys({"goal", "ground", "traps"});
    Round round;
    round.goal = r.ReqInRange<float>("goal", 0.0f, 10000.0f);
    // The 2 is the least number of points: a single one would not make a line of ground.
    round.ground = r.ReqVec2List<Point>("ground", 2);
    // "traps" may be left out, and the list then stays empty; if it is present, each element is
    // checked in full.
    if (const auto traps = r.OptChild("traps")) {
        for (const JsonReader& t : traps->Elements()) {
            t.ExpectOnlyKeys({"kind", "at"});
            // Values in braces are evaluated from left to right, so a trap with both fields wrong
            // is reported for its kind.
            round.traps.push_back({t.ReqEnum<TrapKind>("kind", kTrapNames), t.ReqVec2<Point>("at")});
        }
    }
    return round;
}

// Reads one whole level and leaves each round to ReadRound. The first failure ends the load, so
// the order of the reads decides which of several mistakes is reported.
Level ReadLevel(const JsonReader& r) {
    r.ExpectOnlyKeys({"name", "laps", "isNight", "tuning", "rounds"});
    Level level;
    level.name = r.Req<std::string>("name");
    level.laps = r.ReqInRange<int>("laps", 1, 9);
    level.isNight = r.Opt<bool>("isNight", false);
    // "tuning" itself must be there, but it may be empty: {} gives a gravity of 9.81.
    level.gravity = r.ReqObject("tuning").Opt<double>("gravity", 9.81);
    // At least one round is required, so an empty list is an error and not a level without rounds.
    for (const JsonReader& round : r.ReqArray("rounds", 1).Elements()) {
        level.rounds.push_back(ReadRound(round));
    }
    return level;
}

// Leaves out "isNight", the gravity and the traps of the second round on purpose, so that a
// successful read also covers those fallbacks.
constexpr const char* kLevelText = R"({
  "name": "Quarry",
  "laps": 2,
  "tuning": {},
  "rounds": [
    {"goal": 120, "ground": [[0, 0], [60, 2.5], [120, 0]],
     "traps": [{"kind": "saw", "at": [30, 1]}, {"kind": "mine", "at": [90, 0.5]}]},
    {"goal": 200.5, "ground": [[0, 0], [200.5, -1]]}
  ]
})";

TEST(JsonReaderTest, ReadsNestedLevelDocument) {
    const Result<Level> result = ParseJson<Level>(kLevelText, kFile, ReadLevel);
    ASSERT_TRUE(result.ok()) << result.error().ToString();
    const Level& level = result.value();
    EXPECT_EQ(level.name, "Quarry");
    EXPECT_EQ(level.laps, 2);
    EXPECT_FALSE(level.isNight);
    EXPECT_DOUBLE_EQ(level.gravity, 9.81);
    // ASSERT, since the checks below index into the rounds and would run past the end if one were
    // missing.
    ASSERT_EQ(level.rounds.size(), 2u);
    EXPECT_FLOAT_EQ(level.rounds[0].goal, 120.0f);
    ASSERT_EQ(level.rounds[0].ground.size(), 3u);
    EXPECT_FLOAT_EQ(level.rounds[0].ground[1].x, 60.0f);
    EXPECT_FLOAT_EQ(level.rounds[0].ground[1].y, 2.5f);
    ASSERT_EQ(level.rounds[0].traps.size(), 2u);
    EXPECT_EQ(level.rounds[0].traps[1].kind, TrapKind::Mine);
    EXPECT_FLOAT_EQ(level.rounds[0].traps[1].at.y, 0.5f);
    // The second round has no "traps" key, which must give an empty list.
    EXPECT_TRUE(level.rounds[1].traps.empty());
    EXPECT_FLOAT_EQ(level.rounds[1].ground[1].x, 200.5f);
}

TEST(JsonReaderTest, FailureInLastElementDiscardsTheWholeLoad) {
    // Starts from the valid level and adds a third round that is correct up to its trap, whose
    // kind "laser" does not exist. The failure therefore comes as late as possible.
    nlohmann::json doc = nlohmann::json::parse(kLevelText);
    doc["rounds"].push_back(nlohmann::json::parse(
        R"({"goal": 50, "ground": [[0, 0], [50, 0]], "traps": [{"kind": "laser", "at": [1, 1]}]})"));

    // Lives outside the parse function and is captured by reference, so the count is still
    // readable after the load has failed.
    int roundsRead = 0;
    const Result<Level> result = engine::ParseJsonValue<Level>(doc, kFile, [&](const JsonReader& r) {
        Level level;
        for (const JsonReader& round : r.ReqArray("rounds").Elements()) {
            // Throws away nothing by itself: when this call fails on the third round, the counter
            // below is not reached and stays at 2.
            level.rounds.push_back(ReadRound(round));
            ++roundsRead;
        }
        return level;
    });
    // The first two rounds were read in full before the third one failed...
    EXPECT_EQ(roundsRead, 2);
    // ...and were dropped with it: the caller gets the error and nothing else.
    ASSERT_FALSE(result.ok());
    // The path runs through both readers: the round index comes from the loop above and the rest
    // from ReadRound.
    EXPECT_EQ(result.error().ToString(), std::string(kFile) + ": rounds[2].traps[0].kind: " +
                                             R"(expected one of "saw", "spike", "mine", found "laser")");

    // A caller that keeps the last good level therefore keeps it unchanged.
    Level current = ParseJson<Level>(kLevelText, kFile, ReadLevel).value();
    // The document still holds the bad trap, so the reload fails and the assignment is skipped.
    // Had it gone through, the level would have three rounds and not two.
    if (const Result<Level> reload = engine::ParseJsonValue<Level>(doc, kFile, ReadLevel); reload.ok()) {
        current = reload.value();
    }
    EXPECT_EQ(current.rounds.size(), 2u);
}

TEST(JsonReaderTest, KeysAndSizesOfContainers) {
    const Result<std::vector<std::string>> result = ParseJson<std::vector<std::string>>(
        R"({"sounds": {"jump": {}, "crash": {}}, "list": [1, 2]})", kFile, [](const JsonReader& r) {
            EXPECT_EQ(r.Child("list").Size(), 2u);
            EXPECT_TRUE(r.Child("list").IsArray());
            EXPECT_TRUE(r.Child("sounds").IsObject());
            // The path is counted from the root of the document and holds no file name.
            EXPECT_EQ(r.Child("sounds").Path(), "sounds");
            return r.Child("sounds").Keys();
        });
    ASSERT_TRUE(result.ok()) << result.error().ToString();
    // Keys come back in sorted order, not in the order of the text: nlohmann::json keeps objects
    // in a sorted map by default, so "crash" precedes "jump".
    EXPECT_EQ(result.value(), (std::vector<std::string>{"crash", "jump"}));
}

}  // namespace
