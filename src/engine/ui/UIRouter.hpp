#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector2.hpp"
#include "engine/input/ActionId.hpp"
#include "engine/ui/NavDirection.hpp"

namespace engine {

class Button;
class FocusScope;
class Input;
class ScrollRect;
class Selectable;
class UISystem;

// The one place input reaches widgets. Every frame, before any component updates:
//   - pointers (the mouse, each finger on its own) press, drag and release the widgets of
//     the topmost open focus scope; a scope that is not modal lets a press that hits none
//     of its widgets through to the scope below;
//   - the menu actions (MenuUp/Down/Left/Right, MenuConfirm by default: keys, d-pad and
//     left stick as the game binds them) move the focus to the nearest widget in that
//     direction and confirm the focused one;
//   - the wheel scrolls the scroll view under the mouse.
// Focus is single: the mouse moving over a widget focuses it, a tap focuses it, and when
// a scope opens on top its remembered (or first) widget takes the focus. Escape and the
// pad's Back are left to the game's back stack.
class UIRouter {
public:
    struct ActionNames {
        std::string up = "MenuUp";
        std::string down = "MenuDown";
        std::string left = "MenuLeft";
        std::string right = "MenuRight";
        std::string confirm = "MenuConfirm";
    };

    // Past this many canvas units a press turns into a drag of the scroll view under it.
    float dragThreshold = 14.0f;
    // Holding a direction repeats it: first after this delay, then at this interval
    // (real seconds).
    float repeatDelay = 0.4f;
    float repeatInterval = 0.1f;

    explicit UIRouter(UISystem& ui) : ui_(ui) {}

    void SetActionNames(ActionNames names);
    const ActionNames& actionNames() const { return names_; }

    Selectable* focused() const { return focused_; }
    // Focuses `target` (null clears). Scrolls it into view inside its scroll view.
    void SetFocus(Selectable* target);
    // The topmost open scope as of the last routed frame.
    FocusScope* topScope() const { return topScope_; }
    // Moves the focus one step as a key would; false when nothing lies that way.
    bool Navigate(NavDirection direction);
    // The widget of `scope` (or of any open scope when null) a press at `canvasPoint`
    // lands on: the last drawn one whose rectangle and clips contain the point.
    Selectable* HitTest(Vector2 canvasPoint, FocusScope* scope = nullptr) const;

    // One frame of routing (UISystem::FrameStart).
    void Process();
    // A widget or scope going away: every contact, the focus and the memory of it let go.
    void Forget(Selectable* selectable);
    void Forget(FocusScope* scope);

private:
    // Paint order across canvases: later is on top.
    struct Order {
        int sortOrder = 0;
        uint64_t enableOrder = 0;
        int paintIndex = 0;
        bool operator<(const Order& o) const {
            if (sortOrder != o.sortOrder) return sortOrder < o.sortOrder;
            if (enableOrder != o.enableOrder) return enableOrder < o.enableOrder;
            return paintIndex < o.paintIndex;
        }
    };
    struct Entry {
        Selectable* selectable = nullptr;
        FocusScope* scope = nullptr;
        Order order;
    };
    struct OpenScope {
        FocusScope* scope = nullptr;
        Order order;
        bool hasWidgets = false;
    };

    struct Contact {
        bool isActive = false;
        bool isTouch = false;
        bool isDragging = false;
        int id = 0;
        Vector2 pressPosition;
        Vector2 lastPosition;
        Selectable* pressed = nullptr;  // captured by a press (click mode)
        Selectable* dragger = nullptr;  // receives the drag
        Button* holding = nullptr;      // hold-mode button under the contact
        FocusScope* scope = nullptr;
    };

    void ResolveActions(Input& input);
    void UpdateScopes();
    void UpdateFocus();
    void RoutePointers(Input& input);
    void RouteHover(Input& input);
    void RouteWheel(Input& input);
    void RouteActions(Input& input);
    void UpdateHolds(Input& input);
    Contact* FindContact(int id);
    Contact* OpenContact(int id);
    Selectable* HitInScopes(Vector2 point) const;
    const Entry* FindEntry(const Selectable* s) const;
    Selectable* DefaultFocus(FocusScope* scope) const;
    bool IsFocusable(const Selectable* s, const FocusScope* scope) const;
    void Press(Contact& c, Vector2 point);
    void Move(Contact& c, Vector2 point);
    void Release(Contact& c, Vector2 point, bool isCancelled);
    bool DirectionRepeats(Input& input, int index, bool isDown, bool isHeld);

    UISystem& ui_;
    ActionNames names_;
    std::array<ActionId, 5> actions_{};
    std::array<float, 4> heldFor_{};
    std::array<float, 4> repeatAt_{};
    std::vector<OpenScope> open_;  // topmost first
    std::vector<Entry> entries_;   // every enabled widget with its scope, this frame
    FocusScope* topScope_ = nullptr;
    Selectable* focused_ = nullptr;
    Selectable* submitting_ = nullptr;
    std::array<Contact, 16> contacts_{};
    Vector2 lastMouse_{-1e9f, -1e9f};
    bool isHandled_ = false;
};

}  // namespace engine
