/*
 * Turns named actions and the sources that hold them into held, down and up states, once per
 * frame. Setters write only into latches; BeginFrame stores the previous held state and forgets
 * presses already seen, then Resolve combines overrides, latches and device state into each
 * action's result. Binding text goes through InputBinding::Parse, and each action stores the
 * parsed list beside a parallel array of virtual source indices that must be rebuilt whenever the
 * list changes. Ids are plain indices into vectors from which nothing is removed, so an id keeps
 * pointing at the same entry.
 */
#include "engine/input/InputActions.hpp"

#include "engine/input/Input.hpp"

namespace engine {
namespace {

// The accessors return references, so an invalid id needs an object with static lifetime to refer
// to; a temporary would dangle.
const std::string kEmpty;
const std::vector<InputBinding> kNoBindings;

}  // namespace

// Only a change from released to held records a press, so repeating Set(true) adds nothing. A
// release leaves the pending press in place: Set(true) then Set(false) ends with isHeld false and
// isPressPending true, which Resolve later reports as a tap.
void InputActions::Latch::Set(bool held) {
    if (held && !isHeld) isPressPending = true;
    isHeld = held;
}

// Moves a pending press into isPressSeen, which stays set until BeginFrame clears it. That is why
// a second Resolve in the same frame gets the same answer, although the pending flag is already
// gone.
bool InputActions::Latch::TakeTap() {
    isPressSeen = isPressSeen || isPressPending;
    isPressPending = false;
    return isPressSeen;
}

InputActions::InputActions() {
    // Starting capacity, not a limit. Past it the vectors reallocate, so hold ids rather than
    // references across Define or DefineVirtual.
    actions_.reserve(32);
    sources_.reserve(16);
}

ActionId InputActions::Define(std::string_view name) {
    if (const ActionId found = Find(name); found.isValid()) return found;
    // Taken before the append, so it equals the new element's position: with 3 actions stored, the
    // new one gets index 3.
    const auto index = static_cast<int32_t>(actions_.size());
    Action& action = actions_.emplace_back();
    action.name = std::string(name);
    actionIndex_.emplace(action.name, index);
    return ActionId{index};
}

ActionId InputActions::Find(std::string_view name) const {
    // NameHash and std::equal_to<> are transparent, so the lookup takes the string_view without
    // building a std::string.
    const auto it = actionIndex_.find(name);
    return it == actionIndex_.end() ? ActionId{} : ActionId{it->second};
}

const std::string& InputActions::actionName(ActionId id) const {
    return Valid(id) ? actions_[id.index].name : kEmpty;
}

// Works all or nothing: the first bad item drops the items parsed before it and returns only the
// error. Blank text is the one way to get an empty list without an error, because an empty item
// between or after commas is refused.
BindingParseResult InputActions::ParseBindingText(std::string_view text) {
    BindingParseResult result;
    // All blank means "no bindings", which is how a player clears an action.
    if (text.find_first_not_of(" \t") == std::string_view::npos) return result;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string_view item =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        std::string error;
        auto binding = InputBinding::Parse(item, error);
        if (!binding) {
            result.bindings.clear();
            result.error = std::move(error);
            return result;
        }
        result.bindings.push_back(std::move(*binding));
        if (comma == std::string_view::npos) break;
        // For "Key:A,Pad:X" the comma is at 5, so the next item starts at 6. For "Key:A," the
        // start equals the text length, substr yields an empty item and Parse rejects it.
        start = comma + 1;
    }
    return result;
}

std::string InputActions::FormatBindings(const std::vector<InputBinding>& list) {
    std::string out;
    for (const InputBinding& b : list) {
        if (!out.empty()) out += ',';
        out += b.ToString();
    }
    return out;
}

BindingParseResult InputActions::ParseBindings(std::string_view action, std::string_view text) {
    const ActionId id = Find(action);
    if (!id.isValid()) {
        BindingParseResult result;
        result.error = "unknown action \"" + std::string(action) + "\"";
        return result;
    }
    return ParseBindings(id, text);
}

BindingParseResult InputActions::ParseBindings(ActionId id, std::string_view text) {
    if (!Valid(id)) {
        BindingParseResult result;
        result.error = "unknown action id " + std::to_string(id.index);
        return result;
    }
    // Parsing finishes before the action is touched, which is what lets a failed call leave the
    // old bindings in force.
    BindingParseResult result = ParseBindingText(text);
    if (!result.ok()) {
        result.error = actions_[id.index].name + ": " + result.error;
        return result;
    }
    // Passes a copy, because the caller also gets the list back in the result.
    SetBindings(id, result.bindings);
    return result;
}

