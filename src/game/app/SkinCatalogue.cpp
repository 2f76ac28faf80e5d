/*
 * Describes the catalogue's single required list to the field-table code, nesting the table of
 * SkinSet for its entries.
 */
#include "game/app/SkinCatalogue.hpp"

namespace game {

const engine::FieldTable<SkinCatalogue>& SkinCatalogue::Fields() {
    using F = engine::FieldTable<SkinCatalogue>;
    static const F table(
        "SkinCatalogue", "The look of every equipment set.",
        {
            F::List("sets", &SkinCatalogue::sets, SkinSet::Fields(), {1}, "One entry per set").Required(),
        });
    return table;
}

}  // namespace game
