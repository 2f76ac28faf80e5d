#pragma once

#include "engine/content/FieldTable.hpp"

namespace game {

// What one kind of trap starts with before the level raises its damage.
struct TrapTemplate {
    float damage{};      // health points per hit (per tick for poison) on level 0
    float reloadTime{};  // seconds the trap stays disarmed after it acted

    TrapTemplate() { Fields().SetDefaults(*this); }
    static const engine::FieldTable<TrapTemplate>& Fields();
};

}  // namespace game
