/*
 * Defines two records, Wheel and Kart, whose tables tie JSON keys to members, defaults, ranges and
 * help text, and uses them to test every path through such a table. One table serves four jobs
 * here: it fills in defaults on construction, reads a JSON object into a new record, reads one
 * over an existing record, and describes its keys. The later tests check that description directly
 * and then as the Markdown reference built from it. Nested records and groups bring in further
 * tables, so errors and documentation have to cross from one table to the next.
 */
#include "engine/content/FieldTable.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentReference.hpp"
#include "engine/content/JsonLoad.hpp"

namespace {

using engine::Color;
using engine::FieldSchema;
using engine::FieldTable;
using engine::JsonReader;
using engine::Vector2;

enum class Shape { Round, Square };
// In the order of the enumerators, because the table is given only the names and a name's position
// is its link to a value: "square" at 1 is Shape::Square.
constexpr std::string_view kShapeNames[] = {"round", "square"};

struct Wheel {
    int size{};
    float grip{};

    // The defaults are written once, in the table, so a wheel built in code and one read from an
    // empty object agree.
    Wheel() { Fields().SetDefaults(*this); }
    static const FieldTable<Wheel>& Fields() {
        using F = FieldTable<Wheel>;
        // Built on first use and then shared, so every caller gets the same address; a test below
        // compares table pointers. The bar in the help text of "size" is there for the Markdown
        // test, where it must be escaped.
        static const F table("Wheel", "A wheel.",
                             {
                                 F::Number("size", &Wheel::size, 3, {1, 9}, "", "Size | class"),
                                 F::Number("grip", &Wheel::grip, 0.9f, {0.0f}, "", "Grip"),
                             });
        return table;
    }
    // "wheel": 5 stands for {"size": 5}.
    static Wheel FromSize(const JsonReader& value) {
        // The constructor has already set the other fields, so 5 gives size 5 and grip 0.9. The
        // bare number does not pass through the "size" row, which is why the range 1 to 9 is
        // repeated here; the two must be kept in step.
        Wheel wheel;
        wheel.size = value.GetInRange<int>(1, 9);
        return wheel;
    }
};

// Has a member for each kind of row that stores a value. The horn and mood members sit flat in the
// struct, although JSON nests the horn under its own key and writes the mood as a word.
struct Kart {
    int laps{};
    float speed{};
    bool isNight{};
    std::string name;
    Shape shape{};
    Vector2 start;
    Color tint;
    Wheel front;
    std::vector<Wheel> spares;
    float hornPitch{};
    float hornLength{};
    float mood{};
    std::uint32_t seed{};

