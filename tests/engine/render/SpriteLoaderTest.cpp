/*
 * Checks how sprite JSON becomes drawable shapes, and how a library of named sprites behaves when
 * a load succeeds, fails or replaces art. Parsing gives back either a sprite or an error that
 * holds the file, the JSON path and the reason; a library load gives back an empty optional on
 * success and the error otherwise. The parser cases work on text in memory, and only the last test
 * touches the disk, in the temp directory. Each library test builds its own library, so no state
 * passes between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/SpriteLibrary.hpp"
#include "engine/render/SpriteLoader.hpp"

using namespace engine;

namespace {

// Six shapes of different types, which the test below reads by index, so inserting or reordering
// one shifts the checks after it.
const char* kRiderArm = R"({
  "feather": 0,
  "shapes": [
    {"type": "capsule", "a": [0, 0], "b": [0, 0.4], "radius": 0.06,
     "fill": "#F2C9A0", "outline": "#2B2B2B", "outlineWidth": 0.02},
    {"type": "circle", "center": [0, 0.5], "radius": 0.1, "fill": "#FF000080"},
    {"type": "ellipse", "radii": [0.2, 0.1], "rotation": 30, "outline": "#000000", "outlineWidth": 0.01},
    {"type": "polygon", "points": [[0, 0], [1, 0], [1, 1], [0.5, 0.2], [0, 1]], "fill": "#336699"},
    {"type": "polyline", "points": [[0, 0], [1, 0.2]], "width": 0.03, "cap": "butt", "fill": "#FFFFFF"},
    {"type": "roundedRect", "size": [1, 0.5], "cornerRadius": 0.1, "fill": "#102030"}
  ]
})";

}  // namespace

TEST(SpriteLoader, ReadsEveryShapeType) {
    Result<Sprite> loaded = SpriteLoader::ParseText(kRiderArm, "skins/arm.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    const Sprite& s = loaded.value();
    ASSERT_EQ(s.shapes().size(), 6u);

    const Shape& limb = s.shapes()[0];
    EXPECT_EQ(limb.type, ShapeType::Capsule);
    EXPECT_EQ(limb.b, (Vector2{0, 0.4f}));
    EXPECT_FLOAT_EQ(limb.radius, 0.06f);
    EXPECT_TRUE(limb.style.hasFill);
    // ToRGBA8 puts red in the top byte and alpha in the lowest. The six-digit #F2C9A0 must come
    // out as 0xF2C9A0FF: a colour without alpha digits is opaque.
    EXPECT_EQ(limb.style.fill.ToRGBA8(), 0xF2C9A0FFu);
    EXPECT_EQ(limb.style.outline.ToRGBA8(), 0x2B2B2BFFu);
    EXPECT_FLOAT_EQ(limb.style.outlineWidth, 0.02f);

    // Eight digits carry their own alpha, here 0x80, about half.
    EXPECT_EQ(s.shapes()[1].style.fill.ToRGBA8(), 0xFF000080u);
    EXPECT_FALSE(s.shapes()[2].style.hasFill);  // an outline-only ring
    EXPECT_FLOAT_EQ(s.shapes()[2].rotation, 30.0f);
    EXPECT_EQ(s.shapes()[3].points.size(), 5u);
    EXPECT_EQ(s.shapes()[4].cap, LineCap::Butt);
    // The JSON gives this polyline no closed key, so this pins the default to an open line.
    EXPECT_FALSE(s.shapes()[4].closed);
    // The JSON's cornerRadius lands in the same radius field that circles and capsules use.
    EXPECT_FLOAT_EQ(s.shapes()[5].radius, 0.1f);
    EXPECT_GT(s.triangleCount(), 20);
}

TEST(SpriteLoader, RejectsBadFilesWithPathAndReason) {
    // The path must equal the error's JSON path exactly, while the reason need only occur
    // somewhere in its text, so a message can be reworded around that fragment. Array positions
    // count from zero: in the "point of three" case the third point is the bad one, hence
    // points[2].
    const struct {
        std::string name;
        std::string json;
        std::string path;
        std::string reason;
    } cases[] = {
        {"no shapes", R"({"shapes": []})", "shapes", "at least"},
        {"unknown type", R"({"shapes": [{"type": "star", "fill": "#FFFFFF"}]})", "shapes[0].type", "star"},
        {"bad colour", R"({"shapes": [{"type": "circle", "radius": 1, "fill": "red"}]})", "shapes[0].fill",
         "#RRGGBB"},
        {"no paint", R"({"shapes": [{"type": "circle", "radius": 1}]})", "shapes[0]", "fill"},
        {"outline without width", R"({"shapes": [{"type": "circle", "radius": 1, "outline": "#000000"}]})",
         "shapes[0].outlineWidth", "together"},
        {"negative radius", R"({"shapes": [{"type": "circle", "radius": -1, "fill": "#FFFFFF"}]})",
         "shapes[0].radius", "positive"},
        {"two-point polygon",
         R"({"shapes": [{"type": "polygon", "points": [[0,0],[1,1]], "fill": "#FFFFFF"}]})",
         "shapes[0].points", "at least"},
        {"point of three",
         R"({"shapes": [{"type": "polygon", "points": [[0,0],[1,1],[2,2,2]], "fill": "#FFFFFF"}]})",
         "shapes[0].points[2]", "point"},
        {"typo", R"({"shapes": [{"type": "circle", "radius": 1, "fil": "#FFFFFF"}]})", "shapes[0].fil",
         "fill"},
        {"key of another type",
         R"({"shapes": [{"type": "circle", "radius": 1, "width": 2, "fill": "#FFFFFF"}]})", "shapes[0].width",
         ""},
        {"bad cap",
         R"({"shapes": [{"type": "polyline", "points": [[0,0],[1,0]], "width": 0.1, "cap": "square",
         "fill": "#FFFFFF"}]})",
         "shapes[0].cap", "square"},
        {"squashed rect", R"({"shapes": [{"type": "roundedRect", "size": [1, 0], "fill": "#FFFFFF"}]})",
         "shapes[0].size", "positive"},
        {"syntax", R"({"shapes": [)", "", "invalid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result<Sprite> loaded = SpriteLoader::ParseText(c.json, "skins/bad.json");
        // An assert, not an expect, because error() is read next and belongs to a failed result.
        // It ends the whole test, so the cases after a failing one do not run.
        ASSERT_FALSE(loaded.ok());
        const ContentError& e = loaded.error();
        EXPECT_EQ(e.file, "skins/bad.json");
        EXPECT_EQ(e.jsonPath, c.path);
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.ToString();
    }
}

TEST(SpriteLibrary, LoadsAllOrNothingAndKeepsPointersValid) {
    SpriteLibrary library;
    ASSERT_EQ(library.LoadText(R"({"sprites": {
        "head": {"shapes": [{"type": "circle", "radius": 0.1, "fill": "#F2C9A0"}]},
        "wheel": {"shapes": [{"type": "circle", "radius": 0.35, "fill": "#222222"}]}}})",
                               "skins/base.json"),
              std::nullopt);
    ASSERT_EQ(library.size(), 2u);
    const Sprite* head = library.Find("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(library.Find("helmet"), nullptr);

    // One bad sprite keeps the whole file out.
    const std::optional<ContentError> bad = library.LoadText(R"({"sprites": {
        "helmet": {"shapes": [{"type": "circle", "radius": 0.12, "fill": "#FFFFFF"}]},
        "visor": {"shapes": [{"type": "circle", "radius": "big", "fill": "#FFFFFF"}]}}})",
                                                             "skins/gold.json");
    ASSERT_TRUE(bad.has_value());
    // Paths from a library file start at its sprites object, so the sprite's name comes before the
    // part that ParseText reports by itself.
    EXPECT_EQ(bad->jsonPath, "sprites.visor.shapes[0].radius");
    // The helmet is valid and stands before the visor in the text, yet it must not have been
    // added.
    EXPECT_FALSE(library.Contains("helmet"));

    // Replacing art under a name keeps renderers' pointers on it.
    const float before = head->bounds().max.x;
    // The old bound was copied out first because head is read again after this call. The radius
    // goes from 0.1 to 0.2, so max.x grows only if the new art was written into the object head
    // points at.
    library.Add("head", SpriteLoader::ParseText(
                            R"({"shapes": [{"type": "circle", "radius": 0.2, "fill": "#F2C9A0"}]})", "x.json")
                            .value());
    EXPECT_EQ(library.Find("head"), head);
    EXPECT_GT(head->bounds().max.x, before);
}

TEST(SpriteLibrary, NamesAMissingFile) {
    SpriteLibrary library;
    // The test relies on no file of this name being in the temp directory.
    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() / "gearstorm-no-such-skins.json";
    const std::optional<ContentError> e = library.LoadFile(missing);
    ASSERT_TRUE(e.has_value());
    EXPECT_NE(e->ToString().find("gearstorm-no-such-skins.json"), std::string::npos);

    const std::filesystem::path good = std::filesystem::temp_directory_path() / "gearstorm-render-skins.json";
    // The stream is a temporary that dies at the end of this statement, which flushes and closes
    // the file before LoadFile opens it.
    std::ofstream(good)
        << R"({"sprites": {"dot": {"shapes": [{"type": "circle", "radius": 1, "fill": "#FFFFFF"}]}}})";
    // The same library must still load after the failed attempt. These are expects, not asserts,
    // so a failed check still reaches the remove call below.
    EXPECT_EQ(library.LoadFile(good), std::nullopt);
    EXPECT_TRUE(library.Contains("dot"));
    std::filesystem::remove(good);
}
