/*
 * Turns one frame of input into calls on widgets. Process first rebuilds two lists, the enabled
 * widgets and the open scopes, picks the scope that owns the focus, then runs pointers, holds,
 * hover, wheel and menu actions against them. Widget callbacks may open panels or remove widgets
 * in the middle of this, so the lists and focus are refreshed whenever something was handled, and
 * Forget clears the stored pointers to whatever goes away. Code that calls a widget therefore
 * updates its own state first and checks its pointers again afterwards.
 */
#include "engine/ui/UIRouter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

namespace {

// Slots in actions_, in the order of the names in ResolveActions. The first four also index
// kDirections, heldFor_ and repeatAt_, so the orders have to change together.
constexpr int kUp = 0;
constexpr int kDown = 1;
constexpr int kLeft = 2;
constexpr int kRight = 3;
constexpr int kConfirm = 4;

// Climbs to the nearest canvas that sorts on its own, since a nested one that does not has no
// order to compare. Null when there is none.
Canvas* SortingCanvas(const RectTransform* rt) {
    Canvas* c = rt->canvas();
    while (c != nullptr && !c->isSorting()) c = c->parentCanvas();
    return c;
}

// The search starts at the parent, so a scroll view passed in yields the next one outward.
// SetFocus relies on this to walk outward through nested views and come to an end.
ScrollRect* ScrollAround(const Selectable* s) {
    const Transform* parent = s->transform()->parent();
    return parent != nullptr ? parent->gameObject()->GetComponentInParent<ScrollRect>() : nullptr;
}

bool IsHoldButton(const Selectable* s) {
    const auto* b = dynamic_cast<const Button*>(s);
    return b != nullptr && b->mode == Button::Mode::Hold;
}

}  // namespace

void UIRouter::SetActionNames(ActionNames names) {
    names_ = std::move(names);
    // Clearing the ids makes ResolveActions look up the new names on the next frame.
    actions_.fill({});
}

void UIRouter::ResolveActions(Input& input) {
    const std::string* names[5] = {&names_.up, &names_.down, &names_.left, &names_.right, &names_.confirm};
    // Looked up until found: the game may define its actions after the UI starts.
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!actions_[i].isValid()) actions_[i] = input.actions().Find(*names[i]);
    }
}

// --- scopes and focus ------------------------------------------------------------------------------

void UIRouter::UpdateScopes() {
    ui_.EnsureLayout();
    entries_.clear();
    for (Selectable* s : ui_.selectables()) {
        if (!s->isActiveAndEnabled()) continue;
        const RectTransform* rt = s->rectTransform();
        const Canvas* canvas = SortingCanvas(rt);
        if (canvas == nullptr) continue;  // not under a drawn canvas
        // Widgets that are not interactable are listed too; each reader filters for itself. The
        // order compares sortOrder first, so paint index 0 on a canvas of order 1 is above index
        // 500 on one of order 0.
        entries_.push_back({s, rt->scope(), {canvas->sortOrder(), canvas->enableOrder(), rt->paintIndex()}});
    }
    open_.clear();
    for (FocusScope* scope : ui_.scopes()) {
        if (!scope->isOpen()) continue;
        const auto* rt = scope->GetComponent<RectTransform>();
        if (rt == nullptr) continue;
        const Canvas* canvas = SortingCanvas(rt);
        if (canvas == nullptr) continue;
        OpenScope open{scope, {canvas->sortOrder(), canvas->enableOrder(), rt->paintIndex()}, false};
        for (const Entry& e : entries_) {
            // Needs entries_ complete, which is why the widgets are gathered before the scopes.
            if (e.scope == scope && e.selectable->canFocus() && e.selectable->interactable()) {
                open.hasWidgets = true;
                break;
            }
        }
        open_.push_back(open);
    }
    // Descending, topmost first: the loop below and HitInScopes both stop at the first match.
    std::sort(open_.begin(), open_.end(),
              [](const OpenScope& a, const OpenScope& b) { return b.order < a.order; });

    // The keyboard's scope: the topmost modal one, or the topmost with something to focus.
    FocusScope* top = nullptr;
    for (const OpenScope& o : open_) {
        // A modal scope with nothing to focus still wins, which leaves the focus empty rather than
        // letting the keys reach the panels below. An empty scope that is not modal is passed
        // over.
        if (o.scope->isModal || o.hasWidgets) {
            top = o.scope;
            break;
        }
    }
    if (top != topScope_) {
        topScope_ = top;
        ui_.MarkOverlayDirty();
    }
}

