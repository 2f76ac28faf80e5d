/*
 * Reads level files and the catalogue that lists them, checking the input while it is parsed.
 * LoadCatalogue() reads the list, then passes each named file to LoadFile(), which hands the JSON
 * root to Parse(); that goes down through ParseRound() and ParseGround(), while placed objects are
 * read by the type registry. Load failures come back as an engine::Result error, and the first one
 * ends the catalogue load.
 */
#include "game/flow/LevelLoader.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/content/ContentLocator.hpp"
#include "engine/content/JsonLoad.hpp"
#include "engine/render/Tessellator.hpp"

namespace game {

using engine::JsonReader;

namespace {

// Far beyond any level a person would draw (the shipped ones use up to about 100
// points a piece and 10 objects a round), and low enough that a level built from a
// broken generator still loads in well under a second.
constexpr std::size_t kMaxGroundPoints = 4000;
// These caps are checked against array sizes before the entries are read.
constexpr std::size_t kMaxGroundPieces = 64;
constexpr std::size_t kMaxObjects = 1000;
constexpr std::size_t kMaxTriggers = 100;
constexpr std::size_t kMaxLevels = 1000;

LevelData::Ground ParseGround(const JsonReader& g) {
    g.ExpectOnlyKeys({"points", "bottom", "closed", "style"});
    LevelData::Ground ground;
    ground.closed = g.Opt<bool>("closed", false);
    (void)g.ReqArray("points", ground.closed ? 3 : 2, kMaxGroundPoints);
    // A closed outline needs three points to enclose an area, an open surface two to form a
    // segment.
    const std::vector<std::array<float, 2>> raw = g.ReqVec2List("points", ground.closed ? 3 : 2);
    for (const auto& p : raw) ground.points.emplace_back(p[0], p[1]);
    if (ground.closed) {
        // A loop that crosses itself has no inside: its fill and its collider disagree.
        std::vector<engine::Vector2> outline;
        for (const auto& p : ground.points) {
            // Consecutive repeats, and a last point equal to the first, are left out of the tested
            // copy: a square whose first corner is listed again at the end is tested as four
            // corners. ground.points keeps them.
            if (outline.empty() || !(p == outline.back())) outline.push_back(p);
        }
        while (outline.size() > 1 && outline.back() == outline.front()) outline.pop_back();
        g.Child("points").Check(engine::Tessellator::IsSimple(outline),
                                "a closed ground piece must not cross or touch itself");
    }
    ground.style = g.Opt<std::string>("style", "");
    if (!ground.closed) {
        for (size_t i = 1; i < ground.points.size(); ++i) {
            // Equal x is allowed, which is how a vertical wall is written. The order matters
            // because the ends of the list are later taken as the surface's left and right limits.
            if (ground.points[i].x < ground.points[i - 1].x) {
                g.Child("points").Index(i).Fail("a ground surface runs left to right: x must not go back");
            }
        }
        float lowest = ground.points[0].y;
        for (const auto& p : ground.points) lowest = std::min(lowest, p.y);
        // The default follows the deepest point: with a lowest y of -3 the fill ends at -11. A
        // given bottom must be strictly lower, so the fill has some depth everywhere.
        ground.bottom = g.Opt<float>("bottom", lowest - 8.0f);
        g.Check(ground.bottom < lowest, "bottom must lie below every point of the surface");
    }
    return ground;
}

LevelData::Round ParseRound(const JsonReader& r, const LevelObjectRegistry& types) {
    r.ExpectOnlyKeys({"goal", "triggers", "ground", "objects"});
    LevelData::Round round;
    // The minimum of 10 keeps the goal to the right of the start at x = -5, so the range for
    // trigger marks is not empty.
    round.goal = r.ReqInRange<float>("goal", 10.0f, 5000.0f);
    if (r.Has("triggers")) {
        const JsonReader list = r.ReqArray("triggers", 0, kMaxTriggers);
        for (size_t i = 0; i < list.Size(); ++i) {
            const JsonReader mark = list.Index(i);
            const float x = mark.Get<float>();
            mark.Check(x > -5.0f && x < round.goal,
                       "a trigger mark must lie between the start line and the goal");
            round.triggers.push_back(x);
        }
    }
    const JsonReader ground = r.ReqArray("ground", 1, kMaxGroundPieces);
    for (size_t i = 0; i < ground.Size(); ++i) round.ground.push_back(ParseGround(ground.Index(i)));
    if (auto objects = r.OptChild("objects")) {
        objects->Check(objects->IsArray(), "expected an array of objects");
        objects->Check(objects->Size() <= kMaxObjects, "expected at most " + std::to_string(kMaxObjects) +
                                                           " objects, found " +
                                                           std::to_string(objects->Size()));
        for (size_t i = 0; i < objects->Size(); ++i) round.objects.push_back(types.Read(objects->Index(i)));
    }
    // A rider starts at x = -5 and must finish somewhere it can stand.
    auto covered = [&](float x) {
        // One open piece must span x by itself, ends included; closed blocks do not count. A piece
        // from -10 to 50 covers both the start and a goal at 50. Comparing the ends is enough
        // because ParseGround() enforced left-to-right order.
        return std::any_of(round.ground.begin(), round.ground.end(), [&](const LevelData::Ground& g) {
            return !g.closed && g.points.front().x <= x && g.points.back().x >= x;
        });
    };
    ground.Check(covered(-5.0f), "no ground surface under the start line (x = -5)");
    ground.Check(covered(round.goal), "no ground surface under the goal");
    return round;
}

}  // namespace

LevelData LevelLoader::Parse(const JsonReader& root, const LevelObjectRegistry& objects) {
    root.ExpectOnlyKeys({"name", "tuning", "rounds"});
    LevelData level;
    level.file = root.File();
    level.name = root.Req<std::string>("name");
    // Without a tuning entry the level keeps the defaults of LevelTuning.
    if (auto t = root.OptChild("tuning")) level.tuning = LevelTuning::Fields().Read(*t);
    const JsonReader rounds = root.ReqArray("rounds", 1, 10);
    for (size_t i = 0; i < rounds.Size(); ++i) level.rounds.push_back(ParseRound(rounds.Index(i), objects));
    return level;
}

engine::Result<LevelData> LevelLoader::LoadFile(const std::string& path) {
    return engine::LoadJsonFile<LevelData>(path, [](const JsonReader& r) { return Parse(r); });
}

engine::Result<LevelCatalogueData> LevelLoader::LoadCatalogue(const std::string& contentDir) {
    const std::filesystem::path dir = std::filesystem::path(contentDir) / "levels";
    struct Listing {
        std::vector<std::string> levels;
        std::string tutorial;
    };
    engine::Result<Listing> listing =
        engine::LoadJsonFile<Listing>(dir / "levels.json", [&](const JsonReader& r) {
            r.ExpectOnlyKeys({"levels", "tutorial"});
            // A name is read from inside the content folder or not at all.
            const auto fileIn = [&](const JsonReader& entry) {
                const std::string name = entry.Get<std::string>();
                // The name is joined to the levels folder but tested against the whole content
                // folder, so a file elsewhere under it is accepted too.
                entry.Check(!name.empty() && engine::ContentLocator::IsInside(contentDir, dir / name),
                            "names a file outside the content folder");
                return name;
            };
            Listing l;
            const JsonReader names = r.ReqArray("levels", 1, kMaxLevels);
            for (size_t i = 0; i < names.Size(); ++i) l.levels.push_back(fileIn(names.Index(i)));
            l.tutorial = fileIn(r.Child("tutorial"));
            return l;
        });
    if (!listing) return listing.error();
    LevelCatalogueData data;
    // Levels are appended in the order listed, and one file that fails to load fails the whole
    // catalogue rather than leaving a gap.
    for (const std::string& name : listing.value().levels) {
        engine::Result<LevelData> level = LoadFile((dir / name).string());
        if (!level) return level.error();
        data.levels.push_back(std::move(level).value());
    }
    engine::Result<LevelData> tutorial = LoadFile((dir / listing.value().tutorial).string());
    if (!tutorial) return tutorial.error();
    data.tutorial = std::move(tutorial).value();
    return data;
}

}  // namespace game