std::string InputActions::SerializeBindings(std::string_view action) const {
    return SerializeBindings(Find(action));
}

std::string InputActions::SerializeBindings(ActionId id) const {
    return Valid(id) ? FormatBindings(actions_[id.index].bindings) : std::string{};
}

const std::vector<InputBinding>& InputActions::bindings(ActionId id) const {
    return Valid(id) ? actions_[id.index].bindings : kNoBindings;
}

void InputActions::SetBindings(ActionId id, std::vector<InputBinding> list) {
    if (!Valid(id)) return;
    actions_[id.index].bindings = std::move(list);
    LinkSources(actions_[id.index]);
}

void InputActions::AddBinding(ActionId id, InputBinding binding) {
    if (!Valid(id)) return;
    actions_[id.index].bindings.push_back(std::move(binding));
    LinkSources(actions_[id.index]);
}

void InputActions::ClearBindings(ActionId id) {
    if (!Valid(id)) return;
    actions_[id.index].bindings.clear();
    // Cleared together with the bindings to keep both lists the same length. The virtual sources
    // themselves stay defined.
    actions_[id.index].sourceIndex.clear();
}

// Rebuilds sourceIndex so that entry i belongs to binding i: a key followed by a virtual source
// gives {-1, index of the source}. Resolve indexes sources_ with these values unchecked, so every
// change to the bindings has to end here or clear both lists. DefineVirtual may reallocate
// sources_, but not actions_, so the Action reference stays good.
void InputActions::LinkSources(Action& action) {
    action.sourceIndex.assign(action.bindings.size(), -1);
    for (size_t i = 0; i < action.bindings.size(); ++i) {
        const InputBinding& b = action.bindings[i];
        if (b.kind == InputBinding::Kind::Virtual) action.sourceIndex[i] = DefineVirtual(b.source).index;
    }
}

std::vector<std::string> InputActions::LoadDefaults(std::span<const ActionBindingDefault> table) {
    std::vector<std::string> errors;
    for (const ActionBindingDefault& row : table) {
        // The action is defined before its text is parsed, so it exists with a usable id even when
        // its row is reported as bad.
        const ActionId id = Define(row.action);
        BindingParseResult parsed = ParseBindings(id, row.bindings);
        if (!parsed.ok()) {
            errors.push_back(std::move(parsed.error));
            continue;
        }
        Action& action = actions_[id.index];
        // Stored only after a successful parse; ResetToDefaults relies on that and ignores the
        // parse result.
        action.defaults = std::string(row.bindings);
        // A separate flag is needed because blank text is a valid default: such an action resets
        // to no bindings, while one without defaults keeps what it has.
        action.hasDefaults = true;
    }
    return errors;
}

std::vector<std::string> InputActions::LoadDefaults(std::initializer_list<ActionBindingDefault> table) {
    return LoadDefaults(std::span<const ActionBindingDefault>(table.begin(), table.size()));
}

const std::string& InputActions::defaultBindings(ActionId id) const {
    return Valid(id) ? actions_[id.index].defaults : kEmpty;
}

void InputActions::ResetToDefaults(ActionId id) {
    if (!Valid(id) || !actions_[id.index].hasDefaults) return;
    // The text parsed when it was loaded, so it parses again.
    ParseBindings(id, actions_[id.index].defaults);
}

void InputActions::ResetAllToDefaults() {
    for (int32_t i = 0; i < static_cast<int32_t>(actions_.size()); ++i) ResetToDefaults(ActionId{i});
}

VirtualSourceId InputActions::DefineVirtual(std::string_view source) {
    if (const VirtualSourceId found = FindVirtual(source); found.isValid()) return found;
    const auto index = static_cast<int32_t>(sources_.size());
    VirtualSource& s = sources_.emplace_back();
    s.name = std::string(source);
    sourceIndex_.emplace(s.name, index);
    return VirtualSourceId{index};
}

VirtualSourceId InputActions::FindVirtual(std::string_view source) const {
    const auto it = sourceIndex_.find(source);
    return it == sourceIndex_.end() ? VirtualSourceId{} : VirtualSourceId{it->second};
}

void InputActions::SetVirtual(std::string_view source, bool held) {
    // Releasing a source nobody has mentioned is a no-op, not a reason to create it.
    const VirtualSourceId id = held ? DefineVirtual(source) : FindVirtual(source);
    // Releasing an unknown name arrives here with an invalid id, which the id overload ignores.
    SetVirtual(id, held);
}

