#pragma once

namespace game {

// The digit of the stock key ("Booster" + value).
enum class BoosterType { Health = 0, Shield = 1, Weapon = 2 };

}  // namespace game
