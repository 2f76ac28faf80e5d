#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/ActionBindingDefault.hpp"
#include "engine/input/ActionEdge.hpp"
#include "engine/input/ActionId.hpp"
#include "engine/input/BindingParseResult.hpp"
#include "engine/input/InputBinding.hpp"
#include "engine/input/VirtualSourceId.hpp"

namespace engine {

class Input;

// Named actions ("Throttle", "Jump") and what holds them. Players, on-screen buttons,
// the autopilot and replays all act through here, so game code asks one question:
// is Throttle held? An action is held while any of its bindings holds or its override
// is set. Resolve() turns the device state of a frame into held / down / up once;
// the queries after it are array reads.
class InputActions {
public:
    InputActions();

    // Registers an action (or returns the existing one). Names are case-sensitive.
    ActionId Define(std::string_view name);
    // An invalid id for names never defined.
    ActionId Find(std::string_view name) const;
    int actionCount() const { return static_cast<int>(actions_.size()); }
    // Empty for an invalid id.
    const std::string& actionName(ActionId id) const;

    // --- bindings, stored as text ------------------------------------------------
    // Replaces the action's bindings with `text`, e.g. "Key:Right,Key:D,Pad:RightTrigger>0.5".
    // Empty text unbinds. On error the action keeps its bindings; the message names the
    // action and the offending item. The named form refuses actions never defined, so a
    // stale entry in a saved profile is reported rather than silently added.
    BindingParseResult ParseBindings(std::string_view action, std::string_view text);
    BindingParseResult ParseBindings(ActionId id, std::string_view text);
    std::string SerializeBindings(std::string_view action) const;
    std::string SerializeBindings(ActionId id) const;
    const std::vector<InputBinding>& bindings(ActionId id) const;
    void SetBindings(ActionId id, std::vector<InputBinding> list);
    void AddBinding(ActionId id, InputBinding binding);
    void ClearBindings(ActionId id);

    // Defines every action of the table, sets its bindings and remembers the text for
    // ResetToDefaults. A bad row is reported and skipped; the others still load.
    std::vector<std::string> LoadDefaults(std::span<const ActionBindingDefault> table);
    std::vector<std::string> LoadDefaults(std::initializer_list<ActionBindingDefault> table);
    // Empty when the action came from no default table.
    const std::string& defaultBindings(ActionId id) const;
    void ResetToDefaults(ActionId id);
    void ResetAllToDefaults();

    // Comma-separated list <-> bindings, without touching any action.
    static BindingParseResult ParseBindingText(std::string_view text);
    static std::string FormatBindings(const std::vector<InputBinding>& list);

    // --- virtual sources and overrides ------------------------------------------
    // A source is created on first mention (by a binding or a setter). Setting one that no
    // binding uses is harmless: the touch layer need not know which actions are bound.
    VirtualSourceId DefineVirtual(std::string_view source);
    VirtualSourceId FindVirtual(std::string_view source) const;
    void SetVirtual(std::string_view source, bool held);
    void SetVirtual(VirtualSourceId id, bool held);
    bool GetVirtual(VirtualSourceId id) const;

    // ORed into the action's bindings until cleared: the autopilot and replays press
    // actions directly.
    void SetActionOverride(std::string_view action, bool held);
    void SetActionOverride(ActionId id, bool held);
    void ClearActionOverrides();
    // This frame's edge of the action (after Resolve), and the override presses that
    // give the same edge at the next Resolve: a replay records one and plays the other.
    ActionEdge EdgeOf(ActionId id) const;
    void ApplyEdge(ActionId id, ActionEdge edge);

    // While off, only overrides hold actions (replay playback shuts the player out).
    void SetBindingsEnabled(bool on) { isBindingsEnabled_ = on; }
    bool areBindingsEnabled() const { return isBindingsEnabled_; }

    // --- frame ----------------------------------------------------------------------
    // Start of a frame: the held state of the last frame becomes the base of this
    // frame's edges. Input::BeginFrame calls it.
    void BeginFrame();
    // Computes held / down / up from `input`. Calling it again in the same frame gives
    // the same edges. A source pressed and released between two frames still reports
    // Down and Up for the action in the next frame, with held false.
    void Resolve(const Input& input);

    bool GetAction(ActionId id) const { return Valid(id) && actions_[id.index].isHeld; }
    bool GetActionDown(ActionId id) const { return Valid(id) && actions_[id.index].isDown; }
    bool GetActionUp(ActionId id) const { return Valid(id) && actions_[id.index].isUp; }
    // By name: a hash lookup each call, for menus and tools; per-frame code keeps ids.
    bool GetAction(std::string_view name) const { return GetAction(Find(name)); }
    bool GetActionDown(std::string_view name) const { return GetActionDown(Find(name)); }
    bool GetActionUp(std::string_view name) const { return GetActionUp(Find(name)); }

private:
    // A press that Resolve has not yet seen, so a press and release between two
    // Resolves is not lost, yet the press counts in every Resolve of that frame.
    struct Latch {
        bool isHeld = false;
        bool isPressPending = false;
        bool isPressSeen = false;

        void Set(bool held);
        bool TakeTap();
    };

    struct Action {
        std::string name;
        std::vector<InputBinding> bindings;
        std::vector<int32_t> sourceIndex;  // per binding: virtual source, or -1
        std::string defaults;
        bool hasDefaults = false;
        Latch override;
        bool wasHeld = false;
        bool isHeld = false;
        bool isDown = false;
        bool isUp = false;
    };

    struct VirtualSource {
        std::string name;
        Latch latch;
    };

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameMap = std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>>;

    bool Valid(ActionId id) const {
        return id.index >= 0 && id.index < static_cast<int32_t>(actions_.size());
    }
    void LinkSources(Action& action);

    std::vector<Action> actions_;
    NameMap actionIndex_;
    std::vector<VirtualSource> sources_;
    NameMap sourceIndex_;
    bool isBindingsEnabled_ = true;
};

}  // namespace engine