// Compares addresses and never reads through `s`, so a stale pointer is simply not found. The
// result points into entries_ and lasts only until UpdateScopes or Forget changes that list.
const UIRouter::Entry* UIRouter::FindEntry(const Selectable* s) const {
    for (const Entry& e : entries_) {
        if (e.selectable == s) return &e;
    }
    return nullptr;
}

// Remembered widgets (a scope's last focus, the game's firstSelected) may be gone: only
// widgets listed this frame are looked into.
bool UIRouter::IsFocusable(const Selectable* s, const FocusScope* scope) const {
    // A widget outside any scope is refused here, so it cannot be reached by navigation or hover.
    if (s == nullptr || scope == nullptr) return false;
    const Entry* e = FindEntry(s);
    return e != nullptr && e->scope == scope && s->isActiveAndEnabled() && s->canFocus() && s->interactable();
}

// Tries the widget last focused in this scope, then the game's choice, then the first one painted.
// Null when none of them can take the focus.
Selectable* UIRouter::DefaultFocus(FocusScope* scope) const {
    if (scope == nullptr) return nullptr;
    if (IsFocusable(scope->lastFocused_, scope)) return scope->lastFocused_;
    if (IsFocusable(scope->firstSelected, scope)) return scope->firstSelected;
    const Entry* best = nullptr;
    for (const Entry& e : entries_) {
        if (!IsFocusable(e.selectable, scope)) continue;
        if (best == nullptr || e.order < best->order) best = &e;
    }
    return best != nullptr ? best->selectable : nullptr;
}

void UIRouter::UpdateFocus() {
    // Checked against the current top scope, so a focus left in a panel that is now covered moves
    // on even though its widget is still usable.
    if (focused_ != nullptr && IsFocusable(focused_, topScope_)) return;
    SetFocus(DefaultFocus(topScope_));
}

void UIRouter::SetFocus(Selectable* target) {
    // Focusing the same widget again neither redraws nor scrolls.
    if (target == focused_) return;
    Selectable* old = focused_;
    // Stored before the old widget is told, so a callback that asks for the focus already gets the
    // new one.
    focused_ = target;
    if (old != nullptr) old->SetFocused(false);
    ui_.MarkOverlayDirty();
    if (target == nullptr) return;
    target->SetFocused(true);
    // Remembered for DefaultFocus, which returns here when the scope is on top again.
    if (const Entry* e = FindEntry(target); e != nullptr && e->scope != nullptr)
        e->scope->lastFocused_ = target;
    // Every scroll view around it shows it.
    for (ScrollRect* sr = ScrollAround(target); sr != nullptr; sr = ScrollAround(sr)) {
        sr->ScrollIntoView(target->rectTransform());
    }
}

