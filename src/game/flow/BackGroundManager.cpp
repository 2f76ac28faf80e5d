/*
 * Dresses the background for a stage with a light picture, a view picture and the sky colours of
 * its chapter, and can take the pictures off again.
 */
#include "game/flow/BackGroundManager.hpp"

#include <algorithm>

#include "game/app/GameContent.hpp"
#include "game/flow/ParallaxLayer.hpp"
#include "game/flow/SkyBackdrop.hpp"

namespace game {

void BackGroundManager::Set(int stageIndex) {
    stage = stageIndex;
    // The index is clamped to each list separately: with 3 pictures, stage 5 shows the last and -1
    // the first. An empty list gives null, which clears the picture.
    auto pick = [&](const std::vector<const engine::Sprite*>& list) -> const engine::Sprite* {
        if (list.empty()) return nullptr;
        return list[static_cast<size_t>(std::clamp(stageIndex, 0, static_cast<int>(list.size()) - 1))];
    };
    if (lightSpriteRenderer != nullptr) lightSpriteRenderer->sprite = pick(lightSprites);
    if (viewSpriteRenderer != nullptr) viewSpriteRenderer->sprite = pick(viewSprites);
    if (sky != nullptr && content != nullptr && !content->chapters.empty()) {
        const auto& ch = content->chapters[static_cast<size_t>(
            std::clamp(stageIndex, 0, static_cast<int>(content->chapters.size()) - 1))];
        sky->top = ch.skyTop;
        sky->bottom = ch.skyBottom;
    }
}

// The sky keeps its last colours.
void BackGroundManager::Clear() {
    stage = -1;
    if (lightSpriteRenderer != nullptr) lightSpriteRenderer->sprite = nullptr;
    if (viewSpriteRenderer != nullptr) viewSpriteRenderer->sprite = nullptr;
}

}  // namespace game
