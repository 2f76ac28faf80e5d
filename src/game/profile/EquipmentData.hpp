#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"

namespace engine {
class Sprite;
}

namespace game {

// The sprite sets that dress a rider; a set's index is the equipment id that picks it.
class EquipmentData : public engine::Component, public engine::Published<EquipmentData> {
public:
    struct Set {
        const engine::Sprite* head = nullptr;
        const engine::Sprite* body = nullptr;
        const engine::Sprite* arm = nullptr;
        const engine::Sprite* hand = nullptr;
        const engine::Sprite* leg = nullptr;
        const engine::Sprite* foot = nullptr;
        const engine::Sprite* bike = nullptr;
    };

    std::vector<Set> sets;

    void Awake() override { Publish(); }
    // An id past the table falls back to set 0 rather than reading out of range.
    const Set& Get(int id) const;
};

}  // namespace game
