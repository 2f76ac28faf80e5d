/*
 * Maps the keys of one equipment set to the members of SkinSet: a name and seven sprites, all
 * required. The table is a local static, built on the first call and returned by reference to each
 * caller.
 */
#include "game/app/SkinSet.hpp"

#include "engine/render/SpriteLoader.hpp"

namespace game {

const engine::FieldTable<SkinSet>& SkinSet::Fields() {
    using F = engine::FieldTable<SkinSet>;
    using S = SkinSet;
    // Sprites are shapes in the part's own units, as in art.json (see SpriteLoader.hpp).
    const auto part = [](const char* key, engine::Sprite S::*member, const char* description) {
        // Each body part shares this recipe: the key is tied to a sprite member and its value is
        // read by the sprite loader's parser. A further part needs a member in SkinSet and one
        // more line in the table.
        return F::Custom<engine::Sprite>(key, member, {}, "sprite", "", description,
                                         &engine::SpriteLoader::Parse)
            .Required();
    };
    static const F table(
        "SkinSet", "One equipment set's look, in the order of the equipment catalogue.",
        {
            F::Text("name", &S::name, "", "The set's name, for the people who edit the file").Required(),
            part("head", &S::head, "The head, drawn around the neck joint"),
            part("body", &S::body, "The torso, from the hip up"),
            part("arm", &S::arm, "An upper arm, from the shoulder down"),
            part("hand", &S::hand, "A forearm and hand, from the elbow down"),
            part("leg", &S::leg, "A thigh, from the hip down"),
            part("foot", &S::foot, "A shin and foot, from the knee down"),
            part("bike", &S::bike, "The bike body"),
        });
    return table;
}

}  // namespace game