    Kart() { Fields().SetDefaults(*this); }
    static const FieldTable<Kart>& Fields();
};

// A table over Kart, not over a horn type: its rows point at Kart members, so the keys inside
// "horn" are stored in the same record as the rest.
const FieldTable<Kart>& HornFields() {
    using F = FieldTable<Kart>;
    static const F table(
        "kart horn", "The horn.",
        {
            F::Number("pitch", &Kart::hornPitch, 440.0f, {20.0f, 2000.0f}, "Hz", "Pitch").Required(),
            F::Number("length", &Kart::hornLength, 0.5f, {0.0f, 3.0f}, "s", "Length"),
        });
    return table;
}

// Turns "angry" into 1 and "calm" into 0. Another word such as "sad" is reported at the key being
// read, with the reason given here.
float ReadMood(const JsonReader& value) {
    const std::string text = value.Get<std::string>();
    if (text != "calm" && text != "angry") value.Fail("a mood is calm or angry");
    return text == "angry" ? 1.0f : 0.0f;
}

const FieldTable<Kart>& Kart::Fields() {
    using F = FieldTable<Kart>;
    // The last argument holds rules over the finished record, for limits that no single row can
    // express: 7 laps are within 1 to 10, but not when isNight is true. The "notes" row has no
    // member; it makes the key known and documented while its value is left to the caller.
    static const F table(
        "Kart", "A kart.",
        {
            F::Number("laps", &Kart::laps, 3, {1, 10}, "", "Laps").Required(),
            F::Number("speed", &Kart::speed, 0.5f, {0.0f}, "units/s", "Top speed"),
            F::Flag("isNight", &Kart::isNight, false, "Night race"),
            F::Text("name", &Kart::name, "kart", "Name"),
            F::Choice("shape", &Kart::shape, Shape::Round, kShapeNames, "Body shape"),
            F::Point("start", &Kart::start, {-5.0f, 0.0f}, "units", "Start"),
            F::Colour("tint", &Kart::tint, Color{1.0f, 0.5f, 0.0f}, "Paint"),
            F::Object("front", &Kart::front, Wheel::Fields(), "Front wheel", "a size", &Wheel::FromSize),
            F::List("spares", &Kart::spares, Wheel::Fields(), {0, 2}, "Spare wheels"),
            F::Group("horn", HornFields(), "The horn"),
            F::Custom<float>("mood", &Kart::mood, 0.0f, "\"calm\" or \"angry\"", "", "Mood", ReadMood),
            F::Number("seed", &Kart::seed, 7u, {}, "", "Seed"),
            F::Handled("notes", "string", "none", "Read by the caller"),
        },
        {{"a night race is at most 5 laps", [](const Kart& k) { return !k.isNight || k.laps <= 5; }}});
    return table;
}

// Reads a whole kart under a fixed file name, which the error test expects back in each error.
engine::Result<Kart> Parse(const std::string& text) {
    return engine::ParseJson<Kart>(text, "karts.json",
                                   [](const JsonReader& r) { return Kart::Fields().Read(r); });
}

TEST(FieldTable, DefaultConstructedRecordsTakeTheTableDefaults) {
    const Kart kart;
    // Required applies to JSON input only: a kart built in code still gets 3 laps, while an object
    // without "laps" is refused.
    EXPECT_EQ(kart.laps, 3);
    EXPECT_FLOAT_EQ(kart.speed, 0.5f);
    EXPECT_FALSE(kart.isNight);
    EXPECT_EQ(kart.name, "kart");
    EXPECT_EQ(kart.shape, Shape::Round);
    EXPECT_EQ(kart.start, Vector2(-5.0f, 0.0f));
    EXPECT_FLOAT_EQ(kart.tint.g, 0.5f);
    EXPECT_EQ(kart.front.size, 3);  // the nested record's own table
    EXPECT_TRUE(kart.spares.empty());
    EXPECT_FLOAT_EQ(kart.hornPitch, 440.0f);  // a group's fields, though the group is absent
    EXPECT_EQ(kart.seed, 7u);
}

TEST(FieldTable, ReadsEveryKindOfRowAndLeavesAbsentKeysAlone) {
    const auto ok = Parse(R"({"laps": 4, "isNight": true, "name": "Zed", "shape": "square",
        "start": [2, 1.5], "tint": "#00FF0080", "front": {"grip": 0.5}, "spares": [{"size": 8}],
        "horn": {"pitch": 300}, "mood": "angry", "seed": 4000000000, "notes": "anything"})");
    ASSERT_TRUE(ok.ok()) << ok.error().ToString();
    const Kart& k = ok.value();
    EXPECT_EQ(k.laps, 4);
    // "speed" is not in the text, so the table default stands.
    EXPECT_FLOAT_EQ(k.speed, 0.5f);
    EXPECT_TRUE(k.isNight);
    EXPECT_EQ(k.name, "Zed");
    EXPECT_EQ(k.shape, Shape::Square);
    EXPECT_EQ(k.start, Vector2(2.0f, 1.5f));
    EXPECT_FLOAT_EQ(k.tint.g, 1.0f);
    // The alpha byte 0x80 is 128 / 255, about 0.502, hence the tolerance.
    EXPECT_NEAR(k.tint.a, 0.5f, 0.01f);
    // "front" gives only a grip, so the size comes from the wheel's own table.
    EXPECT_EQ(k.front.size, 3);
    EXPECT_FLOAT_EQ(k.front.grip, 0.5f);
    ASSERT_EQ(k.spares.size(), 1u);
    EXPECT_EQ(k.spares[0].size, 8);
    EXPECT_FLOAT_EQ(k.hornPitch, 300.0f);
    // The same holds inside a group: "horn" is present but "length" is not.
    EXPECT_FLOAT_EQ(k.hornLength, 0.5f);
    EXPECT_FLOAT_EQ(k.mood, 1.0f);
    // Above the largest signed 32-bit value, 2147483647, so a detour through int would break it.
    EXPECT_EQ(k.seed, 4000000000u);

    // A bare number where an object is expected goes through Wheel::FromSize.
    const auto shorthand = Parse(R"({"laps": 1, "front": 5})");
    ASSERT_TRUE(shorthand.ok()) << shorthand.error().ToString();
    EXPECT_EQ(shorthand.value().front.size, 5);
}

