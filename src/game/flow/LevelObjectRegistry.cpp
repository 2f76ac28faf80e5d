/*
 * Maps the type names found in level files to the functions that read and build those objects.
 * Registration stores one entry per name; Read picks the entry by the file's "type" and keeps the
 * parsed definition in the object, and Build later finds the same entry by the stored name. The
 * list of names runs parallel to the entries, and Read depends on that.
 */
#include "game/flow/LevelObjectRegistry.hpp"

#include <algorithm>

#include "game/combat/DestroyableBlock.hpp"
#include "game/combat/FireTrap.hpp"
#include "game/combat/MudTrap.hpp"
#include "game/combat/Obstance.hpp"
#include "game/combat/PumpkinDecor.hpp"
#include "game/combat/RotateMyself.hpp"
#include "game/combat/Sentry.hpp"
#include "game/combat/SpeedPad.hpp"
#include "game/combat/Star.hpp"
#include "game/combat/SwingThornTrap.hpp"
#include "game/combat/Thorn.hpp"
#include "game/combat/ToxicTrap.hpp"
#include "game/combat/WeaponTrigger.hpp"
#include "game/flow/Block.hpp"
#include "game/flow/MoveablePlatform.hpp"
#include "game/flow/Scenery.hpp"

namespace game {

using engine::JsonReader;

// The lambda runs on the first call only; every caller then shares the same const registry. The
// order of the lines below is the order in which names() lists the types.
const LevelObjectRegistry& LevelObjectRegistry::Standard() {
    // Built once, then only read. Pickups and sentries join this list.
    static const LevelObjectRegistry registry = [] {
        LevelObjectRegistry r;
        Scenery::Register(r);
        Obstance::Register(r);
        Thorn::Register(r);
        FireTrap::Register(r);
        ToxicTrap::Register(r);
        MudTrap::Register(r);
        SwingThornTrap::Register(r);
        SpeedPad::Register(r);
        MoveablePlatform::Register(r);
        DestroyableBlock::Register(r);
        Star::Register(r);
        Block::Register(r);
        PumpkinDecor::Register(r);
        RotateMyself::Register(r);
        Sentry::Register(r);
        WeaponTrigger::Register(r);
        return r;
    }();
    return registry;
}

bool LevelObjectRegistry::AddErased(
    std::string_view name, std::initializer_list<std::string_view> fields,
    std::function<std::any(const JsonReader&)> read,
    std::function<engine::GameObject*(const Site&, const LevelData::Object&)> build) {
    if (Has(name)) return false;
    Entry entry{std::string(name), {"type", "x", "y"}, std::move(read), std::move(build)};
    for (const std::string_view field : fields) entry.keys.emplace_back(field);
    entries_.push_back(std::move(entry));
    // Growing entries_ can move its strings, and a short string keeps its characters inside the
    // object, so old views could dangle. All of them are taken afresh.
    names_.clear();
    for (const Entry& e : entries_) names_.emplace_back(e.name);
    return true;
}

const LevelObjectRegistry::Entry* LevelObjectRegistry::Find(std::string_view name) const {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return found != entries_.end() ? &*found : nullptr;
}

LevelData::Object LevelObjectRegistry::Read(const JsonReader& entry) const {
    // GetEnumIndex returns a position in names(), which is valid for entries_ because both hold
    // the types in the same order.
    const Entry& type = entries_[static_cast<size_t>(entry.Child("type").GetEnumIndex(names()))];
    const std::vector<std::string_view> keys(type.keys.begin(), type.keys.end());
    // The allowed keys depend on the type, so this check can only follow the type lookup.
    entry.ExpectOnlyKeys(keys);
    LevelData::Object object;
    object.type = type.name;
    object.position = {entry.Req<float>("x"), entry.Req<float>("y")};
    object.def = type.read(entry);
    return object;
}

engine::GameObject* LevelObjectRegistry::Build(const Site& site, const LevelData::Object& object) const {
    const Entry* type = Find(object.type);
    return type != nullptr ? type->build(site, object) : nullptr;
}

}  // namespace game
