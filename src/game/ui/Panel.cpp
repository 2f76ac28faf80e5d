/*
 * Gives panels their common way of opening and closing. Show plays a sound and calls Active, which
 * registers for the back key, activates the object and starts the open tween. Hide unregisters at
 * once, then plays the close tween, whose end deactivates the object. Init looks up the tween;
 * with none, panels switch on and off directly.
 */
#include "game/ui/Panel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UITween.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/ui/BackButtonController.hpp"

namespace game {

namespace {
void PopUpSound(SFX name) {
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PlaySFX(name, 0.5f, 0.0f);
}
}  // namespace

void Panel::Init() {
    ani = GetComponent<engine::UITween>();
    _transform = GetComponent<engine::RectTransform>();
    PostInit();
}

bool Panel::isOpen() const { return gameObject()->activeSelf(); }

void Panel::RegisterBack() {
    if (BackButtonController::Instance != nullptr)
        BackButtonController::Instance->Register(this, overrideBack);
}

void Panel::UnRegisterBack() {
    if (BackButtonController::Instance != nullptr) BackButtonController::Instance->UnRegister(this);
}

void Panel::Show() {
    PopUpSound(SFX::popUpOpen);
    Active();
}

void Panel::Hide() {
    PopUpSound(SFX::popUpClose);
    UnRegisterBack();
    // The panel stays up while its close tween plays; the tween's end deactivates it.
    if (ani != nullptr && gameObject()->activeInHierarchy()) {
        ani->PlayClose([this] { Deactive(); });
    } else if (gameObject()->activeSelf()) {
        // Reached without a tween or under an inactive parent: the panel is switched off at once.
        Deactive();
    }
}

void Panel::Deactive() { gameObject()->SetActive(false); }

void Panel::Active() {
    // Registration reads overrideBack, so it has to come before the last line clears the flag for
    // the next opening.
    RegisterBack();
    // A panel still playing its close tween counts as not open, so showing it again plays the
    // opening; one that is fully open doesn't replay it.
    const bool wasOpen = gameObject()->activeSelf() && (ani == nullptr || !ani->isClosing());
    gameObject()->SetActive(true);
    if (ani != nullptr && !wasOpen) ani->PlayOpen();
    overrideBack = false;
}

}  // namespace game
