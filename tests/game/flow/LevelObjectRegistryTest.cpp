/*
 * Checks that object types are known to the level loader and builder through a registry and not
 * through fixed lists. A type registers a name, its allowed fields, a function that reads its
 * definition from JSON and one that builds it in a scene. The tests add an invented type, follow
 * it from text to scene object, and check that bad fields are refused with their path and reason.
 * The shipped levels are then built and compared with their files. The definition travels between
 * the two steps as a std::any, so whoever reads it must name the exact type.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/content/JsonLoad.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameContent.hpp"
#include "game/combat/SwingThornTrap.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/flow/LevelLoader.hpp"
#include "game/flow/LevelObjectRegistry.hpp"
#include "game/flow/MoveablePlatform.hpp"
#include "game/flow/Scenery.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;

namespace {

// A type the shipped game does not have, registered the way a trap or a pad will be.
struct SpringDef {
    float power = 5.0f;
};

// Holds the scenery types plus the spring, and none of the traps or pickups, so a test can mix a
// known shipped type with the new one.
LevelObjectRegistry WithSpring() {
    LevelObjectRegistry registry;
    Scenery::Register(registry);
    // The field list names what the type accepts beyond the common ones such as type, x and y;
    // another key in the object is refused as unknown. The reader then checks the range, here 1 to
    // 50 with 5 as the default.
    registry.Add<SpringDef>(
        "spring", {"power"},
        [](const engine::JsonReader& e) {
            return SpringDef{e.OptInRange<float>("power", 5.0f, 1.0f, 50.0f)};
        },
        [](const LevelObjectRegistry::Site& site, const LevelData::Object& o, const SpringDef& def) {
            // Created under the round, so the position from the file is local to it.
            engine::GameObject* spring = site.scene.CreateObject("spring", site.round);
            spring->transform().SetLocalPosition({o.position.x, o.position.y, 0.0f});
            // The power becomes the scale so that a test can read it back from the built object: a
            // power of 8 gives a scale of 8.
            spring->transform().SetLocalScale({def.power, def.power});
            return spring;
        });
    return registry;
}

// Takes the objects as JSON text, separated by commas, and puts them in a single valid round, so
// error paths begin with rounds[0].objects.
std::string Level(const std::string& objects) {
    return R"({"name": "x", "rounds": [{"goal": 50, "ground": [{"points": [[-30,0],[80,0]]}], "objects": [)" +
           objects + "]}]}";
}

// Without a second argument the shipped registry applies. The lambda may hold the registry by
// reference because it is used during this call and the result does not depend on it afterwards.
engine::Result<LevelData> Parse(const std::string& text,
                                const LevelObjectRegistry& registry = LevelObjectRegistry::Standard()) {
    return engine::ParseJson<LevelData>(text, "levels/test.json", [&](const engine::JsonReader& r) {
        return LevelLoader::Parse(r, registry);
    });
}

}  // namespace

TEST(LevelObjectRegistry, TheShippedGameKnowsItsObjectsByName) {
    const auto names = LevelObjectRegistry::Standard().names();
    const std::vector<std::string_view> expected = {
        "rock",     "bush",       "tree",     "cactus",       "sign",      "flag",        "crate", "lamp",
        "fence",    "pine",       "crystal",  "skull",        "spikes",    "thorn",       "fire",  "toxic",
        "mud",      "swingthorn", "speedpad", "platform",     "crates",    "star",        "block", "pumpkin",
        "windmill", "gear",       "sentry",   "weaponPickup", "gasPickup", "healthPickup"};
    // The vectors are compared element by element, so the order counts as well as the names. A new
    // shipped type has to be added to the list at its place.
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), expected);
}

TEST(LevelObjectRegistry, AnUnknownTypeIsRefusedWithEveryKnownName) {
    const LevelObjectRegistry registry = WithSpring();
    // The first object is valid, so the path must carry index 1, that of the misspelt one.
    const auto r =
        Parse(Level(R"({"type": "rock", "x": 0, "y": 0}, {"type": "sprng", "x": 1, "y": 0})"), registry);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().file, "levels/test.json");
    EXPECT_EQ(r.error().jsonPath, "rounds[0].objects[1].type");
    for (std::string_view name : registry.names()) {
        // The quotes make sure a whole name is found and not a part of a longer one.
        EXPECT_NE(r.error().reason.find("\"" + std::string(name) + "\""), std::string::npos)
            << name << " missing from: " << r.error().reason;
    }
    // The message also repeats the name as written, so the author can search for it.
    EXPECT_NE(r.error().reason.find("sprng"), std::string::npos);
}

TEST(LevelObjectRegistry, EachTypeChecksItsOwnFields) {
    struct Case {
        const char* what;
        const char* object;
        const char* path;
        const char* reasonPart;
    };
    // The fields belong to the type: "variant" is fine on scenery but unknown on a spring, and a
    // power of 90 is refused with the spring's own upper limit of 50 in the reason. The misspelt
    // "powr" must bring up "power". Position and type are required for an object of whatever kind.
    const Case cases[] = {
        {"the type's own range", R"({"type": "spring", "x": 1, "y": 0, "power": 90})",
         "rounds[0].objects[0].power", "50"},
        {"another type's field", R"({"type": "spring", "x": 1, "y": 0, "variant": "1"})",
         "rounds[0].objects[0].variant", "unknown"},
        {"a typo in the type's field", R"({"type": "spring", "x": 1, "y": 0, "powr": 3})",
         "rounds[0].objects[0].powr", "\"power\""},
        {"scenery's own range", R"({"type": "rock", "x": 1, "y": 0, "scale": 0})",
         "rounds[0].objects[0].scale", ""},
        {"no position", R"({"type": "spring", "y": 0})", "rounds[0].objects[0].x", "missing"},
        {"no type", R"({"x": 1, "y": 0})", "rounds[0].objects[0].type", "missing"},
    };
    const LevelObjectRegistry registry = WithSpring();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = Parse(Level(c.object), registry);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().jsonPath, c.path) << r.error().ToString();
        EXPECT_NE(r.error().reason.find(c.reasonPart), std::string::npos) << r.error().ToString();
    }
    // The same spring without the test registry is refused: registering it in a local registry
    // must not change the shared one.
    EXPECT_FALSE(Parse(Level(R"({"type": "spring", "x": 1, "y": 0})")).ok()) << "not a shipped type";
}

TEST(LevelObjectRegistry, ANameIsRegisteredOnce) {
    LevelObjectRegistry registry = WithSpring();
    const size_t before = registry.names().size();
    // "rock" is already taken by the scenery. Add reports this by returning false, and the
    // unchanged count shows that no second entry was made.
    EXPECT_FALSE(registry.Add<SpringDef>(
        "rock", {}, [](const engine::JsonReader&) { return SpringDef{}; },
        [](const LevelObjectRegistry::Site&, const LevelData::Object&, const SpringDef&) {
            return nullptr;
        }));
    EXPECT_EQ(registry.names().size(), before);
}

TEST(LevelObjectRegistry, ARegisteredTypeIsReadAndBuiltByTheLevelsOwnLoaderAndBuilder) {
    const LevelObjectRegistry registry = WithSpring();
    // Both objects give values other than the defaults, so a field that was dropped on the way
    // would show: power 8 instead of 5, and a tree with a variant and a rotation.
    const auto r = Parse(Level(R"({"type": "spring", "x": 12, "y": 1.5, "power": 8},
                                  {"type": "tree", "x": 20, "y": 0, "variant": "2", "rotation": 10})"),
                         registry);
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    // Held for the whole test, since the sprites compared below are looked up in this content's
    // art.
    const std::shared_ptr<const GameContent> content = GameFixture::Content();
    engine::Scene scene;
    engine::SpriteLibrary runtimeArt;
    LevelBuilder::Build(scene, nullptr, r.value(), 0, *content, runtimeArt, registry);
    // Objects are found by path: the level's name, then the round counted from 1.
    engine::GameObject* round = scene.Find("x/Round 1");
    ASSERT_NE(round, nullptr);

    engine::GameObject* spring = round->FindChild("spring");
    ASSERT_NE(spring, nullptr);
    EXPECT_FLOAT_EQ(spring->transform().localPosition().x, 12.0f);
    EXPECT_FLOAT_EQ(spring->transform().localPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(spring->transform().localScale().x, 8.0f);

    engine::GameObject* tree = round->FindChild("tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_FLOAT_EQ(tree->transform().localRotation(), 10.0f);
    const auto* drawing = tree->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(drawing, nullptr);
    // The sprite name is made from "scenery_", the type and the variant. Comparing pointers shows
    // that the renderer uses the drawing from the art itself and not a copy.
    EXPECT_EQ(drawing->sprite, content->art->Find("scenery_tree_2"));
}

TEST(LevelObjectRegistry, ShippedSceneryStandsWhereItsLevelPutsItWithItsDrawing) {
    const std::shared_ptr<const GameContent> content = GameFixture::Content();
    int checked = 0;
    for (const LevelData& level : content->levels.levels) {
        SCOPED_TRACE(level.file);
        // A new scene per level, so that Find cannot return a round of a level built before.
        engine::Scene scene;
        engine::SpriteLibrary runtimeArt;
        LevelBuilder::Build(scene, nullptr, level, 0, *content, runtimeArt);
        for (size_t r = 0; r < level.rounds.size(); ++r) {
            engine::GameObject* round = scene.Find(level.name + "/Round " + std::to_string(r + 1));
            ASSERT_NE(round, nullptr);
            // The scenery, in file order; traps, pads, pickups and turrets are built by their own
            // types.
            std::vector<const LevelData::Object*> scenery;
            for (const LevelData::Object& o : level.rounds[r].objects) {
                // The definition's type tells scenery from the rest, which needs no list of names
                // here and makes the any_cast below certain to succeed.
                if (o.def.type() == typeid(Scenery::Def)) scenery.push_back(&o);
            }
            std::vector<engine::GameObject*> built;
            for (engine::Transform* child : round->transform().children()) {
                const std::string& name = child->gameObject()->name;
                // Built objects carry their type as name, so a child counts as scenery if some
                // scenery entry of this round has that type.
                const bool isScenery =
                    std::any_of(scenery.begin(), scenery.end(),
                                [&](const LevelData::Object* o) { return o->type == name; });
                if (isScenery) built.push_back(child->gameObject());
            }
            // Fatal, because the loop below pairs both lists by index. Equal lengths keep it in
            // range, and the pairs match only if the builder keeps the order of the file.
            ASSERT_EQ(built.size(), scenery.size());
            for (size_t i = 0; i < built.size(); ++i) {
                const LevelData::Object& o = *scenery[i];
                const auto& def = std::any_cast<const Scenery::Def&>(o.def);
                const engine::Transform& t = built[i]->transform();
                EXPECT_EQ(built[i]->name, o.type);
                EXPECT_FLOAT_EQ(t.localPosition().x, o.position.x);
                EXPECT_FLOAT_EQ(t.localPosition().y, o.position.y);
                EXPECT_FLOAT_EQ(t.localRotation(), def.rotation);
                EXPECT_FLOAT_EQ(t.localScale().x, def.scale);
                const auto* drawing = built[i]->GetComponent<engine::SpriteRenderer>();
                ASSERT_NE(drawing, nullptr);
                // A file without a variant gets drawing 0: a plain rock uses "scenery_rock_0".
                const std::string sprite =
                    "scenery_" + o.type + "_" + (def.variant.empty() ? "0" : def.variant);
                // Checked before the comparison, because a drawing missing from the art would give
                // null on both sides and the comparison would pass.
                EXPECT_NE(drawing->sprite, nullptr) << sprite << " is not in the art";
                EXPECT_EQ(drawing->sprite, content->art->Find(sprite));
                ++checked;
            }
        }
    }
    // Guards against passing without having compared anything, for instance if no object were
    // recognised as scenery.
    EXPECT_GT(checked, 100);
}

TEST(LevelObjectRegistry, TrackObjectsCheckTheirOwnFieldsWithPathAndReason) {
    struct Case {
        const char* what;
        const char* object;
        const char* path;
        const char* reasonPart;
    };
    // A wrong list entry is reported with its index: the repeated "Enemy" is targets[1], the
    // second one. The swinging bar is blamed as a whole object, since neither a height of 3 nor a
    // length of 2.8 is wrong alone; it is the pair that would sweep the track. An empty target
    // list is refused too, and "phase", which a swingthorn accepts, is unknown on mud.
    const Case cases[] = {
        {"a side nobody rides for", R"({"type": "fire", "x": 1, "y": 0, "targets": ["Pirate"]})",
         "rounds[0].objects[0].targets[0]", "\"Enemy\""},
        {"a side named twice", R"({"type": "spikes", "x": 1, "y": 0, "targets": ["Enemy", "Enemy"]})",
         "rounds[0].objects[0].targets[1]", "twice"},
        {"no side at all", R"({"type": "toxic", "x": 1, "y": 0, "targets": []})",
         "rounds[0].objects[0].targets", ""},
        {"a bar that would sweep the track",
         R"({"type": "swingthorn", "x": 1, "y": 0, "height": 3, "length": 2.8})", "rounds[0].objects[0]",
         "length"},
        {"a platform with nowhere to go", R"({"type": "platform", "x": 1, "y": 0})",
         "rounds[0].objects[0].path", "missing"},
        {"a waypoint that is not a point", R"({"type": "platform", "x": 1, "y": 0, "path": [[1, 2, 3]]})",
         "rounds[0].objects[0].path[0]", ""},
        {"a star of no colour", R"({"type": "star", "x": 1, "y": 0, "color": "purple"})",
         "rounds[0].objects[0].color", "\"yellow\""},
        {"a strip too narrow", R"({"type": "spikes", "x": 1, "y": 0, "width": 0.1})",
         "rounds[0].objects[0].width", ""},
        {"a field of another kind", R"({"type": "mud", "x": 1, "y": 0, "phase": 1})",
         "rounds[0].objects[0].phase", "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No registry is passed, so these are the shipped types with their own checks.
        const auto r = Parse(Level(c.object));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().file, "levels/test.json");
        EXPECT_EQ(r.error().jsonPath, c.path) << r.error().ToString();
        EXPECT_NE(r.error().reason.find(c.reasonPart), std::string::npos) << r.error().ToString();
    }
    // The counterpart to the refusals: the same kinds of fields with good values must load and
    // arrive in the definitions. Here "phase" is accepted, and the platform has a path of two
    // waypoints.
    const auto fine = Parse(Level(R"({"type": "swingthorn", "x": 1, "y": 0, "targets": ["Enemy"], "phase": 2},
                                     {"type": "platform", "x": 30, "y": 0, "path": [[4, 0], [4, 2]], "speed": 2})"));
    ASSERT_TRUE(fine.ok()) << fine.error().ToString();
    // any_cast to a reference throws if the stored type differs, so this also checks which
    // definition the registry attached to the object.
    EXPECT_EQ(std::any_cast<const SwingThornTrap::Def&>(fine.value().rounds[0].objects[0].def).targets,
              std::vector<std::string>{"Enemy"});
    EXPECT_EQ(std::any_cast<const MoveablePlatform::Def&>(fine.value().rounds[0].objects[1].def).path.size(),
              2u);
}
