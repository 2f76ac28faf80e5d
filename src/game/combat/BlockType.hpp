#pragma once

namespace game {

// The colour code of blocks and stars; the value indexes Controller::blockColors.
enum class BlockType { Blue = 0, Green = 1, Yellow = 2, Red = 3 };

inline constexpr int kBlockTypeCount = 4;

}  // namespace game
