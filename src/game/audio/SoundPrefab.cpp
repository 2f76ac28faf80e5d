/*
 * Gathers the bank's clip pointers into three lists and answers lookups from them by name, at
 * random or by streak step. The result is a snapshot: clips made later show up only when FromBank
 * runs again, as SoundManager does once the bank's generation changes.
 */
#include "game/audio/SoundPrefab.hpp"

#include <cstddef>

#include "engine/audio/SoundBank.hpp"
#include "engine/core/Random.hpp"

namespace game {

SoundPrefab SoundPrefab::FromBank(const engine::SoundBank& bank) {
    SoundPrefab prefab;
    for (int i = 0; i < kSfxCount; ++i) {
        const auto name = static_cast<SFX>(i);
        // A sound the bank has no clip for gets no row, so GetClip returns null for it.
        if (const engine::AudioClip* clip = bank.Get(SfxName(name))) prefab.clips.push_back({clip, name});
    }
    for (const engine::AudioClip* clip : bank.Group("coin")) prefab.coinClips.push_back(clip);
    for (const engine::AudioClip* clip : bank.Group("killStreak")) prefab.killClips.push_back(clip);
    return prefab;
}

const engine::AudioClip* SoundPrefab::GetClip(SFX name) const {
    const engine::AudioClip* found = nullptr;
    for (const Sound& row : clips) {
        if (row.name == name) found = row.clip;
    }
    return found;
}

const engine::AudioClip* SoundPrefab::GetCoinClip(engine::Random& random) const {
    if (coinClips.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: two clips give index 0 or 1.
    return coinClips[static_cast<std::size_t>(random.Range(0, static_cast<int>(coinClips.size())))];
}

const engine::AudioClip* SoundPrefab::GetKillClip(int id) const {
    // An index past the table would be a fault in the caller's streak count: stay quiet
    // rather than read outside the table.
    if (id < 0 || id >= static_cast<int>(killClips.size())) return nullptr;
    return killClips[static_cast<std::size_t>(id)];
}

}  // namespace game
