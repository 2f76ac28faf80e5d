/*
 * Guards the content readers from four sides: the shipped files give known values, records made in
 * code keep their defaults, misspelt keys are reported with a suggestion, and the committed
 * reference page matches the one generated now. The first two tests feed name, actual and expected
 * triples to ExpectPins. The shipped files are read from the source tree, so a deliberate change
 * of a pinned value in the content needs the same change here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "engine/audio/SoundBankReader.hpp"
#include "engine/content/JsonLoad.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/app/GameContentReference.hpp"
#include "game/flow/LevelLoader.hpp"

using namespace game;

namespace {

// The content directory of the source tree, given by the build as a macro. The reference test
// takes its parent path, which gives the project directory only if the macro has no trailing
// slash: the parent of "x/content/" is "x/content".
const std::filesystem::path kContent = GEARSTORM_SOURCE_CONTENT_DIR;

// Loads one shipped file and unwraps the result. A failure is recorded with its text and a
// default-made T is returned, because a fatal assertion cannot be used in a function that returns
// a value. Callers therefore check sizes before they index into what they get.
template <class T, class Fn>
T LoadShipped(const char* file, Fn&& parse) {
    auto result = engine::LoadJsonFile<T>(kContent / file, std::forward<Fn>(parse));
    if (!result) ADD_FAILURE() << result.error().ToString();
    return result ? std::move(result).value() : T{};
}

// One expected value with the name to print when it is off. Everything is held as double, so
// integers need a cast in the braced lists, where int to double counts as narrowing, and flags are
// written as 1 or 0.
struct Pin {
    const char* what;
    double actual;
    double expected;
};

void ExpectPins(std::initializer_list<Pin> pins) {
    // Float fields are compared with float literals such as 0.9f, so both sides widen to the same
    // double. The tolerance only matters for small values: near 220 neighbouring floats are about
    // 1.5e-5 apart, so there the match has to be exact.
    for (const Pin& pin : pins) EXPECT_NEAR(pin.actual, pin.expected, 1e-5) << pin.what;
}

}  // namespace

// The values below are the shipped files' own, read before the readers moved to field
// tables: a table that drops, renames or mis-defaults a key changes one of them.
TEST(ContentTables, ShippedFilesLoadToTheSameValues) {
    const Config difficulty = LoadShipped<Config>("bots/difficulty.json", [](const engine::JsonReader& r) {
        return ContentLoader::ParseDifficulty(r);
    });
    // front and back on an empty vector are undefined, so a failed load has to stop the test here.
    // Ten entries also fit the pin below that gives the last one level 9.
    ASSERT_EQ(difficulty.difficulties.size(), 10u);
    const BotDifficulty& easy = difficulty.difficulties.front();
    const BotDifficulty& hard = difficulty.difficulties.back();
    ExpectPins({
        {"easy.baseDamage", easy.baseDamage, 3.0},
        {"easy.maxHealth", static_cast<double>(easy.maxHealth), 60},
        {"easy.delayBetweenShot", easy.delayBetweenShot, 0.9f},
        {"easy.changeToThrottleWhenFullGas", easy.changeToThrottleWhenFullGas, 30},
        {"easy.changeToComeBackToPlayer", easy.changeToComeBackToPlayer, 0.6f},
        {"easy.acceleratorVel", easy.acceleratorVel, 220},
        {"easy.chaseDistance", easy.chaseDistance, -3},
        {"hard.level", static_cast<double>(hard.level), 9},
        {"hard.targetPlayerPriority", static_cast<double>(hard.targetPlayerPriority), 1},
        {"hard.maxSpeed", hard.maxSpeed, 3.6f},
        {"hard.chaseThrottleConsumeRate", hard.chaseThrottleConsumeRate, 6},
        {"hard.isWeaponReady", hard.isWeaponReady ? 1.0 : 0.0, 1},
    });
    EXPECT_EQ(easy.icon, "bot_badge");

    const GameTuning tuning = LoadShipped<GameTuning>(
        "tuning.json", [](const engine::JsonReader& r) { return ContentLoader::ParseTuning(r); });
    ExpectPins({
        {"gravity", tuning.gravity, 80},
        {"rider.jumpPower", tuning.rider.jumpPower, 18},
        {"rider.throttleConsumeValue", tuning.rider.throttleConsumeValue, 0.2f},
        {"rider.boosterShieldTime", tuning.rider.boosterShieldTime, 10},
        {"rider.wheelMass", tuning.rider.wheelMass, 0.3f},
        {"rider.figureMass", tuning.rider.figureMass, 0.8f},
        {"camera.offset.y", tuning.camera.offset.y, 2.5},
        {"camera.defaultCamSize", tuning.camera.defaultCamSize, 4.2f},
    });

    const auto bossLevel = LevelLoader::LoadFile((kContent / "levels/level04.json").string());
    // value() is used right below, so a level that does not load must end the test with the
    // loader's own message.
    ASSERT_TRUE(bossLevel.ok()) << bossLevel.error().ToString();
    const LevelTuning& boss = bossLevel.value().tuning;
    ExpectPins({
        {"level04.timeRequire", static_cast<double>(boss.timeRequire), 150},
        {"level04.killRequire", static_cast<double>(boss.killRequire), 4},
        {"level04.totalBot", static_cast<double>(boss.totalBot), 4},
        {"level04.botLevelMax", static_cast<double>(boss.botLevelMax), 1},
        {"level04.bossLevel", static_cast<double>(boss.bossLevel), 2},
        {"level04.haveBoss", boss.haveBoss ? 1.0 : 0.0, 1},
    });

    const auto skins = LoadShipped<std::vector<SkinSet>>(
        "skins.json", [](const engine::JsonReader& r) { return ContentLoader::ParseSkins(r); });
    // The checks below index up to 25, the last of 26, so the size is asserted first.
    ASSERT_EQ(skins.size(), 26u);
    EXPECT_EQ(skins[0].name, "Starter");
    EXPECT_EQ(skins[1].name, "Patrol");
    EXPECT_FALSE(skins[0].head.shapes().empty());
    EXPECT_FALSE(skins[25].bike.shapes().empty());

    // Filled from inside the parse callback, since ReadJsonFile hands back only an error. It is
    // dereferenced only after the assertion that there was none.
    std::optional<engine::SoundBankDef> sounds;
    const auto error = engine::ReadJsonFile(kContent / "sounds.json", [&](const engine::JsonReader& r) {
        sounds = engine::SoundBankReader::Read(r);
    });
    ASSERT_FALSE(error) << error->ToString();
    // Finds a sound by name and returns a reference into the loaded bank. A missing name is
    // recorded as a failure and answered with an empty static definition, because a reference to a
    // local one would dangle.
    const auto sound = [&](const std::string& name) -> const engine::SoundDef& {
        for (const auto& named : sounds->sounds) {
            if (named.name == name) return named.sound;
        }
        ADD_FAILURE() << "no sound " << name;
        static const engine::SoundDef none;
        return none;
    };
    const engine::SoundDef& click = sound("clickSFX");
    const engine::SoundDef& combo3 = sound("combo3");
    const engine::SoundDef& countDown = sound("countDown");
    // The pins index voices[1] and speech[2] is read after them, so the sizes have to be known
    // first.
    ASSERT_EQ(click.voices.size(), 2u);
    ASSERT_EQ(countDown.speech.size(), 3u);
    ExpectPins({
        {"clickSFX.gain", click.gain, 0.55f},
        {"clickSFX.peak", click.peak, 0.9f},
        {"clickSFX.voices[0].freqEnd", click.voices[0].freqEnd, 700},
        {"clickSFX.voices[0].env.curve", click.voices[0].env.curve, 2},
        {"clickSFX.voices[1].freq", click.voices[1].freq, 0},
        {"clickSFX.voices[1].highpass.from", click.voices[1].highpass.from, 3000},
        {"clickSFX.voices[1].gain", click.voices[1].gain, 0.25f},
        {"combo3.transpose", combo3.transpose, 4},
        {"combo3.echo.delay", combo3.echo.delay, 0.08f},
        {"combo3.gain", combo3.gain, 0.7f},
        {"countDown.speech[1].at", countDown.speech[1].at, 1},
        {"countDown.speech[1].gain", countDown.speech[1].gain, 2.2f},
        {"countDown.speech[1].pitch", static_cast<double>(countDown.speech[1].pitch), 40},
    });
    EXPECT_EQ(countDown.speech[2].text, "One!");
    EXPECT_EQ(countDown.speech[2].voice, "en-us+announcer");
    // The lambda is called on the spot so that theme can be a const reference and still report a
    // missing entry. Its stated return type matters: with a deduced one the music definition would
    // be copied.
    const engine::MusicDef& theme = [&]() -> const engine::MusicDef& {
        for (const auto& named : sounds->music) {
            if (named.name == "theme") return named.music;
        }
        ADD_FAILURE() << "no theme";
        static const engine::MusicDef none;
        return none;
    }();
    ExpectPins({
        {"theme.bpm", theme.bpm, 92},
        {"theme.bars", static_cast<double>(theme.bars), 16},
        {"theme.beatsPerBar", static_cast<double>(theme.beatsPerBar), 4},
        {"theme.swing", theme.swing, 0.18f},
        {"theme.echo.feedback", theme.echo.feedback, 0.28f},
        {"theme.peak", theme.peak, 0.85f},
        {"theme.tracks", static_cast<double>(theme.tracks.size()), 6},
    });
}

// Records built in code (tests, tools, a rider without content) keep the defaults they
// had before the tables held them.
TEST(ContentTables, RecordsBuiltInCodeKeepTheirDefaults) {
    // No reader is involved, so these are the member defaults alone. Several differ from the
    // shipped values above: gravity is 111.1 here and 80 in tuning.json, and wheelMass is 1
    // against 0.3. Changing a default therefore fails this test even when the content files still
    // load as before.
    const BotDifficulty d;
    const LevelTuning l;
    const GameTuning g;
    ExpectPins({
        {"BotDifficulty.level", static_cast<double>(d.level), 0},
        {"BotDifficulty.baseDamage", d.baseDamage, 5},
        {"BotDifficulty.maxHealth", static_cast<double>(d.maxHealth), 100},
        {"BotDifficulty.distanceToShootMax", d.distanceToShootMax, 6},
        {"BotDifficulty.distanceFromPlayerToReleaseThrottle", d.distanceFromPlayerToReleaseThrottle, -8},
        {"BotDifficulty.changeToThrottleWhenFullGas", d.changeToThrottleWhenFullGas, 50},
        {"BotDifficulty.changeToComeBackToPlayer", d.changeToComeBackToPlayer, 0.1f},
        {"BotDifficulty.maxThrottleRatio", d.maxThrottleRatio, 1.6f},
        {"BotDifficulty.acceleratorVel", d.acceleratorVel, 230},
        {"BotDifficulty.chaseMaxThrottleRatio", d.chaseMaxThrottleRatio, 0},
        {"LevelTuning.timeRequire", static_cast<double>(l.timeRequire), 120},
        {"LevelTuning.killRequire", static_cast<double>(l.killRequire), 5},
        {"LevelTuning.totalBot", static_cast<double>(l.totalBot), 2},
        {"LevelTuning.totalFirstBot", static_cast<double>(l.totalFirstBot), 2},
        {"LevelTuning.botLevelMax", static_cast<double>(l.botLevelMax), 3},
        {"LevelTuning.haveBoss", l.haveBoss ? 1.0 : 0.0, 0},
        {"GameTuning.gravity", g.gravity, 111.1f},
        {"RiderTuning.jumpPower", g.rider.jumpPower, 20},
        {"RiderTuning.maxBreakingSpeed", g.rider.maxBreakingSpeed, 4},
        {"RiderTuning.throttleRefillDelayTime", g.rider.throttleRefillDelayTime, 1.5f},
        {"RiderTuning.shieldDuration", g.rider.shieldDuration, 5},
        {"RiderTuning.boosterGasAmount", g.rider.boosterGasAmount, 0.5f},
        {"RiderTuning.wheelMass", g.rider.wheelMass, 1},
        {"RiderTuning.figureMass", g.rider.figureMass, 2.4f},
        {"RiderTuning.wheelFriction", g.rider.wheelFriction, 0.9f},
        {"CameraTuning.offset.x", g.camera.offset.x, 1},
        {"CameraTuning.defaultCamSize", g.camera.defaultCamSize, 4.2f},
    });
    EXPECT_TRUE(d.icon.empty());
}

// Each case holds one wrong key and expects the error to carry the file, the full path to the key
// and the nearest known name. The text is parsed from memory, so the file column is only the label
// that the error must repeat.
TEST(ContentTables, MisspeltKeysNameTheFileThePathAndTheNearestKey) {
    using Parse = std::function<void(const engine::JsonReader&)>;
    struct Case {
        const char* file;
        std::string text;
        // The parsed value is thrown away with a void cast, since only the error counts here.
        Parse parse;
        const char* path;
        const char* suggestion;
    };
    std::ifstream shippedTuning(kContent / "tuning.json");
    std::stringstream tuningText;
    tuningText << shippedTuning.rdbuf();
    std::string typoTuning = tuningText.str();
    // The search includes the quotes, so 11 characters are replaced: nine letters and two quotes.
    // Starting from the shipped text keeps the rest of the file valid, which leaves the typo as
    // the one thing to report. If the key left tuning.json, find would give npos and replace would
    // throw.
    typoTuning.replace(typoTuning.find("\"jumpPower\""), 11, "\"jumpPowr\"");
    // The paths count array entries from 0. In the first case the typo sits in the second record,
    // so the path must say difficulties[1]; the last case goes through an object key, an array
    // index and a nested object to reach vibrato.dept.
    const Case cases[] = {
        {"bots/difficulty.json",
         R"({"difficulties": [{"chaseMaxThrottleRatio": 2, "chaseThrottleConsumeRate": 3, "chaseDistance": 0},
                              {"chaseMaxThrottleRatio": 2, "chaseThrottleConsumeRate": 3, "chaseDistance": 0,
                               "maxHealht": 80}]})",
         [](const engine::JsonReader& r) { (void)ContentLoader::ParseDifficulty(r); },
         "difficulties[1].maxHealht", "\"maxHealth\""},
        {"tuning.json", typoTuning, [](const engine::JsonReader& r) { (void)ContentLoader::ParseTuning(r); },
         "rider.jumpPowr", "\"jumpPower\""},
        {"skins.json", R"({"sets": [{"name": "x", "hed": {}}]})",
         [](const engine::JsonReader& r) { (void)ContentLoader::ParseSkins(r); }, "sets[0].hed", "\"head\""},
        {"levels/x.json", R"({"name": "x", "tuning": {"haveBos": true}, "rounds": []})",
         [](const engine::JsonReader& r) { (void)LevelLoader::Parse(r); }, "tuning.haveBos", "\"haveBoss\""},
        {"sounds.json",
         R"({"sounds": {"a": {"voices": [{"freq": 440, "vibrato": {"rate": 5, "dept": 1}}]}}})",
         [](const engine::JsonReader& r) { (void)engine::SoundBankReader::Read(r); },
         "sounds.a.voices[0].vibrato.dept", "\"depth\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto error = engine::ReadJsonText(c.text, c.file, c.parse);
        // The error is dereferenced below, so a text that parses without one has to stop the test.
        // The trace above says which file it was.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->file, c.file);
        EXPECT_EQ(error->jsonPath, c.path) << error->ToString();
        EXPECT_EQ(error->reason, std::string("unknown field, did you mean ") + c.suggestion + "?")
            << error->ToString();
    }
}

TEST(ContentTables, TheCommittedReferenceIsUpToDate) {
    const std::filesystem::path committed = kContent.parent_path() / "docs" / "content.md";
    // Opened as binary so that no line endings are translated and the comparison is byte for byte.
    std::ifstream in(committed, std::ios::binary);
    ASSERT_TRUE(in) << committed << " is missing: run `make content-doc` and commit it";
    std::stringstream text;
    text << in.rdbuf();
    const std::string current = GameContentReference::Markdown();
    // Not EXPECT_EQ on the texts: the whole file twice would bury the one line that says
    // what to do.
    if (text.str() != current) {
        std::size_t line = 1;
        const std::string old = text.str();
        const std::size_t end = std::min(old.size(), current.size());
        for (std::size_t i = 0; i < end && old[i] == current[i]; ++i) line += old[i] == '\n' ? 1 : 0;
        ADD_FAILURE() << committed << " is out of date with the field tables (first difference on line "
                      << line << "): run `make content-doc` and commit the result";
    }
}
