/*
 * Turns JSON descriptions of particle effects into ParticlePreset values and writes those onto
 * live particle systems. ParseEffect does the reading: it starts from the ParticleSettings
 * defaults, overwrites the fields that are present, and calls itself for nested children. Parse
 * and ParseLibrary wrap it for one effect or a named set, and the text and file loaders hand those
 * two to the JSON helpers, which give back a Result. On the way out, ApplyTo copies a preset over
 * one system, while Build also creates the object and then, through BuildChildren, one more object
 * per child.
 */
#include "engine/render/ParticlePreset.hpp"

#include <nlohmann/json.hpp>

#include "engine/content/JsonLoad.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteLibrary.hpp"

namespace engine {

namespace {

// Upper limit for fields with no natural maximum, so an absurd number in content is refused while
// loading instead of reaching the simulation.
constexpr float kBig = 1e6f;
// Matches kMaxPool in ParticleSystem.cpp. If this one were larger, the system would quietly clamp
// pools that had passed the check here.
constexpr int kMaxParticles = 100000;

using Settings = ParticleSettings;

// The text is read first so that a string in the wrong format can be quoted back in the error
// message.
Color ReadColor(const JsonReader& node) {
    const std::string text = node.Get<std::string>();
    Color c;
    if (!Color::FromHex(text.c_str(), c)) {
        node.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
    }
    return c;
}

// A number, or [min, max].
Settings::Range ReadRange(const JsonReader& effect, std::string_view key, Settings::Range fallback, float lo,
                          float hi) {
    const std::optional<JsonReader> field = effect.OptChild(key);
    if (!field) return fallback;
    // A single number becomes a range of zero width: 2.0 gives {2, 2}, so each particle gets the
    // same value. Both forms go through the same limits.
    if (field->IsNumber()) {
        const float v = field->GetInRange<float>(lo, hi);
        return {v, v};
    }
    if (!field->IsArray()) field->Fail("expected a number or [min, max]");
    field->Check(field->Size() == 2, "expected a number or [min, max]");
    const float a = field->Index(0).GetInRange<float>(lo, hi);
    const float b = field->Index(1).GetInRange<float>(lo, hi);
    // The two ends are checked separately above, so [1.2, 0.6] gets this far. It is refused and
    // not swapped, and the error points at the whole field because neither number is wrong alone.
    field->Check(a <= b, "min is above max");
    return {a, b};
}

// Two colours, or one for both.
std::pair<Color, Color> ReadColorPair(const JsonReader& field) {
    if (field.IsString()) {
        const Color c = ReadColor(field);
        return {c, c};
    }
    if (!field.IsArray() || field.Size() != 2) field.Fail("expected a colour or a pair of colours");
    return {ReadColor(field.Index(0)), ReadColor(field.Index(1))};
}

// "count" is the one required field, so the default of 10 in Burst is not used for content. Zero
// is accepted and spawns nothing.
Settings::Burst ReadBurst(const JsonReader& node) {
    node.ExpectOnlyKeys({"time", "count", "cycles", "interval"});
    Settings::Burst b;
    b.time = node.OptInRange<float>("time", 0.0f, 0.0f, kBig);
    b.count = node.ReqInRange<int>("count", 0, kMaxParticles);
    b.cycles = node.OptInRange<int>("cycles", 1, 1, 10000);
    b.interval = node.OptInRange<float>("interval", b.interval, 0.0f, kBig);
    return b;
}

// Fields that the chosen type does not use, such as "radius" on a box, are still accepted and
// stored. Absent ones keep the value already in `s`.
void ReadShape(const JsonReader& node, Settings& s) {
    // Same order as EmitterShape: the position of a name in this list decides the enumerator, so
    // the two must change together.
    static constexpr std::string_view kShapes[] = {"point", "circle", "cone", "box"};
    node.ExpectOnlyKeys({"type", "radius", "edge", "angle", "direction", "size", "offset"});
    s.shape = node.ReqEnum<Settings::EmitterShape>("type", JsonReader::Names(kShapes));
    s.shapeRadius = node.OptInRange<float>("radius", s.shapeRadius, 0.0f, kBig);
    s.emitFromEdge = node.Opt<bool>("edge", s.emitFromEdge);
    s.coneAngle = node.OptInRange<float>("angle", s.coneAngle, 0.0f, 180.0f);
    s.direction = node.OptInRange<float>("direction", s.direction, -kBig, kBig);
    if (const auto size = node.OptChild("size")) {
        s.boxSize = size->GetVec2<Vector2>();
        // GetVec2 takes no limits, so the range is checked by hand. Zero is allowed and collapses
        // the box to a line or a point.
        size->Check(s.boxSize.x >= 0.0f && s.boxSize.y >= 0.0f && s.boxSize.x < kBig && s.boxSize.y < kBig,
                    "expected a width and height of 0 or more");
    }
    s.shapeOffset = node.OptVec2<Vector2>("offset", s.shapeOffset);
}

}  // namespace

// A root effect may not carry "name" or "position": the caller of Build supplies the object's name
// and its parent.
ParticlePreset ParticlePreset::Parse(const JsonReader& effect) { return ParseEffect(effect, false); }

ParticlePreset ParticlePreset::ParseEffect(const JsonReader& effect, bool isChild) {
    // clang-format off
    static constexpr std::string_view kKeys[] = {
        "duration", "looping", "playOnAwake", "useUnscaledTime",
        "startLifetime", "startSpeed", "startSize", "startRotation", "angularVelocity", "startColor",
        "colorOverLifetime", "sizeOverLifetime", "fadeIn", "fadeOut",
        "gravityModifier", "drag", "inheritVelocity",
        "rateOverTime", "rateOverDistance", "bursts", "shape",
        "simulationSpace", "maxParticles", "look", "sprite", "velocityStretch", "sortingOrder",
        "children", "name", "position"};  // the last two only in children
    // clang-format on
    const size_t keyCount = std::size(kKeys) - (isChild ? 0 : 2);
    // The list holds 30 keys. A root effect passes the first 28, so "name" and "position" are
    // unknown keys there. Anything added for all effects must go before those two.
    effect.ExpectOnlyKeys(JsonReader::Names(kKeys, keyCount));

    ParticlePreset preset;
    Settings& s = preset.settings;
    // The lower limit is above zero because the system splits each frame at loop ends, and a loop
    // without length would never use up the frame.
    s.duration = effect.OptInRange<float>("duration", s.duration, 0.01f, kBig);
    s.looping = effect.Opt<bool>("looping", s.looping);
    s.playOnAwake = effect.Opt<bool>("playOnAwake", s.playOnAwake);
    s.useUnscaledTime = effect.Opt<bool>("useUnscaledTime", s.useUnscaledTime);

    s.startLifetime = ReadRange(effect, "startLifetime", s.startLifetime, 0.001f, kBig);
    s.startSpeed = ReadRange(effect, "startSpeed", s.startSpeed, -kBig, kBig);
    s.startSize = ReadRange(effect, "startSize", s.startSize, 0.0f, kBig);
    s.startRotation = ReadRange(effect, "startRotation", s.startRotation, -kBig, kBig);
    s.angularVelocity = ReadRange(effect, "angularVelocity", s.angularVelocity, -kBig, kBig);
    if (const auto color = effect.OptChild("startColor")) {
        const auto [lo, hi] = ReadColorPair(*color);
        s.startColor = {lo, hi};
    }

    if (const auto color = effect.OptChild("colorOverLifetime")) {
        // ReadColorPair would also take a single string, which is fine for startColor but here
        // would give a constant tint, so the array form is demanded first.
        color->Check(color->IsArray(), "expected [birth colour, death colour]");
        const auto [start, end] = ReadColorPair(*color);
        s.colorOverLifetime = {start, end};
    }
    if (const auto size = effect.OptChild("sizeOverLifetime")) {
        const Vector2 v = size->GetVec2<Vector2>();
        size->Check(v.x >= 0.0f && v.y >= 0.0f && v.x < kBig && v.y < kBig,
                    "expected two multipliers of 0 or more");
        s.sizeOverLifetime = {v.x, v.y};
    }
    s.fadeIn = effect.OptInRange<float>("fadeIn", s.fadeIn, 0.0f, 1.0f);
    s.fadeOut = effect.OptInRange<float>("fadeOut", s.fadeOut, 0.0f, 1.0f);

    s.gravityModifier = effect.OptInRange<float>("gravityModifier", s.gravityModifier, -kBig, kBig);
    s.drag = effect.OptInRange<float>("drag", s.drag, 0.0f, kBig);
    s.inheritVelocity = effect.OptInRange<float>("inheritVelocity", s.inheritVelocity, -kBig, kBig);

    s.rateOverTime = effect.OptInRange<float>("rateOverTime", s.rateOverTime, 0.0f, kBig);
    s.rateOverDistance = effect.OptInRange<float>("rateOverDistance", s.rateOverDistance, 0.0f, kBig);
    // The default list is empty, so the bursts in the settings are exactly those of the file, in
    // file order.
    if (effect.Has("bursts")) {
        for (const JsonReader& b : effect.ReqArray("bursts").Elements()) s.bursts.push_back(ReadBurst(b));
    }
    if (const auto shape = effect.OptChild("shape")) ReadShape(*shape, s);

    // The names here and in kLooks below follow the enumerator order of SimulationSpace and Look,
    // for the same reason as in ReadShape.
    static constexpr std::string_view kSpaces[] = {"local", "world"};
    s.simulationSpace = effect.OptEnum<Settings::SimulationSpace>(
        "simulationSpace", JsonReader::Names(kSpaces), s.simulationSpace);
    s.maxParticles = effect.OptInRange<int>("maxParticles", s.maxParticles, 1, kMaxParticles);
    static constexpr std::string_view kLooks[] = {"circle", "square",  "softCircle",
                                                  "streak", "sparkle", "sprite"};
    s.look = effect.OptEnum<Settings::Look>("look", JsonReader::Names(kLooks), s.look);
    // "look" has to be read before this test. The sprite name is required for one look and refused
    // for the others, so {"sprite": "heart"} alone fails: the default look is SoftCircle.
    if (s.look == Settings::Look::Sprite) {
        preset.spriteName = effect.Req<std::string>("sprite");
        effect.Child("sprite").Check(!preset.spriteName.empty(), "expected a sprite name");
    } else if (effect.Has("sprite")) {
        effect.FailAt("sprite", "\"sprite\" goes with \"look\": \"sprite\"");
    }
    s.velocityStretch = effect.OptInRange<float>("velocityStretch", s.velocityStretch, 0.0f, kBig);
    // Left unset when absent, so that ApplyTo can tell "not given" from an explicit 0 and keep the
    // system's own order.
    if (effect.Has("sortingOrder")) preset.sortingOrder = effect.Req<int>("sortingOrder");

    if (isChild) {
        preset.name = effect.Opt<std::string>("name", "Effect");
        preset.position = effect.OptVec2<Vector2>("position", {});
    }
    if (effect.Has("children")) {
        for (const JsonReader& child : effect.ReqArray("children").Elements()) {
            // Children are full effects and may have children of their own, to whatever depth the
            // file nests them.
            preset.children.push_back(ParseEffect(child, true));
        }
    }
    return preset;
}

// Each key under "effects" becomes the name of its preset, in the order Keys returns them. One bad
// effect fails the whole library.
ParticlePreset::Named ParticlePreset::ParseLibrary(const JsonReader& root) {
    root.ExpectOnlyKeys({"effects"});
    const JsonReader effects = root.ReqObject("effects");
    Named out;
    for (const std::string& key : effects.Keys()) out.emplace_back(key, Parse(effects.Child(key)));
    return out;
}

bool ParticlePreset::ApplyTo(ParticleSystem& system, const SpriteLibrary* sprites) const {
    // Assigns only the ParticleSettings part of the system, bursts included. Live particles stay,
    // and a changed maxParticles takes effect at the system's next EnsurePool.
    static_cast<ParticleSettings&>(system) = settings;
    if (sortingOrder) system.sortingOrder = *sortingOrder;
    // Cleared first so that a sprite from an earlier preset cannot survive a failed lookup or a
    // change to another look.
    system.sprite = nullptr;
    if (settings.look != ParticleSettings::Look::Sprite) return true;
    if (sprites != nullptr) system.sprite = sprites->Find(spriteName);
    return system.sprite != nullptr;
}

ParticleSystem* ParticlePreset::Build(Scene& scene, const std::string& objectName, Transform* parent,
                                      const SpriteLibrary* sprites) const {
    // Held until the function returns, so the object and its children wake only after ApplyTo and
    // BuildChildren have run.
    const Scene::BuildScope scope = scene.Build();
    GameObject* object = scene.CreateObject(objectName, parent);
    auto* system = object->AddComponent<ParticleSystem>();
    if (!ApplyTo(*system, sprites))
        Log::Warning("particle effect \"" + objectName + "\": no sprite \"" + spriteName + "\"");
    BuildChildren(scene, object, sprites);
    return system;
}

void ParticlePreset::BuildChildren(Scene& scene, GameObject* object, const SpriteLibrary* sprites) const {
    for (const ParticlePreset& child : children) {
        ParticleSystem* built = child.Build(scene, child.name, &object->transform(), sprites);
        // Set after Build because the position is relative to the parent the child was just
        // created under.
        built->transform()->SetLocalPosition({child.position.x, child.position.y, 0.0f});
    }
}

// The loaders from here on differ only in their source, text or file, and in which parse function
// they pass along.
Result<ParticlePreset> ParticlePreset::ParseText(std::string_view json, const std::string& fileName) {
    return ParseJson<ParticlePreset>(json, fileName, &ParticlePreset::Parse);
}

Result<ParticlePreset> ParticlePreset::LoadFile(const std::filesystem::path& path) {
    return LoadJsonFile<ParticlePreset>(path, &ParticlePreset::Parse);
}

Result<ParticlePreset::Named> ParticlePreset::ParseLibraryText(std::string_view json,
                                                               const std::string& fileName) {
    return ParseJson<Named>(json, fileName, &ParticlePreset::ParseLibrary);
}

Result<ParticlePreset::Named> ParticlePreset::LoadLibraryFile(const std::filesystem::path& path) {
    return LoadJsonFile<Named>(path, &ParticlePreset::ParseLibrary);
}

}  // namespace engine