bool UIRouter::Navigate(NavDirection direction) {
    // With nothing focused, the first step only brings the focus in; it does not move on from
    // there.
    if (focused_ == nullptr) {
        SetFocus(DefaultFocus(topScope_));
        return focused_ != nullptr;
    }
    if (focused_->navigation == Selectable::Navigation::None) return false;
    if (focused_->navigation == Selectable::Navigation::Explicit) {
        Selectable* next = nullptr;
        switch (direction) {
        case NavDirection::Up:
            next = focused_->navUp;
            break;
        case NavDirection::Down:
            next = focused_->navDown;
            break;
        case NavDirection::Left:
            next = focused_->navLeft;
            break;
        case NavDirection::Right:
            next = focused_->navRight;
            break;
        }
        // An explicit link that is empty, or leads outside the top scope, stops the move. There is
        // no fall back to the search by position.
        if (!IsFocusable(next, topScope_)) return false;
        SetFocus(next);
        return true;
    }

    const RectF f = focused_->rectTransform()->drawnRect();
    const bool isVertical = direction == NavDirection::Up || direction == NavDirection::Down;
    // Canvas y grows downward, so down and right are positive. Multiplying by the sign lets one
    // test serve both ways along an axis.
    const float sign = direction == NavDirection::Down || direction == NavDirection::Right ? 1.0f : -1.0f;
    const Vector2 fc = f.Center();
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Entry& e : entries_) {
        Selectable* s = e.selectable;
        // Only None keeps a widget from being found; one with explicit links can still be reached
        // from a neighbour.
        if (s == focused_ || s->navigation == Selectable::Navigation::None || !IsFocusable(s, topScope_))
            continue;
        const RectF r = s->rectTransform()->drawnRect();
        const Vector2 rc = r.Center();
        // Only what lies that way: its centre past our edge on that side.
        const float along = ((isVertical ? rc.y - fc.y : rc.x - fc.x)) * sign;
        const float edge = isVertical ? (sign > 0 ? f.y + f.h : f.y) : (sign > 0 ? f.x + f.w : f.x);
        if (((isVertical ? rc.y : rc.x) - edge) * sign < 0.0f) continue;
        // The gap between the edges that face each other, and how far it sits off to the side
        // (zero while the two overlap across): a button straight below beats a nearer one
        // off to the side.
        float gap = 0.0f;
        float side = 0.0f;
        if (isVertical) {
            gap = sign > 0 ? r.y - (f.y + f.h) : f.y - (r.y + r.h);
            side = std::max({0.0f, r.x - (f.x + f.w), f.x - (r.x + r.w)});
        } else {
            gap = sign > 0 ? r.x - (f.x + f.w) : f.x - (r.x + r.w);
            side = std::max({0.0f, r.y - (f.y + f.h), f.y - (r.y + r.h)});
        }
        const float offCentre = std::fabs(isVertical ? rc.x - fc.x : rc.y - fc.y);
        // Lowest score wins. From a 100 x 40 box at (0, 0) going down, one the same size at (0,
        // 100) scores 60 + 0 + 0 + 1 = 61, while a nearer one at (120, 50) scores 10 + 80 + 12 +
        // 0.5 = 102.5. Overlap counts as a gap of 0, so it earns no bonus.
        const float score = std::max(gap, 0.0f) + 4.0f * side + 0.1f * offCentre + 0.01f * along;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best == nullptr) return false;
    SetFocus(best);
    return true;
}

// --- hit testing ------------------------------------------------------------------------------------

Selectable* UIRouter::HitTest(Vector2 point, FocusScope* scope) const {
    // HitInScopes calls back with the scopes in open_, which are not null, so the two do not
    // recurse without end.
    if (scope == nullptr) return HitInScopes(point);
    const Entry* best = nullptr;
    for (const Entry& e : entries_) {
        // A widget that is not interactable does not block: the press goes to whatever lies under
        // it in the same scope.
        if (e.scope != scope || !e.selectable->interactable()) continue;
        if (!e.selectable->rectTransform()->Contains(point)) continue;
        if (best == nullptr || best->order < e.order) best = &e;
    }
    return best != nullptr ? best->selectable : nullptr;
}

// Walks only the open scopes, so a widget that belongs to none of them is not hit.
Selectable* UIRouter::HitInScopes(Vector2 point) const {
    for (const OpenScope& o : open_) {
        if (Selectable* hit = HitTest(point, o.scope)) return hit;
        // A modal scope takes every press, on its widgets or not.
        if (o.scope->isModal) return nullptr;
    }
    return nullptr;
}

// --- pointers ------------------------------------------------------------------------------------------

UIRouter::Contact* UIRouter::FindContact(int id) {
    for (Contact& c : contacts_) {
        // A free slot has id 0, which is also the mouse's id, so the id alone is not enough.
        if (c.isActive && c.id == id) return &c;
    }
    return nullptr;
}

UIRouter::Contact* UIRouter::OpenContact(int id) {
    if (Contact* c = FindContact(id)) return c;
    for (Contact& c : contacts_) {
        if (!c.isActive) {
            c = Contact{};
            c.isActive = true;
            c.id = id;
            return &c;
        }
    }
    // All slots are in use; RoutePointers then ignores the press.
    return nullptr;
}