void InputActions::SetVirtual(VirtualSourceId id, bool held) {
    if (id.index < 0 || id.index >= static_cast<int32_t>(sources_.size())) return;
    sources_[id.index].latch.Set(held);
}

bool InputActions::GetVirtual(VirtualSourceId id) const {
    return id.index >= 0 && id.index < static_cast<int32_t>(sources_.size()) &&
           sources_[id.index].latch.isHeld;
}

// An unknown action name is ignored for both values; unlike a virtual source, an action is not
// created by setting it.
void InputActions::SetActionOverride(std::string_view action, bool held) {
    SetActionOverride(Find(action), held);
}

void InputActions::SetActionOverride(ActionId id, bool held) {
    if (Valid(id)) actions_[id.index].override.Set(held);
}

void InputActions::ClearActionOverrides() {
    // Goes through Set(false), so a press that no Resolve has taken yet still counts as a tap.
    for (Action& a : actions_) a.override.Set(false);
}

ActionEdge InputActions::EdgeOf(ActionId id) const {
    if (!Valid(id)) return ActionEdge::None;
    const Action& a = actions_[id.index];
    // Down is tested first because a tap sets both isDown and isUp; checking isUp first would
    // report it as a plain release.
    if (a.isDown) return a.isHeld ? ActionEdge::Press : ActionEdge::Tap;
    return a.isUp ? ActionEdge::Release : ActionEdge::None;
}

void InputActions::ApplyEdge(ActionId id, ActionEdge edge) {
    if (!Valid(id)) return;
    Latch& latch = actions_[id.index].override;
    switch (edge) {
    case ActionEdge::None:
        return;
    case ActionEdge::Press:
        latch.Set(true);
        return;
    case ActionEdge::Release:
        latch.Set(false);
        return;
    case ActionEdge::Tap:
        // The order matters: the first call records the press and the second lets go while keeping
        // it pending. Reversed, the override would stay held.
        latch.Set(true);
        latch.Set(false);
        return;
    }
}

void InputActions::BeginFrame() {
    for (Action& a : actions_) {
        a.wasHeld = a.isHeld;
        a.isDown = false;
        a.isUp = false;
        // Only the seen flag is cleared. A press still pending arrived after the last Resolve and
        // belongs to the frame now starting.
        a.override.isPressSeen = false;
    }
    for (VirtualSource& s : sources_) s.latch.isPressSeen = false;
}

void InputActions::Resolve(const Input& input) {
    // Taps are taken from every source first, so a source bound to two actions (or to
    // none while bindings are off) is consumed the same way each Resolve.
    for (VirtualSource& s : sources_) s.latch.TakeTap();
    for (Action& a : actions_) {
        bool isHeld = a.override.isHeld;
        // Taken outside the bindings check, so overrides work and are consumed even while bindings
        // are off.
        bool isTapped = a.override.TakeTap();
        if (isBindingsEnabled_) {
            for (size_t i = 0; i < a.bindings.size(); ++i) {
                const InputBinding& b = a.bindings[i];
                switch (b.kind) {
                case InputBinding::Kind::Key:
                    isHeld = isHeld || input.GetKey(b.key);
                    isTapped = isTapped || input.GetKeyDown(b.key);
                    break;
                case InputBinding::Kind::GamepadButton:
                    isHeld = isHeld || input.GetGamepadButton(b.button);
                    isTapped = isTapped || input.GetGamepadButtonDown(b.button);
                    break;
                case InputBinding::Kind::GamepadAxis:
                    // An axis contributes only its current position, so a push past the threshold
                    // and back between two Resolves leaves no tap.
                    isHeld = isHeld || input.IsAxisBeyond(b.axis, b.isAbove, b.threshold);
                    break;
                case InputBinding::Kind::Virtual: {
                    // Reads isPressSeen instead of calling TakeTap, since the loop above has
                    // already moved the pending presses. The index cannot be -1 here because
                    // LinkSources fills it for each virtual binding.
                    const Latch& latch = sources_[a.sourceIndex[i]].latch;
                    isHeld = isHeld || latch.isHeld;
                    isTapped = isTapped || latch.isPressSeen;
                    break;
                }
                }
            }
        }
        a.isHeld = isHeld;
        // Edges compare with wasHeld, which only BeginFrame changes, so resolving twice gives
        // equal results. A tap from rest (wasHeld false, isHeld false, isTapped true) sets isDown
        // and then isUp. If the action was already held, a further tap gives no second Down.
        a.isDown = !a.wasHeld && (isHeld || isTapped);
        a.isUp = (a.wasHeld || a.isDown) && !isHeld;
    }
}

}  // namespace engine