// ReadOver starts from the values already in the record, where Read starts from the defaults. The
// horn shows the difference: its length stays 2 and does not fall back to 0.5, although the group
// itself is present in the text.
TEST(FieldTable, ReadingOverARecordKeepsWhatTheObjectLeavesOut) {
    Kart base;
    base.laps = 9;
    base.name = "base";
    base.hornLength = 2.0f;
    const auto error = engine::ReadJsonText(R"({"laps": 2, "horn": {"pitch": 100}})", "karts.json",
                                            [&](const JsonReader& r) { Kart::Fields().ReadOver(r, base); });
    // The optional error holds a value only on failure, so an empty one means the read went
    // through.
    ASSERT_FALSE(error) << error->ToString();
    EXPECT_EQ(base.laps, 2);
    EXPECT_EQ(base.name, "base");
    EXPECT_FLOAT_EQ(base.hornPitch, 100.0f);
    EXPECT_FLOAT_EQ(base.hornLength, 2.0f);
}

TEST(FieldTable, ReportsFilePathAndReason) {
    struct Case {
        const char* what;
        const char* json;
        // Compared exactly: dots join nested keys and brackets number list elements. It is empty
        // when the failure concerns the whole record, as with a broken rule.
        const char* path;
        const char* reason;  // must appear in the reason
    };
    // Objects that test another key still give "laps", since its absence would be an error of its
    // own. Near and far misspellings differ: "sped" gets a suggestion, while "gravityScale" gets
    // the list of keys. The shorthand 6 is refused in "spares" because that row, unlike "front",
    // was given no reader for bare numbers.
    const Case cases[] = {
        {"misspelt key", R"({"laps": 1, "sped": 2})", "sped", "did you mean \"speed\"?"},
        {"key from elsewhere", R"({"laps": 1, "gravityScale": 2})", "gravityScale",
         "expected one of \"laps\""},
        {"missing required key", R"({"speed": 2})", "laps", "missing required field"},
        {"out of range", R"({"laps": 11})", "laps", "between 1 and 10, found 11"},
        {"below an open-ended range", R"({"laps": 1, "speed": -1})", "speed", "of at least 0, found -1"},
        {"wrong type", R"({"laps": 1, "isNight": "yes"})", "isNight", "expected a boolean"},
        {"unknown choice", R"({"laps": 1, "shape": "oval"})", "shape", "\"round\", \"square\""},
        {"bad colour", R"({"laps": 1, "tint": "orange"})", "tint", "#RRGGBB"},
        {"bad point", R"({"laps": 1, "start": [1]})", "start", "[x, y]"},
        {"misspelt key in a nested record", R"({"laps": 1, "front": {"sise": 2}})", "front.sise",
         "did you mean \"size\"?"},
        {"shorthand out of range", R"({"laps": 1, "front": 12})", "front", "between 1 and 9"},
        {"list too long", R"({"laps": 1, "spares": [{}, {}, {}]})", "spares", "at most 2 elements"},
        {"bad list element", R"({"laps": 1, "spares": [{}, {"size": 0}]})", "spares[1].size",
         "between 1 and 9"},
        {"shorthand in a list", R"({"laps": 1, "spares": [{}, 6]})", "spares[1]", "expected an object"},
        {"group without its required key", R"({"laps": 1, "horn": {"length": 1}})", "horn.pitch",
         "missing required field"},
        {"misspelt key in a group", R"({"laps": 1, "horn": {"pitch": 100, "lenght": 1}})", "horn.lenght",
         "did you mean \"length\"?"},
        {"custom reader", R"({"laps": 1, "mood": "sad"})", "mood", "calm or angry"},
        {"negative unsigned", R"({"laps": 1, "seed": -1})", "seed", "between 0 and 4294967295"},
        {"broken rule", R"({"laps": 7, "isNight": true})", "", "a night race is at most 5 laps"},
        {"not an object", R"([1, 2])", "", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto kart = Parse(c.json);
        ASSERT_FALSE(kart.ok());
        EXPECT_EQ(kart.error().file, "karts.json");
        EXPECT_EQ(kart.error().jsonPath, c.path) << kart.error().ToString();
        // Only a part of the reason is matched, so the rest of the wording may change without
        // breaking the case.
        EXPECT_NE(kart.error().reason.find(c.reason), std::string::npos) << kart.error().ToString();
    }
}

TEST(FieldTable, DescribesEveryKeyForTheReference) {
    const FieldSchema& schema = Kart::Fields();
    struct Expected {
        const char* key;
        const char* type;
        const char* defaultText;
        const char* range;
        const char* unit;
    };
    // The texts a reader of the reference sees, not the raw values. The tint's green of 0.5
    // becomes 127.5 of 255 and is rounded to 0x80, giving #FF8000. "seed" was given no range, so
    // the limits of its unsigned type appear. "mood" shows the stored number 0, not the word
    // "calm".
    const Expected rows[] = {
        {"laps", "integer", "required", "1 to 10", ""},
        {"speed", "number", "0.5", "at least 0", "units/s"},
        {"isNight", "boolean", "false", "", ""},
        {"name", "string", "\"kart\"", "", ""},
        {"shape", "one of \"round\", \"square\"", "\"round\"", "", ""},
        {"start", "[x, y]", "[-5, 0]", "", "units"},
        {"tint", "colour \"#RRGGBB\" or \"#RRGGBBAA\"", "\"#FF8000\"", "", ""},
        {"front", "object, or a size", "its fields' defaults", "", ""},
        {"spares", "array of objects", "[]", "0 to 2 elements", ""},
        {"horn", "object", "its fields' defaults", "", ""},
        {"mood", "\"calm\" or \"angry\"", "0", "", ""},
        {"seed", "integer", "7", "0 to 4294967295", ""},
        {"notes", "string", "none", "", ""},
    };
    // Ties the list to the table: a row added to Kart without an entry above fails here.
    ASSERT_EQ(schema.Rows().size(), std::size(rows));
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.key);
        const FieldSchema::Row* row = schema.Find(e.key);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->type, e.type);
        EXPECT_EQ(row->defaultText, e.defaultText);
        EXPECT_EQ(row->range, e.range);
        EXPECT_EQ(row->unit, e.unit);
    }
    // Compares addresses: the row must point at the wheel's shared table, not at a copy.
    EXPECT_EQ(schema.Find("front")->nested, &Wheel::Fields());
    EXPECT_EQ(schema.Find("spares")->nesting, FieldSchema::Nesting::List);
    EXPECT_EQ(schema.Find("horn")->nesting, FieldSchema::Nesting::Group);
    ASSERT_EQ(schema.RuleTexts().size(), 1u);
}