void UIRouter::Press(Contact& c, Vector2 point) {
    c.pressPosition = c.lastPosition = point;
    Selectable* hit = HitInScopes(point);
    // The contact stays open with nothing pressed, so it can still slide onto a hold button later.
    if (hit == nullptr) return;
    const Entry* e = FindEntry(hit);
    c.scope = e != nullptr ? e->scope : nullptr;
    isHandled_ = true;
    // Hold buttons follow the contact wherever it goes (UpdateHolds).
    if (IsHoldButton(hit)) return;
    // A press on a lower, non-modal scope works its widget but leaves the focus in the top scope.
    if (hit->canFocus() && c.scope == topScope_) SetFocus(hit);
    // Both are set before OnPointerDown, so that Forget can clear them if the widget goes away
    // during the call.
    c.pressed = hit;
    c.dragger = hit->isDraggable() ? hit : ScrollAround(hit);
    hit->OnPointerDown({c.id, point, {}, c.isTouch});
}

void UIRouter::Move(Contact& c, Vector2 point) {
    const Vector2 delta = point - c.lastPosition;
    c.lastPosition = point;
    if (!c.isDragging && c.dragger != nullptr) {
        // A draggable widget pressed itself (a slider) drags at once; a press on an item
        // becomes a scroll only past the threshold.
        const float threshold = c.dragger == c.pressed ? 0.0f : dragThreshold;
        const Vector2 moved = point - c.pressPosition;
        if (moved.Magnitude() > threshold && moved.SqrMagnitude() > 0.0f) {
            c.isDragging = true;
            // The press has become a scroll: the item gets its pointer up marked as not inside,
            // and `pressed` is emptied so that Release does not report it a second time.
            if (c.pressed != nullptr && c.pressed != c.dragger) {
                Selectable* cancelled = c.pressed;
                c.pressed = nullptr;
                cancelled->OnPointerUp({c.id, point, {}, c.isTouch}, false);
            }
            // Carries the whole way since the press, so the content catches up with the finger:
            // moves of 10 and then 6 units pass the threshold of 14 and the first drag is 16, not
            // 6.
            const UIPointerEvent first{c.id, point, moved, c.isTouch};
            if (c.dragger != nullptr) c.dragger->OnBeginDrag(first);
            // Tested again because OnBeginDrag may have removed the dragger, in which case Forget
            // has emptied it.
            if (c.dragger != nullptr) c.dragger->OnDrag(first);
            isHandled_ = true;
            return;
        }
    }
    if (c.isDragging && c.dragger != nullptr) {
        c.dragger->OnDrag({c.id, point, delta, c.isTouch});
        isHandled_ = true;
    }
}

// Ends whatever the contact was doing (drag, hold, then press) and frees its slot. A cancelled
// release still sends each of these, but the press is reported as not inside.
void UIRouter::Release(Contact& c, Vector2 point, bool isCancelled) {
    const UIPointerEvent e{c.id, point, point - c.lastPosition, c.isTouch};
    if (c.isDragging && c.dragger != nullptr) c.dragger->OnEndDrag(e);
    if (c.holding != nullptr) c.holding->HoldEnd(c.id);
    if (c.pressed != nullptr) {
        // Lying within the rectangle is not enough: the widget must still be the one a press would
        // reach here, so a panel opened over it in the meantime prevents the click.
        const bool isInside =
            !isCancelled && c.pressed->rectTransform()->Contains(point) && HitInScopes(point) == c.pressed;
        Selectable* pressed = c.pressed;
        c.pressed = nullptr;
        pressed->OnPointerUp(e, isInside);
    }
    c = Contact{};
    isHandled_ = true;
}

void UIRouter::RoutePointers(Input& input) {
    for (int i = 0; i < input.pointerCount(); ++i) {
        const Pointer& p = input.GetPointer(i);
        // Only the left mouse button presses widgets; fingers always do.
        if (!p.isTouch && p.button != MouseButton::Left) continue;
        const Vector2 point = ui_.WindowToCanvas(p.position);
        Contact* c = FindContact(p.id);
        if (p.pressedThisFrame) {
            // A second press under the same id means the first one's end was missed, so it is
            // cancelled before the slot is used again.
            if (c != nullptr) Release(*c, point, true);
            c = OpenContact(p.id);
            if (c == nullptr) continue;
            c->isTouch = p.isTouch;
            Press(*c, point);
        } else if (c != nullptr && c->isActive) {
            Move(*c, point);
        }
        // Tested after the press, so a tap that starts and ends within one frame gets both. The
        // contact is checked again because callbacks ran in between.
        if (p.releasedThisFrame && c != nullptr && c->isActive) Release(*c, point, false);
    }
    // A contact the input no longer lists ended without us seeing it (focus lost).
    for (Contact& c : contacts_) {
        if (c.isActive && input.FindPointer(c.id) == nullptr) Release(c, c.lastPosition, true);
    }
}

