/*
 * Describes the two numbers of a trap kind for the content tables: default, range, unit and help
 * text. The constructor fills a new template from the same table.
 */
#include "game/combat/TrapTemplate.hpp"

namespace game {

const engine::FieldTable<TrapTemplate>& TrapTemplate::Fields() {
    using F = engine::FieldTable<TrapTemplate>;
    // Built on the first call and shared by later ones.
    static const F table(
        "TrapTemplate", "One kind of trap as it stands on level 0.",
        {
            F::Notes("doc"),
            F::Number("damage", &TrapTemplate::damage, 10.0f, {0.0f, 1000.0f}, "health",
                      "A hit's damage (a poison tick's, for toxic pools) before the level adds "
                      "its share"),
            F::Number("reloadTime", &TrapTemplate::reloadTime, 0.2f, {0.0f, 60.0f}, "s",
                      "How long the trap stays disarmed after it acted: it acts on one rider "
                      "per reload"),
        });
    return table;
}

}  // namespace game
