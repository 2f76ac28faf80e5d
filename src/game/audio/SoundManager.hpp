#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "game/audio/SFX.hpp"
#include "game/audio/SoundPrefab.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class SoundBank;
}  // namespace engine

namespace game {

// Plays the music and the interface and announcer sounds through two sources: one
// for one-shot effects, one for the looping theme. Honours the effects switch of the
// settings and the "MusicOn" setting. Every request is also kept in a short log.
class SoundManager : public engine::Component, public engine::Published<SoundManager> {
public:
    struct Request {
        SFX name;
        float volume;
        bool music;
    };
    std::vector<Request> requests;
    SoundPrefab soundPrefab;
    // Where the clip table comes from; it is filled again when themes come in. A theme
    // the bank has yet to make is asked of it when the game first wants it.
    engine::SoundBank* bank = nullptr;
    engine::AudioSource* sfxPlayer = nullptr;
    engine::AudioSource* musicPlayer = nullptr;
    bool isChanging = false;
    int coinClipPlays = 0;

    void Awake() override;
    void Update() override;

    const engine::AudioClip* GetClip(SFX name) const;
    void PlaySFX(SFX name, float vol, float delay);
    void PlaySFX(const engine::AudioClip* clip, float vol, float delay);
    // A paid-out kill or reward: one of the coin clips, at once.
    void PlayCoinClip(float vol);
    // The announcer's call for kill-streak step `id` (0 for the first), at once.
    void PlayKillClip(int id, float vol);
    void PlayMusic(SFX name, float vol);
    void PlayMusic(const engine::AudioClip* clip);
    void ChangeMusic(SFX name, float vol, bool noFade, bool useTime);
    // Has the bank make a theme that will soon be asked for, so it starts on time.
    void PreloadMusic(SFX name);
    // Has the bank make the race's effects (the menus need only a few), so they are in
    // by the time the race plays them.
    void PreloadEffects();
    void StopMusic();
    void PauseMusic();
    void ContinueMusic();
    bool IsMusicPlaying() const;
    float ChangeVolumn(float vol);
    void StopSFX();

    int CountOf(SFX name) const;
    // The theme the music source holds, or nothing.
    const engine::AudioClip* currentMusic() const;

private:
    // A theme asked for before it was synthesised, played once it is in.
    struct PendingMusic {
        bool isWaiting = false;
        SFX name = SFX::theme;
        float vol = 0.0f;
        bool noFade = true;
        bool isPlay = false;  // PlayMusic rather than ChangeMusic
    };
    PendingMusic pendingMusic_;
    int bankGeneration_ = -1;
    // The theme the screen on show asked for last, heard or not (the music switch
    // may be off); what switching music on brings back. A stop forgets it.
    struct WantedMusic {
        bool has = false;
        SFX name = SFX::theme;
        float vol = 0.0f;
    };
    WantedMusic wantedMusic_;
    int stopCount_ = 0;

    // True (and remembered) when `name` is a theme the bank has yet to make; the bank
    // is asked to make it.
    bool WaitForTheme(SFX name, float vol, bool noFade, bool isPlay);
    // ChangeMusic past the music switch.
    void ApplyMusic(SFX name, float vol, bool noFade, bool useTime);
    void Record(const Request& r);
    bool EffectsOn() const;
    engine::Sequence DoDelayedPlay(const engine::AudioClip* clip, float vol, float delay);
    engine::Sequence FadeChangeMusic(const engine::AudioClip* clip, float vol);
};

}  // namespace game