// Both documents lead to Wheel: the karts through "front" and "spares", the garage directly under
// the key "spare". Its section must still be printed once and name all three uses.
TEST(ContentReference, PrintsEachRecordOnceWithEveryPlaceItIsRead) {
    using Document = engine::ContentReference::Document;
    const Document documents[] = {
        {"content/karts.json", "The karts.", "", &Kart::Fields()},
        {"content/garage.json", "Spare parts.", "spare", &Wheel::Fields()},
    };
    const std::string text = engine::ContentReference::Markdown("Content", "Intro.", documents);

    // Counts how often a text occurs, moving on one character after each hit. The newline in the
    // headings passed below keeps a longer heading with the same beginning from being counted.
    const auto count = [&](const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("### Wheel\n"), 1u);
    EXPECT_EQ(count("### kart horn\n"), 1u);
    EXPECT_EQ(count("## content/garage.json\n"), 1u);
    // The wheel is first reached from the karts, so it is printed there, with every use.
    EXPECT_LT(text.find("### Wheel"), text.find("## content/garage.json"));
    EXPECT_NE(text.find("Read at `front` in [Kart](#kart), `spares[]` in [Kart](#kart) and `spare`."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("| `laps` | integer | required | 1 to 10 |  | Laps |"), std::string::npos) << text;
    EXPECT_NE(text.find("object, or a size ([Wheel](#wheel))"), std::string::npos) << text;
    // Checks the escaped form of the bar placed in the wheel's "size" row.
    EXPECT_NE(text.find("Size \\| class"), std::string::npos) << "a | would split the table cell";
    EXPECT_NE(text.find("Rules:\n\n- a night race is at most 5 laps\n"), std::string::npos) << text;
    ASSERT_FALSE(text.empty());
    // The text must end in exactly one newline, so the last character is checked first and then
    // the last two.
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.substr(text.size() - 2), "\n\n");
    // Anchors are lower case with hyphens for spaces, the form that the links above such as #kart
    // rely on.
    EXPECT_EQ(engine::ContentReference::Anchor("voice vibrato"), "voice-vibrato");
    EXPECT_EQ(engine::ContentReference::Anchor("SynthVoice"), "synthvoice");
}

}  // namespace