// Compares the hold button under each free contact with the one it held before, and reports only
// changes. Sliding from one button to the next ends the first and begins the second in the same
// frame; lifting, or the button being covered or disabled, gives no target and ends the hold.
void UIRouter::UpdateHolds(Input& input) {
    for (Contact& c : contacts_) {
        if (!c.isActive) continue;
        Button* target = nullptr;
        // A contact that pressed an ordinary widget or is dragging belongs to that widget and does
        // not trigger hold buttons it passes over.
        if (c.pressed == nullptr && !c.isDragging) {
            const Pointer* p = input.FindPointer(c.id);
            if (p != nullptr && p->isDown) {
                auto* b = dynamic_cast<Button*>(HitInScopes(c.lastPosition));
                if (b != nullptr && b->mode == Button::Mode::Hold && b->interactable()) target = b;
            }
        }
        if (target == c.holding) continue;
        if (c.holding != nullptr) c.holding->HoldEnd(c.id);
        c.holding = target;
        if (target != nullptr) target->HoldBegin(c.id);
        isHandled_ = true;
    }
}

void UIRouter::RouteHover(Input& input) {
    const Vector2 mouse = input.mousePosition();
    // The starting value of lastMouse_ lies far off any screen, so the first frame only records
    // the position and does not count as a move.
    const bool isKnown = lastMouse_.x > -1e8f;
    const bool hasMoved = isKnown && !(mouse == lastMouse_);
    lastMouse_ = mouse;
    // Only a real mouse moves this position (touches come as fingers).
    if (!hasMoved) return;
    if (FindContact(kMousePointerId) != nullptr) return;  // dragging
    Selectable* hit = HitInScopes(ui_.WindowToCanvas(mouse));
    if (hit != nullptr && IsFocusable(hit, topScope_)) SetFocus(hit);
}

void UIRouter::RouteWheel(Input& input) {
    const Vector2 wheel = input.mouseWheel();
    if (wheel.x == 0.0f && wheel.y == 0.0f) return;
    Selectable* hit = HitInScopes(ui_.WindowToCanvas(input.mousePosition()));
    if (hit == nullptr) return;
    auto* scroll = dynamic_cast<ScrollRect*>(hit);
    // The nearest scroll view around the widget takes the wheel; outer ones are not tried.
    if (scroll == nullptr) scroll = ScrollAround(hit);
    if (scroll == nullptr) return;
    scroll->OnScroll(wheel);
    isHandled_ = true;
}

// --- menu actions --------------------------------------------------------------------------------------

bool UIRouter::DirectionRepeats(Input& input, int index, bool isDown, bool isHeld) {
    const float dt = ui_.time().unscaledDeltaTime;
    float& held = heldFor_[static_cast<size_t>(index)];
    float& next = repeatAt_[static_cast<size_t>(index)];
    if (isDown) {
        held = 0.0f;
        next = repeatDelay;
        return true;
    }
    if (!isHeld) {
        held = 0.0f;
        return false;
    }
    held += dt;
    if (held < next) return false;
    // Moves on by one interval instead of restarting from `held`, so the rhythm does not drift.
    // After a long frame the missed steps follow one per frame.
    next += repeatInterval;
    return true;
}

