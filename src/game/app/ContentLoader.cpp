/*
 * Builds one GameContent from the JSON files of a content directory. LoadAll goes through them in
 * a fixed order and returns the first error; the Parse methods each turn one file's root into game
 * types, with the small Read helpers for the parts that recur. Art comes before the effects, and
 * the effects before the effect pool, because each later step is given what the earlier one made.
 * Sounds come last and take the largest share of the reported progress.
 */
#include "game/app/ContentLoader.hpp"

#include <filesystem>
#include <system_error>

#include "engine/audio/AudioDevice.hpp"
#include "engine/content/JsonLoad.hpp"
#include "engine/render/ParticlePreset.hpp"
#include "game/app/SkinCatalogue.hpp"
#include "game/audio/SFX.hpp"

namespace game {

using engine::JsonReader;

namespace {

// Goes by way of text: FromHex fills `c` and says whether it could, and a failure is reported
// against `key`, so the message points at the very entry.
engine::Color ReadColor(const JsonReader& r, std::string_view key) {
    const std::string text = r.Req<std::string>(key);
    engine::Color c;
    if (!engine::Color::FromHex(text.c_str(), c))
        r.FailAt(key, "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
    return c;
}

// Each of the six values falls back on 0, so a piece lists only the ones it changes. Health and
// damage are whole numbers; their second values and both speeds are floats.
Properties ReadProperties(const JsonReader& r) {
    r.ExpectOnlyKeys({"health", "health2", "damage", "damage2", "speed", "speed2"});
    Properties p;
    p.health = r.Opt<int>("health", 0);
    p.health2 = r.Opt<float>("health2", 0.0f);
    p.damage = r.Opt<int>("damage", 0);
    p.damage2 = r.Opt<float>("damage2", 0.0f);
    p.speed = r.Opt<float>("speed", 0.0f);
    p.speed2 = r.Opt<float>("speed2", 0.0f);
    return p;
}

// The type comes from the caller, since in the JSON it is the name of the slot that holds the
// piece and not a key of the piece itself. Only id and name are required: a piece without the rest
// costs 0, has rating 1 and is shop-only.
Equipment ReadEquipment(const JsonReader& r, EquipmentType type) {
    r.ExpectOnlyKeys({"id", "name", "shopIcon", "cost", "rating", "shopOnly", "isSet", "properties"});
    Equipment e;
    e.id = r.ReqInRange<int>("id", 0, 1000);
    e.name = r.Req<std::string>("name");
    e.type = type;
    e.shopIcon = r.Opt<std::string>("shopIcon", "");
    e.cost = r.OptInRange<int>("cost", 0, 0, 10000000);
    e.rating = r.OptInRange<int>("rating", 1, 0, 5);
    e.shopOnly = r.Opt<bool>("shopOnly", true);
    e.isSet = r.Opt<bool>("isSet", false);
    // Without this key the piece keeps the Properties it was constructed with.
    if (auto p = r.OptChild("properties")) e.properties = ReadProperties(*p);
    return e;
}

// T has to be named by the caller, while Fn is deduced; `fn` receives the root reader of dir/file
// and returns the finished T.
template <class T, class Fn>
engine::Result<T> Load(const std::string& dir, const char* file, Fn&& fn) {
    return engine::LoadJsonFile<T>(std::filesystem::path(dir) / file, std::forward<Fn>(fn));
}

}  // namespace

Config ContentLoader::ParseDifficulty(const JsonReader& root) {
    Config config = Config::Fields().Read(root);
    // A difficulty's level is its position in the array, written over whatever the fields read:
    // the third entry gets level 2. Reordering the file therefore renumbers the levels.
    for (size_t i = 0; i < config.difficulties.size(); ++i)
        config.difficulties[i].level = static_cast<int>(i);
    return config;
}

UpgradeConfig ContentLoader::ParseUpgrades(const JsonReader& root) {
    root.ExpectOnlyKeys({"listHP", "listSpeed", "listDamage"});
    UpgradeConfig config;
    // The three lists share one format. The price is held to 0 to 100000000; the value may be any
    // int, and the order of the entries is kept.
    auto readList = [&](const char* key, std::vector<UpgradeInfo>& out) {
        const JsonReader list = root.ReqArray(key, 1);
        for (size_t i = 0; i < list.Size(); ++i) {
            const JsonReader r = list.Index(i);
            r.ExpectOnlyKeys({"price", "value"});
            out.push_back({r.ReqInRange<int>("price", 0, 100000000), r.Req<int>("value")});
        }
    };
    readList("listHP", config.listHP);
    readList("listSpeed", config.listSpeed);
    readList("listDamage", config.listDamage);
    return config;
}

// Fills only `equipment` and `sets` of `out`. The slots are assigned afresh but the sets are
// appended, so a second call on the same object would hold the sets twice.
void ContentLoader::ParseEquipment(const JsonReader& root, GameContent& out) {
    root.ExpectOnlyKeys({"slots", "sets"});
    const JsonReader slots = root.ReqObject("slots");
    slots.ExpectOnlyKeys({"Helmet", "Armor", "Gloves", "Bike"});
    // One group for each EquipmentType, made before the loop so that the type's number can serve
    // as the index.
    out.equipment.assign(kEquipmentTypeCount, {});
    for (int t = 0; t < kEquipmentTypeCount; ++t) {
        const auto type = static_cast<EquipmentType>(t);
        // ToString has to give the same names as the key list above; a new equipment type needs
        // its name there and in the `pieces` list below as well.
        const JsonReader list = slots.ReqArray(ToString(type), 1);
        for (size_t i = 0; i < list.Size(); ++i)
            out.equipment[static_cast<size_t>(t)].list.push_back(ReadEquipment(list.Index(i), type));
        // Only the first piece is held to an id; the ids of the others need not match their
        // positions. front() relies on the list holding at least one piece.
        list.Check(out.equipment[static_cast<size_t>(t)].list.front().id == 0,
                   "the first piece of a slot must be id 0");
    }
    const JsonReader sets = root.ReqArray("sets");
    for (size_t i = 0; i < sets.Size(); ++i) {
        const JsonReader s = sets.Index(i);
        s.ExpectOnlyKeys({"name", "description", "price", "pieces", "panel", "iconPreview", "isUnlockOnly"});
        SetDataGroup set;
        set.name = s.Req<std::string>("name");
        set.description = s.Opt<std::string>("description", "");
        set.price = s.OptInRange<int>("price", 0, 0, 100000000);
        set.panel = s.Opt<std::string>("panel", "");
        set.iconPreview = s.Opt<std::string>("iconPreview", "");
        set.isUnlockOnly = s.Opt<bool>("isUnlockOnly", false);
        const JsonReader pieces = s.ReqObject("pieces");
        pieces.ExpectOnlyKeys({"Helmet", "Armor", "Gloves", "Bike"});
        // A set has one piece of its own for every type, read by the same helper as the shop's
        // pieces, so each needs an id and a name here too.
        for (int t = 0; t < kEquipmentTypeCount; ++t) {
            const auto type = static_cast<EquipmentType>(t);
            set.list[static_cast<size_t>(t)] = ReadEquipment(pieces.Child(ToString(type)), type);
        }
        out.sets.push_back(std::move(set));
    }
}

GameTuning ContentLoader::ParseTuning(const JsonReader& root) { return GameTuning::Fields().Read(root); }

// Nothing in a chapter has a default: the name and all seven colours are required. The chapters
// keep the order of the file.
std::vector<GameContent::Chapter> ContentLoader::ParseChapters(const JsonReader& root) {
    root.ExpectOnlyKeys({"chapters"});
    std::vector<GameContent::Chapter> chapters;
    const JsonReader list = root.ReqArray("chapters", 1);
    for (size_t i = 0; i < list.Size(); ++i) {
        const JsonReader c = list.Index(i);
        c.ExpectOnlyKeys({"name", "skyTop", "skyBottom", "groundFill", "groundTop", "groundOutline",
                          "groundDetail", "fog"});
        GameContent::Chapter ch;
        ch.name = c.Req<std::string>("name");
        ch.skyTop = ReadColor(c, "skyTop");
        ch.skyBottom = ReadColor(c, "skyBottom");
        ch.groundFill = ReadColor(c, "groundFill");
        ch.groundTop = ReadColor(c, "groundTop");
        ch.groundOutline = ReadColor(c, "groundOutline");
        ch.groundDetail = ReadColor(c, "groundDetail");
        ch.fog = ReadColor(c, "fog");
        chapters.push_back(std::move(ch));
    }
    return chapters;
}

std::vector<SkinSet> ContentLoader::ParseSkins(const JsonReader& root) {
    return SkinCatalogue::Fields().Read(root).sets;
}

// Tries the directory beside the content first, then the build tree's if one was compiled in, and
// returns an empty path when neither exists.
std::filesystem::path ContentLoader::SpeechDirFor(const std::string& contentDir) {
    // Installed, the recordings sit beside the content; a developer build keeps them
    // in its build tree.
    std::error_code ec;
    std::filesystem::path content = std::filesystem::path(contentDir).lexically_normal();
    // A trailing slash leaves an empty file name, and parent_path would then only strip the slash:
    // "/a/content/" becomes "/a/content" here, so that the next line gives "/a/speech" and not
    // "/a/content/speech".
    if (content.filename().empty()) content = content.parent_path();  // "…/content/"
    const std::filesystem::path beside = content.parent_path() / "speech";
    // The overload with `ec` answers false for a directory that cannot be examined, where the
    // other one would throw.
    if (std::filesystem::is_directory(beside, ec)) return beside;
#ifdef GEARSTORM_BUILD_SPEECH_DIR
    if (std::filesystem::is_directory(GEARSTORM_BUILD_SPEECH_DIR, ec)) return GEARSTORM_BUILD_SPEECH_DIR;
#endif
    return {};
}

engine::Result<GameContent> ContentLoader::LoadAll(const std::string& contentDir,
                                                   engine::SoundBank::Music music,
                                                   const std::function<void(float)>& progress) {
    // Shares of the whole, by how long each step took on a typical launch.
    auto done = [&progress](float share) {
        // Calling an empty std::function throws, and the default for `progress` is an empty one.
        if (progress) progress(share);
    };
    GameContent content;
    content.contentDir = contentDir;
    auto levels = LevelLoader::LoadCatalogue(contentDir);
    if (!levels) return levels.error();
    content.levels = std::move(levels).value();
    done(0.15f);

    auto difficulty = Load<Config>(contentDir, "bots/difficulty.json",
                                   [](const JsonReader& r) { return ParseDifficulty(r); });
    if (!difficulty) return difficulty.error();
    content.difficulty = std::move(difficulty).value();

    auto upgrades = Load<UpgradeConfig>(contentDir, "upgrades.json",
                                        [](const JsonReader& r) { return ParseUpgrades(r); });
    if (!upgrades) return upgrades.error();
    content.upgrades = std::move(upgrades).value();

    // ParseEquipment fills a GameContent, but Load wants a value returned; Rest carries just the
    // two lists out of the scratch object, so `content` is untouched until the whole file has been
    // read.
    struct Rest {
        std::vector<EquipmentDataGroup> equipment;
        std::vector<SetDataGroup> sets;
    };
    auto equipment = Load<Rest>(contentDir, "equipment.json", [](const JsonReader& r) {
        GameContent scratch;
        ParseEquipment(r, scratch);
        return Rest{std::move(scratch.equipment), std::move(scratch.sets)};
    });
    if (!equipment) return equipment.error();
    content.equipment = std::move(equipment.value().equipment);
    content.sets = std::move(equipment.value().sets);

    auto tuning =
        Load<GameTuning>(contentDir, "tuning.json", [](const JsonReader& r) { return ParseTuning(r); });
    if (!tuning) return tuning.error();
    content.tuning = std::move(tuning).value();

    auto hazards = Load<HazardTuning>(contentDir, "hazards.json",
                                      [](const JsonReader& r) { return HazardTuning::Fields().Read(r); });
    if (!hazards) return hazards.error();
    content.hazards = hazards.value();
    auto projectiles = Load<ProjectileTuning>(contentDir, "projectiles.json",
                                              [](const JsonReader& r) { return ProjectileTuning::Read(r); });
    if (!projectiles) return projectiles.error();
    content.projectiles = std::move(projectiles).value();

    auto weapons = Load<WeaponTable>(contentDir, "weapons.json",
                                     [](const JsonReader& r) { return WeaponTable::Fields().Read(r); });
    if (!weapons) return weapons.error();
    content.weapons = std::move(weapons).value();

    auto chapters = Load<std::vector<GameContent::Chapter>>(
        contentDir, "chapters.json", [](const JsonReader& r) { return ParseChapters(r); });
    if (!chapters) return chapters.error();
    content.chapters = std::move(chapters).value();

    auto skins = Load<std::vector<SkinSet>>(contentDir, "skins.json",
                                            [](const JsonReader& r) { return ParseSkins(r); });
    if (!skins) return skins.error();
    content.skins = std::move(skins).value();
    // The shares are running totals, not steps, so they must rise down the function. GameApp
    // scales them by 0.8: this 0.3 shows as 0.24 on the boot screen.
    done(0.3f);

    // The other way round from the results above: a value here is the error, and an empty return
    // means the art was loaded.
    if (auto error = content.art->LoadFile(std::filesystem::path(contentDir) / "art.json")) return *error;
    done(0.4f);

    auto effects =
        engine::ParticlePreset::LoadLibraryFile(std::filesystem::path(contentDir) / "effects.json");
    if (!effects) return effects.error();
    for (auto& [name, preset] : effects.value()) content.effects.presets.emplace(name, std::move(preset));
    // A plain pointer to the library that `content.art` owns. Moving `content` hands over the
    // ownership without moving the library, so the pointer stays good as long as the art lives.
    content.effects.sprites = content.art.get();
    auto effectPool = EffectCatalogue::LoadFile(std::filesystem::path(contentDir) / "effectpool.json",
                                                content.effects, content.art.get());
    if (!effectPool) return effectPool.error();
    content.effectPool = std::move(effectPool).value();
    done(0.45f);

    // Only the effects named by StartupSfxNames are passed as the start-up list; `music` decides
    // when the themes are made. An empty speech path is passed on as it is.
    auto sounds = engine::SoundBank::Load(std::filesystem::path(contentDir) / "sounds.json",
                                          engine::AudioDevice::kSampleRate, SpeechDirFor(contentDir), music,
                                          StartupSfxNames());
    if (!sounds) return sounds.error();
    content.sounds = std::make_unique<engine::SoundBank>(std::move(sounds).value());
    done(1.0f);
    return content;
}

}  // namespace game
