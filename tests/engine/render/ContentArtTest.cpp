/*
 * Loads three content files once for the whole suite and then checks the results from several
 * sides. Load errors are kept as text instead of failing during set-up, so one test reports them
 * and the others stop early on the file they depend on. Sprites are looked up by names built from
 * the tables below, and most messages carry that name so a failure points at the artwork.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/JsonLoad.hpp"
#include "engine/content/JsonReader.hpp"
#include "engine/core/Color.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "engine/render/SpriteLoader.hpp"

// Checks on the shipped vector art: content/art.json, content/skins.json and
// content/chapters.json load through the real loaders, hold every sprite the game
// asks for, and keep the geometry rules the drawing code relies on (pivots, ground
// lines, seamless backdrops, shape budgets that keep start-up tessellation quick).
namespace {

using engine::Color;
using engine::ContentError;
using engine::JsonReader;
using engine::Sprite;
using engine::SpriteLibrary;
using engine::SpriteLoader;

// The build supplies this directory, so the tests read the content from the source tree.
const std::string kContent = GEARSTORM_SOURCE_CONTENT_DIR;

// The number of skin sets is a lower bound and may grow, while the number of chapters must match
// exactly. The budgets count shapes per sprite.
constexpr int kSetCount = 26;
constexpr int kChapterCount = 6;
constexpr size_t kPartShapeBudget = 12;
constexpr size_t kBikeShapeBudget = 40;
constexpr size_t kBackdropShapeBudget = 80;

const char* const kSceneryTypes[] = {"rock",  "bush", "tree",  "cactus", "sign",    "flag",
                                     "crate", "lamp", "fence", "pine",   "crystal", "skull"};

const char* const kSingles[] = {"wheel",      "wheel_boss",      "finish_gate",    "start_line",
                                "round_flag", "healthbar_frame", "healthbar_fill", "boss_badge",
                                "bot_badge",  "shield_bubble",   "ice_block",      "mud_splat",
                                "ice_crystal"};

// A backdrop layer and the distance, in sprite units, after which its copies repeat.
struct Backdrop {
    const char* suffix;
    float width;
};
const Backdrop kBands[] = {{"far", 60.0f}, {"near", 40.0f}};

struct SkinSet {
    std::string name;
    // head, body, arm, hand, leg, foot, bike
    std::array<Sprite, 7> parts;
};
// The order is shared with SkinSet::parts: index 6 must stay the bike, which has its own budget,
// and the joint table refers to the other parts by index.
const char* const kPartNames[] = {"head", "body", "arm", "hand", "leg", "foot", "bike"};

struct Chapter {
    std::string name;
    std::vector<std::string> colours;
};
// Colours are stored in this order, so the same index gives the key to name when one fails to
// parse.
const char* const kChapterColours[] = {"skyTop",        "skyBottom",    "groundFill", "groundTop",
                                       "groundOutline", "groundDetail", "fog"};

// Names follow type and variant, for example "scenery_rock_1" for the second rock.
std::string SceneryName(const char* type, int variant) {
    return std::string("scenery_") + type + "_" + std::to_string(variant);
}

// Highest point of a sprite's triangles within `halfWidth` of x, so a band's height
// can be compared at its two edges.
std::optional<float> TopNear(const Sprite& sprite, float x, float halfWidth) {
    // Stays empty when no vertex lies in the window, so the caller can tell missing geometry from
    // a height of zero. For a band 60 wide and a half width of 0.15, the right edge looks at x
    // from 59.85 to 60.15. Only vertices count: an edge passing through the window without one is
    // not seen.
    std::optional<float> top;
    for (const engine::Vertex& v : sprite.mesh().vertices) {
        if (std::fabs(v.x - x) > halfWidth) continue;
        top = top ? std::max(*top, v.y) : v.y;
    }
    return top;
}

// The loaded content is static because GoogleTest makes a new fixture object for each test. The
// tests only read it, so they can run in any order.
class ContentArtTest : public testing::Test {
protected:
    // Runs once before the suite's first test. Each file has its own error text, so a broken skins
    // file does not stop the checks on the sprite library or the chapters.
    static void SetUpTestSuite() {
        art = new SpriteLibrary();
        if (std::optional<ContentError> e = art->LoadFile(kContent + "/art.json")) artError = e->ToString();

        sets = new std::vector<SkinSet>();
        std::optional<ContentError> e =
            engine::ReadJsonFile(kContent + "/skins.json", [](const JsonReader& root) {
                // Unknown keys are refused here and in each set, so a misspelt part name is
                // reported instead of being ignored.
                root.ExpectOnlyKeys({"sets"});
                for (const JsonReader& s : root.ReqArray("sets", 1).Elements()) {
                    s.ExpectOnlyKeys({"name", "head", "body", "arm", "hand", "leg", "foot", "bike"});
                    SkinSet set;
                    set.name = s.Req<std::string>("name");
                    for (size_t i = 0; i < set.parts.size(); ++i)
                        set.parts[i] = SpriteLoader::Parse(s.Child(kPartNames[i]));
                    // Added after its name and seven parts have been read, so the list holds
                    // complete sets.
                    sets->push_back(std::move(set));
                }
            });
        if (e) skinsError = e->ToString();

        chapters = new std::vector<Chapter>();
        // The error variable is assigned anew, so a failure in the skins file is not reported
        // again for the chapters.
        e = engine::ReadJsonFile(kContent + "/chapters.json", [](const JsonReader& root) {
            root.ExpectOnlyKeys({"chapters"});
            for (const JsonReader& c : root.ReqArray("chapters", 1).Elements()) {
                c.ExpectOnlyKeys({"name", "skyTop", "skyBottom", "groundFill", "groundTop", "groundOutline",
                                  "groundDetail", "fog"});
                Chapter ch;
                ch.name = c.Req<std::string>("name");
                for (const char* key : kChapterColours) ch.colours.push_back(c.Req<std::string>(key));
                chapters->push_back(std::move(ch));
            }
        });
        if (e) chaptersError = e->ToString();
    }
    static void TearDownTestSuite() {
        delete art;
        delete sets;
        delete chapters;
        // Cleared so the pointers do not dangle once the content is gone.
        art = nullptr;
        sets = nullptr;
        chapters = nullptr;
    }

    // A missing name gives a shared empty sprite, so the checks fail with the name in their
    // message instead of crashing on a null pointer. It is static so that the returned reference
    // stays valid.
    const Sprite& Art(const std::string& name) const {
        static const Sprite empty;
        const Sprite* s = art->Find(name);
        return s != nullptr ? *s : empty;
    }

    static SpriteLibrary* art;
    static std::vector<SkinSet>* sets;
    static std::vector<Chapter>* chapters;
    static std::string artError;
    static std::string skinsError;
    static std::string chaptersError;
};

SpriteLibrary* ContentArtTest::art = nullptr;
std::vector<SkinSet>* ContentArtTest::sets = nullptr;
std::vector<Chapter>* ContentArtTest::chapters = nullptr;
std::string ContentArtTest::artError;
std::string ContentArtTest::skinsError;
std::string ContentArtTest::chaptersError;

TEST_F(ContentArtTest, FilesLoadThroughTheRealLoaders) {
    EXPECT_EQ(artError, "");
    EXPECT_EQ(skinsError, "");
    EXPECT_EQ(chaptersError, "");
}

// Builds the full list first: 13 single sprites, 12 scenery types in 3 variants and 3 layers for
// each of 6 chapters, 67 names in all. A name must exist and must also have something to draw.
TEST_F(ContentArtTest, LibraryHoldsEveryNamedSprite) {
    ASSERT_EQ(artError, "");
    std::vector<std::string> names(std::begin(kSingles), std::end(kSingles));
    for (const char* type : kSceneryTypes)
        for (int v = 0; v < 3; ++v) names.push_back(SceneryName(type, v));
    for (int c = 1; c <= kChapterCount; ++c)
        for (const char* part : {"_far", "_near", "_sky_deco"})
            names.push_back("bg" + std::to_string(c) + part);
    for (const std::string& name : names) {
        ASSERT_TRUE(art->Contains(name)) << name;
        EXPECT_FALSE(Art(name).isEmpty()) << name;
    }
}

TEST_F(ContentArtTest, SceneryStandsOnItsOrigin) {
    ASSERT_EQ(artError, "");
    for (const char* type : kSceneryTypes) {
        for (int v = 0; v < 3; ++v) {
            const std::string name = SceneryName(type, v);
            const engine::Bounds2& b = Art(name).bounds();
            // Placed by their foot on the track: nothing sinks below it or floats above it.
            EXPECT_NEAR(b.min.y, 0.0f, 0.05f) << name;
            EXPECT_GE(b.max.y, 0.4f) << name;
            EXPECT_LE(b.max.y, 4.5f) << name;
            // Requires the bounds to reach to both sides of x = 0. That is looser than exact
            // centring, so lopsided artwork still passes.
            EXPECT_LT(b.min.x, 0.0f) << name << " is not centred on its origin";
            EXPECT_GT(b.max.x, 0.0f) << name << " is not centred on its origin";
        }
    }
}

TEST_F(ContentArtTest, BackdropBandsTileWithoutASeam) {
    ASSERT_EQ(artError, "");
    for (int c = 1; c <= kChapterCount; ++c) {
        for (const Backdrop& band : kBands) {
            const std::string name = "bg" + std::to_string(c) + "_" + band.suffix;
            const Sprite& s = Art(name);
            const engine::Bounds2& b = s.bounds();
            EXPECT_NEAR(b.min.y, 0.0f, 0.05f) << name << " should stand on its bottom-left origin";
            // Each copy reaches a little past its edges so neighbours overlap.
            EXPECT_LE(b.min.x, 0.0f) << name;
            EXPECT_GE(b.max.x, band.width) << name;
            EXPECT_LE(b.max.x, band.width + 1.0f) << name;
            // Copies are laid side by side, so the right edge of one meets the left edge of the
            // next. Their highest points must agree within 0.1, or the skyline would jump at the
            // seam.
            const std::optional<float> left = TopNear(s, 0.0f, 0.15f);
            const std::optional<float> right = TopNear(s, band.width, 0.15f);
            // Stops before the heights are read, since reading an empty optional is undefined.
            ASSERT_TRUE(left && right) << name;
            EXPECT_NEAR(*left, *right, 0.1f) << name << " edges do not meet";
            EXPECT_LE(s.shapes().size(), kBackdropShapeBudget) << name;
        }
        // The sky decoration is not held to the band rules, just to the same shape budget.
        EXPECT_LE(Art("bg" + std::to_string(c) + "_sky_deco").shapes().size(), kBackdropShapeBudget) << c;
    }
}

TEST_F(ContentArtTest, EverySkinSetIsCompleteAndWithinBudget) {
    ASSERT_EQ(skinsError, "");
    ASSERT_GE(static_cast<int>(sets->size()), kSetCount);
    for (size_t i = 0; i < sets->size(); ++i) {
        const SkinSet& set = (*sets)[i];
        EXPECT_FALSE(set.name.empty()) << "set " << i;
        for (size_t p = 0; p < set.parts.size(); ++p) {
            const Sprite& part = set.parts[p];
            EXPECT_FALSE(part.isEmpty()) << set.name << " " << kPartNames[p];
            // The bike gets 40 shapes, the body parts 12 each.
            const size_t budget = p == 6 ? kBikeShapeBudget : kPartShapeBudget;
            EXPECT_LE(part.shapes().size(), budget) << set.name << " " << kPartNames[p];
        }
    }
}

// The rig attaches parts at their origins, so each part must cover the joints it is
// hung from: a gap there shows as a break in the stick figure.
TEST_F(ContentArtTest, SkinPartsCoverTheirJoints) {
    ASSERT_EQ(skinsError, "");
    // The vertical range a part has to cover, measured from the origin it is attached by. The
    // bounds are minimums, so a larger part passes.
    struct Reach {
        const char* part;
        size_t index;
        float minY;  // the part reaches at least this far down (negative) ...
        float maxY;  // ... and at least this far up
    };
    // Head and body reach up from their origin, while the limbs hang down. An arm, for example,
    // must start at or above 0 and extend to -0.27 or lower.
    const Reach reaches[] = {
        {"head", 0, 0.0f, 0.3f},   {"body", 1, 0.0f, 0.5f},  {"arm", 2, -0.27f, 0.0f},
        {"hand", 3, -0.28f, 0.0f}, {"leg", 4, -0.33f, 0.0f}, {"foot", 5, -0.34f, 0.0f},
    };
    for (const SkinSet& set : *sets) {
        for (const Reach& r : reaches) {
            const engine::Bounds2& b = set.parts[r.index].bounds();
            EXPECT_LE(b.min.y, r.minY) << set.name << " " << r.part;
            EXPECT_GE(b.max.y, r.maxY) << set.name << " " << r.part;
        }
        // The boot's toe points forward.
        EXPECT_GE(set.parts[5].bounds().max.x, 0.1f) << set.name << " foot";
        // The bike frame spans both axles and rises to the handlebar.
        const engine::Bounds2& bike = set.parts[6].bounds();
        EXPECT_LE(bike.min.x, 0.0f) << set.name;
        EXPECT_GE(bike.max.x, 1.1f) << set.name;
        EXPECT_GE(bike.max.y, 0.92f) << set.name;
        EXPECT_GE(bike.min.y, 0.0f) << set.name << " bike dips below the wheels' ground line";
    }
}

// The colours are read as plain strings on loading, so this is where their hex form is checked. A
// missing key has already shown up as a load error.
TEST_F(ContentArtTest, ChaptersHaveNamesAndValidColours) {
    ASSERT_EQ(chaptersError, "");
    ASSERT_EQ(static_cast<int>(chapters->size()), kChapterCount);
    for (const Chapter& ch : *chapters) {
        EXPECT_FALSE(ch.name.empty());
        for (size_t i = 0; i < ch.colours.size(); ++i) {
            Color c;
            EXPECT_TRUE(Color::FromHex(ch.colours[i].c_str(), c)) << ch.name << " " << kChapterColours[i];
        }
    }
}

}  // namespace