void UIRouter::RouteActions(Input& input) {
    const bool isCapturing = focused_ != nullptr && focused_->isCapturingKeyboard();
    // While a text field edits, the keyboard types: only the pad navigates, and the
    // arrow keys up and down leave the field.
    const bool isPad = input.lastUsedDevice() == InputDevice::Gamepad;
    // While a field is typing from the keyboard both flags below stay false, so the up and down
    // keys act only through their own key repeat.
    const bool isActionsLive = !isCapturing || isPad;
    if (isCapturing) focused_->OnKeyboard(input);

    static constexpr NavDirection kDirections[4] = {NavDirection::Up, NavDirection::Down, NavDirection::Left,
                                                    NavDirection::Right};
    for (int d = 0; d < 4; ++d) {
        const ActionId id = actions_[static_cast<size_t>(d)];
        bool isDown = isActionsLive && input.GetActionDown(id);
        const bool isHeld = isActionsLive && input.GetAction(id);
        if (isCapturing) {
            if (d == kUp && input.GetKeyDownOrRepeat(Key::Up)) isDown = true;
            if (d == kDown && input.GetKeyDownOrRepeat(Key::Down)) isDown = true;
        }
        if (!DirectionRepeats(input, d, isDown, isHeld)) continue;
        isHandled_ = true;
        // Checked on every pass, since OnKeyboard or an earlier direction may have cleared the
        // focus.
        if (focused_ == nullptr) {
            SetFocus(DefaultFocus(topScope_));
            continue;
        }
        // The focused widget is asked first; the focus moves only when OnMove returns false.
        if (!focused_->OnMove(kDirections[d])) Navigate(kDirections[d]);
    }

    const ActionId confirm = actions_[kConfirm];
    if (isActionsLive && input.GetActionDown(confirm) && focused_ != nullptr) {
        // A new confirm on another widget first releases the one still held, so every OnSubmitDown
        // of a living widget is followed by its OnSubmitUp.
        if (submitting_ != nullptr && submitting_ != focused_) submitting_->OnSubmitUp();
        submitting_ = focused_;
        isHandled_ = true;
        focused_->OnSubmitDown();
    }
    // Not tied to isActionsLive or to the focus: the widget that got the down also gets the up,
    // even if the focus has moved or a text field has begun to capture.
    if (submitting_ != nullptr && !input.GetAction(confirm)) {
        Selectable* s = submitting_;
        submitting_ = nullptr;
        isHandled_ = true;
        s->OnSubmitUp();
    }
}

// --- the frame -------------------------------------------------------------------------------------------

void UIRouter::Process() {
    Input* input = ui_.input();
    if (input == nullptr) return;
    ResolveActions(*input);
    // Set by any step that did something. It is not cleared between the two refreshes, so a
    // handled press also causes the one at the end.
    isHandled_ = false;
    UpdateScopes();
    UpdateFocus();
    RoutePointers(*input);
    // A press may have opened or closed a panel.
    if (isHandled_) {
        UpdateScopes();
        UpdateFocus();
    }
    UpdateHolds(*input);
    RouteHover(*input);
    RouteWheel(*input);
    RouteActions(*input);
    if (isHandled_) {
        UpdateScopes();
        UpdateFocus();
        // Widgets may have held or let go of virtual sources (touch controls): this frame's
        // actions see them at once.
        input->Resolve();
    }
}

// Drops the widget from every place that could call it later. Its press, hold or submit ends here
// without the usual closing call, and the contact itself stays open until the finger lifts.
void UIRouter::Forget(Selectable* s) {
    if (focused_ == s) {
        focused_ = nullptr;
        s->SetFocused(false);
        ui_.MarkOverlayDirty();
    }
    if (submitting_ == s) submitting_ = nullptr;
    for (Contact& c : contacts_) {
        if (c.pressed == s) c.pressed = nullptr;
        if (c.dragger == s) {
            c.dragger = nullptr;
            c.isDragging = false;
        }
        if (c.holding == s) c.holding = nullptr;
    }
    // Once it is off this list, IsFocusable also refuses it when a scope still remembers it.
    std::erase_if(entries_, [s](const Entry& e) { return e.selectable == s; });
}

void UIRouter::Forget(FocusScope* scope) {
    if (topScope_ == scope) topScope_ = nullptr;
    std::erase_if(open_, [scope](const OpenScope& o) { return o.scope == scope; });
    for (Entry& e : entries_) {
        // The widgets remain, but with no scope they can be neither hit nor focused until
        // UpdateScopes lists them again.
        if (e.scope == scope) e.scope = nullptr;
    }
    for (Contact& c : contacts_) {
        if (c.scope == scope) c.scope = nullptr;
    }
}

}  // namespace engine
