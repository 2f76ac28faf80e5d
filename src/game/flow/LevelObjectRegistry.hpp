#pragma once

#include <any>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/JsonReader.hpp"
#include "game/flow/LevelData.hpp"

namespace engine {
class GameObject;
class Scene;
class SpriteLibrary;
}  // namespace engine

namespace game {

struct GameContent;

// The object types a level file may place on its rounds, by the name the file gives in
// "type". Each type brings its own reader (its fields, their ranges and rules) and its
// builder; the level loader and its error messages know types only through here.
//
// A new type lives in a file of its own with a static Register(LevelObjectRegistry&)
// that adds it, and one line in Standard() lists that file (see Scenery.cpp):
//
//   registry.Add<SpringDef>("spring", {"power"}, ReadSpring, BuildSpring);
class LevelObjectRegistry {
public:
    // Where an object is built and what it may use.
    struct Site {
        engine::Scene& scene;
        engine::GameObject* round;          // the round's object: positions are local to it
        const LevelData::Round& roundData;  // its ground, to stand things on the surface
        const GameContent& content;
        const engine::SpriteLibrary& art;
        int chapter = 0;  // 0 for the first: picks the ground's colours
    };

    // Reads the type's own fields from the object's entry; "type", "x" and "y" are read
    // already. Fails through the reader, like every content reader.
    template <class Def>
    using Reader = std::function<Def(const engine::JsonReader& entry)>;
    // Builds the object under site.round and returns its root.
    template <class Def>
    using Builder =
        std::function<engine::GameObject*(const Site& site, const LevelData::Object& object, const Def& def)>;

    // Registers `name`, whose entries may carry `fields` beside "type", "x" and "y".
    // False, with nothing changed, when the name is taken.
    template <class Def>
    bool Add(std::string_view name, std::initializer_list<std::string_view> fields, Reader<Def> read,
             Builder<Def> build) {
        return AddErased(
            name, fields, [read = std::move(read)](const engine::JsonReader& e) { return std::any(read(e)); },
            [build = std::move(build)](const Site& site,
                                       const LevelData::Object& object) -> engine::GameObject* {
                if (const Def* def = std::any_cast<Def>(&object.def)) return build(site, object, *def);
                // An object made in code rather than read from a file builds with the defaults.
                if constexpr (std::is_default_constructible_v<Def>) return build(site, object, Def{});
                return nullptr;
            });
    }

    // Every type the shipped game knows.
    static const LevelObjectRegistry& Standard();

    // Type names in the order they were registered.
    [[nodiscard]] engine::JsonReader::Names names() const { return names_; }
    [[nodiscard]] bool Has(std::string_view name) const { return Find(name) != nullptr; }

    // Reads one entry of a round's "objects": an unknown type fails at ".type" with the
    // known names, a field the type does not have fails at its own path.
    [[nodiscard]] LevelData::Object Read(const engine::JsonReader& entry) const;
    // Builds a read object; nullptr for a type this registry does not know (data made by
    // hand, never a loaded file).
    engine::GameObject* Build(const Site& site, const LevelData::Object& object) const;

private:
    struct Entry {
        std::string name;
        std::vector<std::string> keys;  // "type", "x", "y" and the type's own fields
        std::function<std::any(const engine::JsonReader&)> read;
        std::function<engine::GameObject*(const Site&, const LevelData::Object&)> build;
    };

    bool AddErased(std::string_view name, std::initializer_list<std::string_view> fields,
                   std::function<std::any(const engine::JsonReader&)> read,
                   std::function<engine::GameObject*(const Site&, const LevelData::Object&)> build);
    [[nodiscard]] const Entry* Find(std::string_view name) const;

    std::vector<Entry> entries_;
    std::vector<std::string_view> names_;  // views of entries_' names, rebuilt on every Add
};

}  // namespace game
