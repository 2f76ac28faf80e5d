/*
 * Tests how JSON gets from text or a file to a value, and above all how each failure is worded.
 * Most cases hand ReadLaps to ParseJson or LoadJsonFile and compare the error line. The first half
 * works on text in memory and covers syntax errors, number overflow and duplicate keys. The second
 * half uses a fresh temporary directory per test for missing, locked, oversized and special files,
 * ending with the limits on depth and size that text and files share.
 */
#include "engine/content/JsonLoad.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using engine::ContentError;
using engine::JsonReader;
using engine::LoadJsonFile;
using engine::ParseJson;
using engine::Result;

// The smallest useful reader: it asks for one required integer, so a success shows that the text
// was really read.
int ReadLaps(const JsonReader& r) { return r.Req<int>("laps"); }

struct SyntaxCase {
    const char* name;
    const char* text;
    const char* position;  // as it must appear in the reason
};

const SyntaxCase kSyntaxCases[] = {
    {"MissingValue", "{\n  \"laps\": 1,\n  \"name\": }\n", "line 3, column 11"},
    {"TrailingComma", "{\n  \"laps\": 1,\n}", "line 3, column 1"},
    // The parser stops on the character after the bad word.
    {"BadLiteral", "{\n\"laps\": tru }", "line 2, column 12"},
    {"Empty", "", "line 1, column 1"},
    {"UnterminatedObject", "{\"laps\": 1", "line 1, column 11"},
    {"TextAfterDocument", "{\"laps\": 1}\n}", "line 2, column 1"},
    {"ControlCharacterInString", "{\"laps\": 1,\n \"name\": \"a\tb\"}", "line 2, column 12"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SyntaxCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const SyntaxCase& c, std::ostream* os) { *os << c.name; }

class JsonSyntaxErrorTest : public testing::TestWithParam<SyntaxCase> {};

TEST_P(JsonSyntaxErrorTest, ReportsLineAndColumn) {
    const SyntaxCase& c = GetParam();
    const Result<int> result = ParseJson<int>(c.text, "content/levels/level07.json", ReadLaps);
    ASSERT_FALSE(result.ok());
    const ContentError& error = result.error();
    EXPECT_EQ(error.file, "content/levels/level07.json");
    EXPECT_EQ(error.jsonPath, "");
    // Only the start of the reason is fixed here; what follows the position is the JSON library's
    // own wording.
    const std::string prefix = std::string("invalid JSON at ") + c.position + ": ";
    EXPECT_EQ(error.reason.substr(0, prefix.size()), prefix) << error.reason;
    // The library's own "[json.exception...] parse error at ..." preamble is dropped.
    EXPECT_EQ(error.reason.find("json.exception"), std::string::npos) << error.reason;
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonSyntaxErrorTest, testing::ValuesIn(kSyntaxCases),
                         [](const testing::TestParamInfo<SyntaxCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs each to be unique, which limits what the name
                             // column may hold.
                             return std::string(info.param.name);
                         });

TEST(JsonLoadTest, SyntaxErrorReadsAsOneLine) {
    const Result<int> result = ParseJson<int>("{\n  \"laps\": }", "content/levels/level07.json", ReadLaps);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(
        result.error().ToString(),
        "content/levels/level07.json: invalid JSON at line 2, column 11: syntax error while parsing value - "
        "unexpected '}'; expected '[', '{', or a literal");
}

TEST(JsonLoadTest, NumberTooLargeToParseIsAnError) {
    // 1e999 is correct JSON syntax but lies beyond the range of a double, about 1.8e308. It is
    // therefore an error without a line and column.
    const Result<int> result = ParseJson<int>(R"({"laps": 1e999})", "a.json", ReadLaps);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().ToString(), "a.json: invalid JSON: number overflow parsing '1e999'");
}

TEST(JsonLoadTest, DuplicateKeyIsReportedAtItsPath) {
    struct Case {
        const char* text;
        const char* path;
    };
    const Case cases[] = {
        {R"({"laps": 1, "laps": 2})", "laps"},
        {R"({"rounds": [{"goal": 1}, {"goal": 2, "start": 0, "goal": 3}]})", "rounds[1].goal"},
        // Scalars, arrays and objects all count as elements when numbering.
        {R"({"a": [1, [2, 3], {"b": 1}, {"c": 1, "c": 2}]})", "a[3].c"},
        {R"([[], {"x": {"y": 1, "y": 1}}])", "[1].x.y"},
    };
    for (const Case& c : cases) {
        // The reader looks at nothing and would succeed, so the error must come from the parsing
        // step itself, whether or not anyone asks for the repeated key.
        const Result<int> result = ParseJson<int>(c.text, "a.json", [](const JsonReader&) { return 0; });
        ASSERT_FALSE(result.ok()) << c.text;
        EXPECT_EQ(result.error().ToString(),
                  std::string("a.json: ") + c.path + ": key appears more than once in its object");
    }
}

// Keys are compared within one object only: "goal" occurs three times here, in three different
// objects.
TEST(JsonLoadTest, SameKeyInSiblingObjectsIsFine) {
    const Result<int> result =
        ParseJson<int>(R"({"rounds": [{"goal": 1}, {"goal": 2}], "goal": 3})", "a.json",
                       [](const JsonReader& r) { return r.Req<int>("goal"); });
    ASSERT_TRUE(result.ok()) << result.error().ToString();
    EXPECT_EQ(result.value(), 3);
}

class JsonFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X characters of this string in place and creates the directory, so
        // tests running side by side do not share files.
        std::string pattern = (std::filesystem::temp_directory_path() / "gs-json-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // One test takes all rights away from locked.json, and they are given back before the
        // removal. In the other tests the file does not exist, which the error code absorbs.
        std::filesystem::permissions(dir / "locked.json", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        std::filesystem::path path = dir / name;
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the path is returned. Binary mode keeps its bytes unchanged.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path dir;
};

TEST_F(JsonFileTest, LoadsAWellFormedFile) {
    const Result<int> result = LoadJsonFile<int>(Write("level01.json", R"({"laps": 3})"), ReadLaps);
    ASSERT_TRUE(result.ok()) << result.error().ToString();
    EXPECT_EQ(result.value(), 3);
}

TEST_F(JsonFileTest, ErrorsNameTheFileAsGiven) {
    const std::filesystem::path path = Write("level02.json", "{\"laps\": \"three\"}");
    const Result<int> result = LoadJsonFile<int>(path, ReadLaps);
    ASSERT_FALSE(result.ok());
    // The error starts with the path exactly as it was passed in, followed by the path inside the
    // JSON and the reason.
    EXPECT_EQ(result.error().ToString(), path.string() + ": laps: expected an integer, found a string");
}

TEST_F(JsonFileTest, MissingFileIsAnError) {
    // The parent folder is missing as well, and the message is the same as for a missing file
    // alone.
    const std::filesystem::path path = dir / "levels" / "level99.json";
    const Result<int> result = LoadJsonFile<int>(path, ReadLaps);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().ToString(), path.string() + ": file not found");
}

TEST_F(JsonFileTest, DirectoryIsAnError) {
    const Result<int> result = LoadJsonFile<int>(dir, ReadLaps);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().ToString(), dir.string() + ": is a directory, not a file");
}

TEST_F(JsonFileTest, UnreadableFileIsAnError) {
    // Root may open the file in spite of its permissions, so the expected failure would not
    // happen.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads files regardless of permissions";
    }
    const std::filesystem::path path = Write("locked.json", R"({"laps": 3})");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    const Result<int> result = LoadJsonFile<int>(path, ReadLaps);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().ToString(), path.string() + ": cannot open file: Permission denied");
}

TEST_F(JsonFileTest, FilesThatCouldHangOrExhaustTheGameAreErrors) {
    // Recursion over this many levels could use up the stack, so the depth has to be bounded while
    // parsing.
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    // The outer object is itself one level, so both loops start at 1 and add kMaxDepth - 1 arrays.
    // The result sits exactly on the limit and must still load.
    std::string atLimit = "{\"laps\": 3, \"x\": ";
    for (int i = 1; i < engine::JsonLimits::kMaxDepth; ++i) atLimit += "[";
    for (int i = 1; i < engine::JsonLimits::kMaxDepth; ++i) atLimit += "]";
    atLimit += "}";
    // The padding alone is kMaxBytes long, so the quotes and keys around it push the file just
    // over the limit.
    const std::string huge =
        "{\"laps\": 3, \"pad\": \"" + std::string(engine::JsonLimits::kMaxBytes, 'x') + "\"}";
    const std::filesystem::path fifo = dir / "fifo.json";
    // Opening a FIFO for reading normally waits until someone opens it for writing. A loader that
    // did so before checking the file type would hang the test here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        const char* label;
        std::filesystem::path path;
        std::string expected;  // the whole error after the file name; empty: loads
    };
    // In the first case the reported path stops at the depth limit and does not run on for 60,000
    // steps. /dev/zero never ends, so it has to be refused by its type, not by its size.
    const Case cases[] = {
        {"60,000 levels deep", Write("deep.json", deep),
         ": "
         "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]"
         "[0]"
         "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: nested "
         "more "
         "than 64 levels deep"},
        {"64 levels deep", Write("deep-enough.json", atLimit), ""},
        {"over 8 MiB", Write("huge.json", huge),
         ": is " + std::to_string(huge.size()) + " bytes, more than the 8 MiB a content file may have"},
        {"a FIFO", fifo, ": is not a regular file (a device, a FIFO or a socket cannot be content)"},
        {"an endless device", "/dev/zero",
         ": is not a regular file (a device, a FIFO or a socket cannot be content)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The extra key "x" in the accepted file does no harm, because ReadLaps asks only for
        // "laps" and does not check for unknown keys.
        const Result<int> result = LoadJsonFile<int>(c.path, ReadLaps);
        if (c.expected.empty()) {
            ASSERT_TRUE(result.ok()) << result.error().ToString();
            EXPECT_EQ(result.value(), 3);
        } else {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().ToString(), c.path.string() + c.expected);
        }
    }
    // Text handed over already read obeys the same bounds.
    EXPECT_NE(ParseJson<int>(deep, "remote", ReadLaps).error().ToString().find("nested more than 64"),
              std::string::npos);
}

}  // namespace
