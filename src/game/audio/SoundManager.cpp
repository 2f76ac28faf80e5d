#include "game/audio/SoundManager.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/SoundBank.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/flow/Controller.hpp"
#include "game/ui/SettingPanel.hpp"

namespace game {

namespace {
bool MusicOn() { return engine::SettingsStore::Instance->GetInt("MusicOn", 1) == 1; }
}  // namespace

void SoundManager::Awake() {
    Publish();
    if (engine::Transform* sfx = transform()->GetChild(0))
        sfxPlayer = sfx->gameObject()->GetComponent<engine::AudioSource>();
    if (engine::Transform* music = transform()->GetChild(1)) {
        musicPlayer = music->gameObject()->GetComponent<engine::AudioSource>();
    }
    if (musicPlayer != nullptr) musicPlayer->loop = true;
    if (bank != nullptr) {
        soundPrefab = SoundPrefab::FromBank(*bank);
        bankGeneration_ = bank->generation();
    }
}

void SoundManager::Update() {
    if (bank == nullptr || bank->generation() == bankGeneration_) return;
    soundPrefab = SoundPrefab::FromBank(*bank);
    bankGeneration_ = bank->generation();
    if (pendingMusic_.isWaiting && GetClip(pendingMusic_.name) != nullptr) {
        // Asked again now, exactly as it was asked then.
        const PendingMusic p = pendingMusic_;
        pendingMusic_.isWaiting = false;
        if (p.isPlay) {
            PlayMusic(p.name, p.vol);
        } else {
            ChangeMusic(p.name, p.vol, p.noFade, false);
        }
    }
}

bool SoundManager::WaitForTheme(SFX name, float vol, bool noFade, bool isPlay) {
    if (bank == nullptr || GetClip(name) != nullptr || !bank->IsMusic(SfxName(name))) return false;
    bank->Want(SfxName(name));
    pendingMusic_ = {true, name, vol, noFade, isPlay};
    return true;
}

void SoundManager::PreloadMusic(SFX name) {
    if (bank != nullptr && GetClip(name) == nullptr) bank->Want(SfxName(name));
}

void SoundManager::PreloadEffects() {
    if (bank != nullptr) bank->WantEffects();
}

bool SoundManager::EffectsOn() const {
    return SettingPanel::Instance == nullptr || SettingPanel::Instance->isSFXEnabled;
}

void SoundManager::Record(const Request& r) {
    // A long session must not grow this without bound: keep the recent past only.
    if (requests.size() >= 512) requests.erase(requests.begin(), requests.begin() + 256);
    requests.push_back(r);
}

const engine::AudioClip* SoundManager::GetClip(SFX name) const { return soundPrefab.GetClip(name); }

void SoundManager::PlaySFX(SFX name, float vol, float delay) {
    if (!EffectsOn()) return;
    Record({name, vol, false});
    PlaySFX(GetClip(name), vol, delay);
}

void SoundManager::PlaySFX(const engine::AudioClip* clip, float vol, float delay) {
    if (!EffectsOn()) return;
    if (delay != 0.0f) {
        StartSequence(DoDelayedPlay(clip, vol, delay));
        return;
    }
    if (clip != nullptr && sfxPlayer != nullptr) sfxPlayer->PlayOneShot(clip, vol + 0.15f);
}

engine::Sequence SoundManager::DoDelayedPlay(const engine::AudioClip* clip, float vol, float delay) {
    co_await engine::Seconds(delay);
    // The switch was checked when the sound was asked for, not again now.
    if (clip != nullptr && sfxPlayer != nullptr) sfxPlayer->PlayOneShot(clip, vol + 0.15f);
}

void SoundManager::PlayCoinClip(float vol) {
    ++coinClipPlays;
    PlaySFX(soundPrefab.GetCoinClip(Rand()), vol, 0.0f);
}

void SoundManager::PlayKillClip(int id, float vol) { PlaySFX(soundPrefab.GetKillClip(id), vol, 0.0f); }

void SoundManager::PlayMusic(const engine::AudioClip* clip) {
    if (musicPlayer == nullptr || musicPlayer->isPlaying()) return;
    const bool on = MusicOn();
    musicPlayer->clip = clip;
    musicPlayer->SetVolume(0.3f);
    musicPlayer->Play();
    if (!on) musicPlayer->Pause();
}

void SoundManager::PlayMusic(SFX name, float vol) {
    Record({name, vol, true});
    wantedMusic_ = {true, name, vol};
    if (musicPlayer == nullptr || WaitForTheme(name, vol, false, true)) return;
    if (!musicPlayer->isPlaying()) {
        PlayMusic(GetClip(name));
    } else {
        musicPlayer->UnPause();
        ChangeMusic(name, vol, false, false);
    }
}

void SoundManager::ChangeMusic(SFX name, float vol, bool noFade, bool useTime) {
    Record({name, vol, true});
    wantedMusic_ = {true, name, vol};
    if (!MusicOn()) return;
    ApplyMusic(name, vol, noFade, useTime);
}

void SoundManager::ApplyMusic(SFX name, float vol, bool noFade, bool useTime) {
    if (musicPlayer == nullptr) return;
    if (WaitForTheme(name, vol, noFade, false)) return;
    pendingMusic_.isWaiting = false;  // a later request wins over one still waiting
    const engine::AudioClip* clip = GetClip(name);
    const engine::AudioClip* now = musicPlayer->clip;
    const bool same = now != nullptr && clip != nullptr && now->name() == clip->name();
    if (!same) {
        if (!noFade) {
            StartSequence(FadeChangeMusic(clip, vol));
            return;
        }
        if (useTime) {
            const double at = musicPlayer->time();
            musicPlayer->clip = clip;
            musicPlayer->SetVolume(0.3f);
            musicPlayer->SetTime(at);
            musicPlayer->Play();
            return;
        }
        musicPlayer->clip = clip;
        musicPlayer->SetVolume(0.3f);
        musicPlayer->Play();
        return;
    }
    musicPlayer->SetVolume(vol);
    if (!musicPlayer->isPlaying()) musicPlayer->Play();
}

engine::Sequence SoundManager::FadeChangeMusic(const engine::AudioClip* clip, float vol) {
    co_await engine::WaitWhile([this] { return isChanging; });
    isChanging = true;
    const int stops = stopCount_;
    const float startVolume = musicPlayer->volume();
    while (musicPlayer->volume() > 0.0f) {
        musicPlayer->SetVolume(std::max(0.0f, musicPlayer->volume() - 2.0f * startVolume * time().deltaTime));
        co_await engine::NextFrame();
    }
    if (stopCount_ != stops) {
        // The music was stopped while the old theme faded (the level ended): the new
        // theme belongs to a screen that is gone.
        isChanging = false;
        co_return;
    }
    if (!MusicOn()) {
        // Switched off while the old theme faded: the new one waits, silent, for the
        // switch to come on again (ContinueMusic starts it).
        musicPlayer->Stop();
        musicPlayer->clip = clip;
        musicPlayer->SetVolume(vol);
        isChanging = false;
        co_return;
    }
    musicPlayer->clip = clip;
    musicPlayer->Play();
    while (musicPlayer->volume() < vol) {
        musicPlayer->SetVolume(musicPlayer->volume() + 2.0f * vol * time().deltaTime);
        co_await engine::NextFrame();
    }
    musicPlayer->SetVolume(vol);
    isChanging = false;
}

void SoundManager::StopMusic() {
    pendingMusic_.isWaiting = false;  // a theme still on its way must not start after this
    wantedMusic_.has = false;
    ++stopCount_;
    // A theme paused by the music switch is stopped too, or switching music on later
    // would bring back the theme of a screen that is gone.
    if (musicPlayer != nullptr && (musicPlayer->isPlaying() || musicPlayer->isPaused())) musicPlayer->Stop();
}

void SoundManager::PauseMusic() {
    if (musicPlayer != nullptr && musicPlayer->isPlaying()) musicPlayer->Pause();
}

void SoundManager::ContinueMusic() {
    if (musicPlayer == nullptr) return;
    if (isChanging) {
        musicPlayer->UnPause();  // the fade carries on to its theme
        return;
    }
    if (wantedMusic_.has) {
        // Back to the theme of the screen on show: the one paused by the switch, or,
        // when the screen asked for its theme while music was off (or after a stop),
        // that theme started now as the screen's request would have started it.
        const engine::AudioClip* wanted = GetClip(wantedMusic_.name);
        if (wanted != nullptr && musicPlayer->isPaused() && musicPlayer->playingClip() == wanted) {
            musicPlayer->UnPause();
            return;
        }
        // The switch is still off here: the settings panel stores it after this call.
        ApplyMusic(wantedMusic_.name, wantedMusic_.vol, true, false);
        return;
    }
    if (musicPlayer->clip != nullptr) {
        musicPlayer->UnPause();
        return;
    }
    const bool eventTheme = Controller::Instance != nullptr && Controller::Instance->isPlayEventThemeMusic;
    PlayMusic(eventTheme ? SFX::eventMenuTheme : SFX::theme, 0.2f);
    musicPlayer->Play();
}

bool SoundManager::IsMusicPlaying() const { return musicPlayer != nullptr && musicPlayer->isPlaying(); }

float SoundManager::ChangeVolumn(float vol) {
    if (musicPlayer == nullptr) return 0.0f;
    const float previous = musicPlayer->volume();
    musicPlayer->SetVolume(vol);
    return previous;
}

void SoundManager::StopSFX() {
    if (sfxPlayer != nullptr && sfxPlayer->isPlaying()) sfxPlayer->Stop();
}

int SoundManager::CountOf(SFX name) const {
    return static_cast<int>(
        std::count_if(requests.begin(), requests.end(), [&](const Request& r) { return r.name == name; }));
}

const engine::AudioClip* SoundManager::currentMusic() const {
    return musicPlayer != nullptr ? musicPlayer->clip : nullptr;
}

}  // namespace game
