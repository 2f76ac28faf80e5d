#pragma once

#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/NavDirection.hpp"
#include "engine/ui/UIPointerEvent.hpp"

namespace engine {

class FocusScope;
class Graphic;
class Image;
class Input;
class RectTransform;
class UISystem;

// A widget the router can press, drag, focus and confirm. The looks follow its state:
// the target graphic is tinted (pressed, disabled), and when it is an outlined image its
// outline turns the focus colour while focused, the way the game marks the button the
// keys act on. A pressed widget also shrinks a little.
class Selectable : public Component {
public:
    enum class Navigation : uint8_t { Automatic, Explicit, None };
    struct Looks {
        Color normal = Color::White();
        Color focused = Color::White();
        Color pressed{0.82f, 0.82f, 0.82f, 1.0f};
        Color disabled{0.55f, 0.55f, 0.6f, 0.75f};
        float pressedScale = 0.96f;
        bool isFocusOutline = true;
        Color focusOutline = Color::White();
        float focusOutlineWidth = 6.0f;
    };

    bool interactable() const { return isInteractable_; }
    void SetInteractable(bool on);
    // Keys and pads can move the focus here (the HUD's touch controls cannot).
    bool canFocus() const { return canFocus_; }
    void SetCanFocus(bool on) { canFocus_ = on; }

    Navigation navigation = Navigation::Automatic;
    // With Explicit navigation: where each direction leads (null: nowhere).
    Selectable* navUp = nullptr;
    Selectable* navDown = nullptr;
    Selectable* navLeft = nullptr;
    Selectable* navRight = nullptr;

    Graphic* targetGraphic() const { return target_; }
    void SetTargetGraphic(Graphic* graphic);
    const Looks& looks() const { return looks_; }
    void SetLooks(const Looks& looks);

    bool isFocused() const { return isFocused_; }
    bool isPressed() const { return pressCount_ > 0; }
    RectTransform* rectTransform() const { return rect_; }
    FocusScope* scope() const;
    UISystem* system() const { return system_; }

    // --- what the router calls ------------------------------------------------------------
    virtual void OnPointerDown(const UIPointerEvent& e) {}
    // `isInside`: released over this widget (a click) or elsewhere / cancelled.
    virtual void OnPointerUp(const UIPointerEvent& e, bool isInside) {}
    // Whether a press on this widget drags it (a slider) instead of scrolling the scroll
    // view around it.
    virtual bool isDraggable() const { return false; }
    virtual void OnBeginDrag(const UIPointerEvent& e) {}
    virtual void OnDrag(const UIPointerEvent& e) {}
    virtual void OnEndDrag(const UIPointerEvent& e) {}
    virtual void OnScroll(Vector2 wheel) {}
    // MenuConfirm on the focused widget.
    virtual void OnSubmitDown() {}
    virtual void OnSubmitUp() {}
    // A direction while focused; true when the widget used it (a slider steps), so the
    // focus stays.
    virtual bool OnMove(NavDirection direction) { return false; }
    virtual void OnFocus() {}
    virtual void OnBlur() {}
    // While focused: typing goes here and keyboard menu keys do not navigate.
    virtual bool isCapturingKeyboard() const { return false; }
    // Once per routed frame while focused and capturing.
    virtual void OnKeyboard(Input& input) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Pressed state from the router; subclasses keep their own meaning on top.
    void BeginPress();
    void EndPress();
    void RefreshLooks();

private:
    friend class UIRouter;
    void SetFocused(bool on);

    UISystem* system_ = nullptr;
    RectTransform* rect_ = nullptr;
    Graphic* target_ = nullptr;
    Looks looks_;
    bool isInteractable_ = true;
    bool canFocus_ = true;
    bool isFocused_ = false;
    int pressCount_ = 0;
    bool hasLooksApplied_ = false;
};

}  // namespace engine
