#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "game/ui/IBack.hpp"

namespace engine {
class Button;
class Label;
class UIFactory;
}  // namespace engine

namespace game {

// The home screen: the level and star totals, the player's name, and the ways on (play,
// settings, quit). While it shows it is the screen under the back stack: a back press
// with no pop-up open asks whether to quit.
class Home : public engine::Component, public engine::Published<Home>, public IBack {
public:
    engine::Label* challengeLevelText = nullptr;
    engine::Label* challengeStarText = nullptr;
    engine::Label* playerName = nullptr;
    engine::Label* coinText = nullptr;
    engine::Button* playButton = nullptr;
    // A pop-up that owns the back key is up: the back key must not open the quit panel.
    bool isQuitActive = false;
    // What the labels say (kept without widgets too).
    std::string levelLine;
    std::string starLine;

    // Sets isQuitActive when there is a home screen.
    static void SetQuitActive(bool on);

    void Build(engine::UIFactory& ui);
    void PostInit() { Publish(); }
    void SetUp();
    void SetPlayerName();
    // Opens the level selection.
    void PlayChallenge();
    void PlayRank();
    void OpenNamePanel();
    void OpenSettings();
    void OpenQuit();
    void Hide();
    void Show() { Active(); }
    void Active();
    void Deactive();
    void OnBack() override;
    void OnDisable() override;
};

}  // namespace game
