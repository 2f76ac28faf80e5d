#pragma once

#include "game/combat/EffectAbstract.hpp"

namespace engine {
class TextRenderer;
}

namespace game {

// A coin amount written in the world. It has no play of its own: whoever holds one
// sets its text and shows it.
class CoinEffect : public EffectAbstract {
public:
    engine::TextRenderer* text = nullptr;

    using EffectAbstract::Active;
    void Active(engine::Vector3 pos) override {}
};

}  // namespace game
