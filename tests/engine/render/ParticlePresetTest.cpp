/*
 * Checks how effect text in JSON turns into a ParticlePreset and how a preset reaches live
 * particle systems. Parsing returns a Result, so a test asserts ok() before it reads value() or
 * error(). A parsed preset then goes one of two ways: ApplyTo writes it onto a component that
 * exists already, while Build creates a tree of objects with a system on each. The error cases are
 * a table run through one parameterised test, which compares file, JSON path and part of the
 * reason. Library text holds several named effects under "effects" and is accepted or refused as a
 * whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/render/ParticlePreset.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteBuilder.hpp"
#include "engine/render/SpriteLibrary.hpp"

using namespace engine;

namespace {

using Settings = ParticleSettings;

// Mixes the accepted forms on purpose: startLifetime is a [min, max] pair while startSpeed is a
// single number, and the second burst gives a count but no time or cycles. The file loading test
// writes the same text to disk and expects its maxParticles of 120, so change both together.
constexpr const char* kFire = R"({
  "duration": 2.5,
  "looping": false,
  "playOnAwake": false,
  "useUnscaledTime": true,
  "startLifetime": [0.4, 0.9],
  "startSpeed": 1.5,
  "startSize": [0.2, 0.45],
  "startRotation": [0, 360],
  "angularVelocity": [-90, 90],
  "startColor": ["#FFD040", "#FF6010"],
  "colorOverLifetime": ["#FFFFFFFF", "#80202000"],
  "sizeOverLifetime": [1.0, 0.3],
  "fadeIn": 0.15,
  "fadeOut": 0.4,
  "gravityModifier": -2,
  "drag": 1.25,
  "inheritVelocity": 0.3,
  "rateOverTime": 40,
  "rateOverDistance": 3,
  "bursts": [{"time": 0.5, "count": 12, "cycles": 2, "interval": 0.25}, {"count": 4}],
  "shape": {"type": "box", "size": [0.6, 0.2], "angle": 15, "direction": 80, "offset": [0, 0.1]},
  "simulationSpace": "local",
  "maxParticles": 120,
  "look": "streak",
  "velocityStretch": 0.1,
  "sortingOrder": 7
})";

TEST(ParticlePresetTest, ReadsEveryField) {
    const Result<ParticlePreset> r = ParticlePreset::ParseText(kFire, "fire.json");
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    const Settings& s = r.value().settings;
    EXPECT_FLOAT_EQ(s.duration, 2.5f);
    EXPECT_FALSE(s.looping);
    EXPECT_FALSE(s.playOnAwake);
    EXPECT_TRUE(s.useUnscaledTime);
    EXPECT_FLOAT_EQ(s.startLifetime.min, 0.4f);
    EXPECT_FLOAT_EQ(s.startLifetime.max, 0.9f);
    // A single number fills both ends of the range, so 1.5 gives min 1.5 and max 1.5.
    EXPECT_FLOAT_EQ(s.startSpeed.min, 1.5f);
    EXPECT_FLOAT_EQ(s.startSpeed.max, 1.5f);
    EXPECT_FLOAT_EQ(s.startSize.max, 0.45f);
    EXPECT_FLOAT_EQ(s.startRotation.max, 360.0f);
    EXPECT_FLOAT_EQ(s.angularVelocity.min, -90.0f);
    // Two hex digits make one channel, scaled by 255: the D0 in "#FFD040" is 208 / 255, about
    // 0.816. The pair of colours is a range, so the first lands in min and the second in max.
    EXPECT_FLOAT_EQ(s.startColor.min.g, 0xD0 / 255.0f);
    EXPECT_FLOAT_EQ(s.startColor.max.b, 0x10 / 255.0f);
    // Eight digits carry alpha last: "#80202000" has red 0x80 and alpha 00, a particle that has
    // faded out completely by its death.
    EXPECT_FLOAT_EQ(s.colorOverLifetime.end.r, 0x80 / 255.0f);
    EXPECT_FLOAT_EQ(s.colorOverLifetime.end.a, 0.0f);
    EXPECT_FLOAT_EQ(s.sizeOverLifetime.end, 0.3f);
    EXPECT_FLOAT_EQ(s.fadeIn, 0.15f);
    EXPECT_FLOAT_EQ(s.fadeOut, 0.4f);
    EXPECT_FLOAT_EQ(s.gravityModifier, -2.0f);
    EXPECT_FLOAT_EQ(s.drag, 1.25f);
    EXPECT_FLOAT_EQ(s.inheritVelocity, 0.3f);
    EXPECT_FLOAT_EQ(s.rateOverTime, 40.0f);
    EXPECT_FLOAT_EQ(s.rateOverDistance, 3.0f);
    ASSERT_EQ(s.bursts.size(), 2u);
    EXPECT_FLOAT_EQ(s.bursts[0].time, 0.5f);
    EXPECT_EQ(s.bursts[0].count, 12);
    EXPECT_EQ(s.bursts[0].cycles, 2);
    EXPECT_FLOAT_EQ(s.bursts[0].interval, 0.25f);
    // The second burst names its count alone. It must come out at time 0 with one cycle, which is
    // a single shot at the start of the loop.
    EXPECT_FLOAT_EQ(s.bursts[1].time, 0.0f);
    EXPECT_EQ(s.bursts[1].cycles, 1);
    EXPECT_EQ(s.shape, Settings::EmitterShape::Box);
    EXPECT_FLOAT_EQ(s.boxSize.x, 0.6f);
    EXPECT_FLOAT_EQ(s.coneAngle, 15.0f);
    EXPECT_FLOAT_EQ(s.direction, 80.0f);
    EXPECT_FLOAT_EQ(s.shapeOffset.y, 0.1f);
    EXPECT_EQ(s.simulationSpace, Settings::SimulationSpace::Local);
    EXPECT_EQ(s.maxParticles, 120);
    EXPECT_EQ(s.look, Settings::Look::Streak);
    EXPECT_FLOAT_EQ(s.velocityStretch, 0.1f);
    // The sorting order sits on the preset and not in its settings, because it is optional there.
    EXPECT_EQ(r.value().sortingOrder, 7);
}

TEST(ParticlePresetTest, AnEmptyEffectKeepsTheDefaults) {
    const Result<ParticlePreset> r = ParticlePreset::ParseText("{}", "empty.json");
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    // Compares with freshly constructed settings instead of literal numbers, so that changing a
    // default does not break this test.
    const Settings defaults;
    const Settings& s = r.value().settings;
    EXPECT_EQ(s.looping, defaults.looping);
    EXPECT_EQ(s.maxParticles, defaults.maxParticles);
    EXPECT_EQ(s.look, defaults.look);
    EXPECT_EQ(s.shape, defaults.shape);
    EXPECT_FLOAT_EQ(s.rateOverTime, defaults.rateOverTime);
    EXPECT_EQ(s.colorOverLifetime.end, defaults.colorOverLifetime.end);
    // No value is different from 0 here: it is how ApplyTo knows to leave the component's own
    // order alone.
    EXPECT_FALSE(r.value().sortingOrder.has_value());
    EXPECT_TRUE(r.value().children.empty());
}

struct BadCase {
    const char* name;
    const char* json;
    const char* path;
    const char* reason;  // a part of it
};

class ParticlePresetErrorTest : public testing::TestWithParam<BadCase> {};

// Parses one bad text and checks where the error points. The path is compared exactly, the reason
// as a substring, so its wording may change around the expected part.
TEST_P(ParticlePresetErrorTest, NamesThePathAndTheReason) {
    const BadCase& c = GetParam();
    const Result<ParticlePreset> r = ParticlePreset::ParseText(c.json, "bad.json");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().file, "bad.json");
    EXPECT_EQ(r.error().jsonPath, c.path) << r.error().ToString();
    EXPECT_NE(r.error().reason.find(c.reason), std::string::npos) << r.error().ToString();
}

// The path goes as deep as the fault: a zero lifetime is blamed on startLifetime[0], but an
// upside-down range on startSize as a whole, since neither number is wrong alone. Misspelt keys
// are errors too, inside shapes and children as well. Look and sprite depend on each other: the
// sprite look without a sprite and a sprite without that look are both reported at "sprite". A
// name is refused on the root, while children may have one. The first column becomes the test
// name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticlePresetErrorTest,
    testing::Values(BadCase{"RangeUpsideDown", R"({"startSize": [0.5, 0.2]})", "startSize",
                            "min is above max"},
                    BadCase{"RangeOfThree", R"({"startSpeed": [1, 2, 3]})", "startSpeed", "[min, max]"},
                    BadCase{"NegativeSize", R"({"startSize": -1})", "startSize", ""},
                    BadCase{"ZeroLifetime", R"({"startLifetime": [0, 1]})", "startLifetime[0]", ""},
                    BadCase{"NotAColour", R"({"startColor": "red"})", "startColor", "expected a colour"},
                    BadCase{"LifetimeColourNeedsTwo", R"({"colorOverLifetime": "#FFFFFF"})",
                            "colorOverLifetime", "death colour"},
                    BadCase{"UnknownShape", R"({"shape": {"type": "hexagon"}})", "shape.type", ""},
                    BadCase{"ShapeTypo", R"({"shape": {"type": "cone", "radus": 1}})", "shape.radus", ""},
                    BadCase{"UnknownLook", R"({"look": "blob"})", "look", ""},
                    BadCase{"SpriteLookNeedsASprite", R"({"look": "sprite"})", "sprite", ""},
                    BadCase{"SpriteWithoutSpriteLook", R"({"sprite": "heart"})", "sprite", "look"},
                    BadCase{"TypoInAKey", R"({"startLifetim": 1})", "startLifetim", ""},
                    BadCase{"EmptyPool", R"({"maxParticles": 0})", "maxParticles", ""},
                    BadCase{"FadeInOverWholeLife", R"({"fadeIn": 2})", "fadeIn", ""},
                    BadCase{"BurstWithoutCount", R"({"bursts": [{"time": 0}]})", "bursts[0].count", ""},
                    BadCase{"NameOnlyForChildren", R"({"name": "Smoke"})", "name", ""},
                    BadCase{"ChildTypo", R"({"children": [{"nmae": "Smoke"}]})", "children[0].nmae", ""},
                    BadCase{"WrongType", R"({"looping": "yes"})", "looping", ""}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(ParticlePresetTest, ApplyToWritesTheSettingsAndResolvesTheSprite) {
    SpriteLibrary sprites;
    const Sprite* heart =
        sprites.Add("heart", SpriteBuilder().Circle({0, 0}, 0.5f, ShapeStyle::Filled(Color::Red())).Build());
    Scene scene;
    auto* ps = scene.CreateObject("Hearts")->AddComponent<ParticleSystem>();
    // A value the preset does not mention, set beforehand to show that it survives ApplyTo.
    ps->sortingOrder = 3;

    Result<ParticlePreset> r =
        ParticlePreset::ParseText(R"({"look": "sprite", "sprite": "heart", "rateOverTime": 5})", "h.json");
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    EXPECT_TRUE(r.value().ApplyTo(*ps, &sprites));
    EXPECT_EQ(ps->sprite, heart);
    EXPECT_FLOAT_EQ(ps->rateOverTime, 5.0f);
    EXPECT_EQ(ps->sortingOrder, 3);  // not in the preset: left alone

    // The Result is not const, so the preset can be altered in place and applied again to the same
    // component.
    r.value().spriteName = "missing";
    r.value().sortingOrder = 9;
    // A sprite that cannot be found gives false but does not stop the rest: the order 9 is still
    // written, and the heart from the first call is replaced by null instead of lingering.
    EXPECT_FALSE(r.value().ApplyTo(*ps, &sprites));
    EXPECT_EQ(ps->sprite, nullptr);
    EXPECT_EQ(ps->sortingOrder, 9);
    // Without a library the name cannot be resolved either, so this also reports false.
    EXPECT_FALSE(r.value().ApplyTo(*ps));
}

// Builds three levels, Explosion over Debris over Sparks, with Smoke beside Debris. Rates are 0
// and the burst counts 5, 8 and 3 differ, so settings that landed on the wrong system would show
// up in the counts.
TEST(ParticlePresetTest, BuildMakesTheWholeEffectTreeReadyBeforeItWakes) {
    const Result<ParticlePreset> r = ParticlePreset::ParseText(R"({
      "playOnAwake": false, "bursts": [{"count": 5}], "rateOverTime": 0,
      "children": [
        {"name": "Debris", "position": [0.5, 0.25], "playOnAwake": false, "bursts": [{"count": 8}],
         "rateOverTime": 0, "look": "square",
         "children": [{"name": "Sparks", "playOnAwake": false, "bursts": [{"count": 3}], "rateOverTime": 0}]},
        {"name": "Smoke", "rateOverTime": 0}
      ]})",
                                                               "explosion.json");
    ASSERT_TRUE(r.ok()) << r.error().ToString();

    Scene scene;
    GameObject* parent = scene.CreateObject("Level");
    // The root's name comes from the caller, as the JSON may name children but not the root.
    ParticleSystem* root = r.value().Build(scene, "Explosion", &parent->transform());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->name, "Explosion");
    EXPECT_EQ(root->transform()->parent(), &parent->transform());
    GameObject* debris = root->gameObject()->FindChild("Debris");
    ASSERT_NE(debris, nullptr);
    EXPECT_FLOAT_EQ(debris->transform().localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(debris->transform().localPosition().y, 0.25f);
    ASSERT_NE(debris->FindChild("Sparks"), nullptr);
    EXPECT_EQ(debris->GetComponent<ParticleSystem>()->look, Settings::Look::Square);
    auto* smoke = root->gameObject()->FindChild("Smoke")->GetComponent<ParticleSystem>();

    // Two steps give playOnAwake its chance to act. The root must stay silent, which holds if its
    // false was in place in time.
    scene.Step(2);
    EXPECT_FALSE(root->isPlaying());
    EXPECT_TRUE(smoke->isEmitting());  // its own playOnAwake was left on

    // Play without an argument reaches the descendants too: Debris and Sparks have playOnAwake
    // off, so this call is what fires their bursts.
    root->Play();
    scene.Step(2);
    EXPECT_EQ(root->particleCount(), 5);
    EXPECT_EQ(debris->GetComponent<ParticleSystem>()->particleCount(), 8);
    EXPECT_EQ(debris->FindChild("Sparks")->GetComponent<ParticleSystem>()->particleCount(), 3);
}

TEST(ParticlePresetTest, LibrariesLoadByNameAndFailAsAWhole) {
    const Result<ParticlePreset::Named> good = ParticlePreset::ParseLibraryText(
        R"({"effects": {"smoke": {"look": "softCircle"}, "sparks": {"look": "streak"}}})", "fx.json");
    ASSERT_TRUE(good.ok()) << good.error().ToString();
    ASSERT_EQ(good.value().size(), 2u);
    EXPECT_EQ(good.value()[0].first, "smoke");
    EXPECT_EQ(good.value()[1].second.settings.look, Settings::Look::Streak);

    // One bad entry fails the whole library, although "smoke" is valid. The effect's name becomes
    // part of the path, which leads the reader to the right entry.
    const Result<ParticlePreset::Named> bad = ParticlePreset::ParseLibraryText(
        R"({"effects": {"smoke": {}, "fire": {"startSize": [2, 1]}}})", "fx.json");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().jsonPath, "effects.fire.startSize");
}

TEST(ParticlePresetTest, LoadsFilesAndReportsMissingOnes) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "gearstorm-particle-preset-test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "fire.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile opens it. Leftovers of an earlier run do no harm: create_directories
    // accepts an existing folder and ofstream truncates the file.
    std::ofstream(file) << kFire;
    const Result<ParticlePreset> loaded = ParticlePreset::LoadFile(file);
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    EXPECT_EQ(loaded.value().settings.maxParticles, 120);

    const Result<ParticlePreset::Named> missing = ParticlePreset::LoadLibraryFile(dir / "none.json");
    ASSERT_FALSE(missing.ok());
    // Matched as a substring, because the temporary directory in front of the name differs between
    // machines.
    EXPECT_NE(missing.error().file.find("none.json"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
