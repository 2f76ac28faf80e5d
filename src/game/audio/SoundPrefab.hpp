#pragma once

#include <vector>

#include "game/audio/SFX.hpp"

namespace engine {
class AudioClip;
class Random;
class SoundBank;
}  // namespace engine

namespace game {

// The clip table behind the sound manager: which clip each named sound plays, the
// coin clips of a paid-out kill and the announcer's kill-streak calls, in order.
class SoundPrefab {
public:
    struct Sound {
        const engine::AudioClip* clip = nullptr;
        SFX name = SFX::clickSFX;
    };
    std::vector<Sound> clips;
    std::vector<const engine::AudioClip*> coinClips;
    std::vector<const engine::AudioClip*> killClips;

    // One row for every named sound the bank holds, its "coin" and "killStreak" groups.
    [[nodiscard]] static SoundPrefab FromBank(const engine::SoundBank& bank);

    // The clip of the last row with that name, or nothing.
    [[nodiscard]] const engine::AudioClip* GetClip(SFX name) const;
    // Any coin clip, each as likely; nothing when there are none.
    [[nodiscard]] const engine::AudioClip* GetCoinClip(engine::Random& random) const;
    // The call for streak step `id` (0 for the first); nothing past the last one.
    [[nodiscard]] const engine::AudioClip* GetKillClip(int id) const;
};

}  // namespace game
