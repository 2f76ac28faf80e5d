/*
 * Lists the race actions with their bindings and lets the player change them. A click on a row's
 * button calls StartCapture, which notes the action and the frame; Update then waits for a key or
 * pad button and passes it to Assign, which changes the live bindings, saves them and redraws the
 * rows. An empty capturing_ means no wait is running. Refresh draws the rows from that and from
 * the input system's current bindings, so a change to either has to be followed by a Refresh.
 */
#include "game/ui/ControlsPanel.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputBinding.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIFactory.hpp"
#include "game/ui/BackButtonController.hpp"
#include "game/ui/PanelLayout.hpp"
#include "game/ui/SettingPanel.hpp"

namespace game {

namespace {

using Kind = engine::InputBinding::Kind;

bool IsKeyboard(const engine::InputBinding& b) { return b.kind == Kind::Key; }
bool IsPad(const engine::InputBinding& b) {
    return b.kind == Kind::GamepadButton || b.kind == Kind::GamepadAxis;
}

// Drops the text up to the first colon, since the column headings KEYS and PAD already tell the
// device apart.
std::string ShortName(const engine::InputBinding& b) {
    const std::string text = b.ToString();
    const size_t colon = text.find(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
}

// The menus read the arrows and the pad's d-pad too, and Escape is the back key's:
// sharing with those is by design, not a conflict.
bool SameSource(const engine::InputBinding& a, const engine::InputBinding& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == Kind::Key) return a.key == b.key;
    if (a.kind == Kind::GamepadButton) return a.button == b.button;
    // The two directions of one axis count as different sources, so two actions may share an axis
    // without a conflict.
    if (a.kind == Kind::GamepadAxis) return a.axis == b.axis && a.isAbove == b.isAbove;
    // Other kinds, touch buttons among them, are never reported as shared.
    return false;
}

// What the rows call each action (the profile keeps the action's own name).
std::string Shown(const std::string& action) {
    if (action == "Throttle") return "Boost";
    if (action == "FirePrimary") return "Fire";
    if (action == "FireSecondary") return "Fire 2";
    return action;
}

}  // namespace

// The order here is the order of the rows. The names are looked up in the input actions and form
// the profile keys, so after renaming one, a binding saved under the old name is no longer found.
const std::vector<std::string>& ControlsPanel::RemappableActions() {
    static const std::vector<std::string> kActions = {
        "Throttle", "Brake", "Jump", "Duck", "FirePrimary", "FireSecondary", "Pause", "Retry", "Screenshot"};
    return kActions;
}

engine::Input* ControlsPanel::Input() const { return scene().GetSystem<engine::Input>(); }

void ControlsPanel::Build(engine::UIFactory& ui) {
    engine::Image* card = PanelLayout::MakePopUp(ui, gameObject(), {1640, 1000}, "CONTROLS");
    engine::GameObject* c = card->gameObject();
    const auto header = [&](const char* text, float x) {
        engine::Label* l = ui.MakeLabel(c, text, text, 28, ui.theme().textDim);
        l->rectTransform()->PlaceAt({0.5f, 0.0f}, {x, 120}, {360, 40});
    };
    header("KEYS", -60);
    header("PAD", 340);
    // Nine rows 70 apart run from y = 160 to y = 720; each is 62 high, which leaves a gap of 8.
    float y = 160;
    for (const std::string& action : RemappableActions()) {
        Row row;
        row.action = action;
        engine::Label* name = ui.MakeLabel(c, action + "Name", Shown(action), 30);
        name->SetAlignment(engine::TextAlign::Left);
        name->rectTransform()->PlaceAt({0.5f, 0.0f}, {-580, y}, {380, 62});
        // The handler keeps its own copy of the action name, as it runs long after this loop is
        // over.
        row.keyButton = ui.MakeButton(
            c, action + "Keys", "", [this, action] { StartCapture(action, false); }, ui.theme().primary);
        row.keyButton->rectTransform()->PlaceAt({0.5f, 0.0f}, {-60, y}, {400, 62});
        row.keyText = ui.MakeLabel(row.keyButton->gameObject(), "Label", "", 28);
        row.keyText->rectTransform()->Stretch(10, 0, 10, 0);
        row.keyText->SetAutoSize(18);
        row.padButton = ui.MakeButton(
            c, action + "Pad", "", [this, action] { StartCapture(action, true); }, ui.theme().primary);
        row.padButton->rectTransform()->PlaceAt({0.5f, 0.0f}, {340, y}, {360, 62});
        row.padText = ui.MakeLabel(row.padButton->gameObject(), "Label", "", 28);
        row.padText->rectTransform()->Stretch(10, 0, 10, 0);
        row.padText->SetAutoSize(18);
        row.conflictText = ui.MakeLabel(c, action + "Conflict", "", 24, ui.theme().bad);
        row.conflictText->SetAlignment(engine::TextAlign::Left).SetBold(false);
        row.conflictText->rectTransform()->PlaceAt({0.5f, 0.0f}, {660, y}, {260, 62});
        row.conflictText->SetAutoSize(14);
        rows.push_back(row);
        y += 70;
    }
    hintText = ui.MakeLabel(c, "Hint", "", 28, ui.theme().gold);
    hintText->SetBold(false);
    hintText->rectTransform()->PlaceAt({0.5f, 1.0f}, {0, -150}, {1400, 44});
    PanelLayout::ButtonRow(ui, c,
                           {{"DONE", [this] { Close(); }}, {"DEFAULTS", [this] { ResetToDefaults(); }}}, 40);
}

void ControlsPanel::SetUp() {
    // A wait left over is dropped first, so the list opens with bindings and not with a prompt.
    CancelCapture();
    Show();
    Refresh();
}

// Lists the bindings of one kind in the order the input system holds them. Gives a dash when none
// of that kind is bound, and an empty text without an input system.
std::string ControlsPanel::Describe(const std::string& action, bool isPad) const {
    const engine::Input* input = Input();
    if (input == nullptr) return "";
    const engine::InputActions& actions = input->actions();
    std::string out;
    for (const engine::InputBinding& b : actions.bindings(actions.Find(action))) {
        if (isPad ? !IsPad(b) : !IsKeyboard(b)) continue;
        if (!out.empty()) out += ", ";
        out += ShortName(b);
    }
    return out.empty() ? "-" : out;
}

// Compares each binding of the action with those of every other listed action. Sharing works both
// ways, so both rows of a pair show the conflict.
std::vector<std::string> ControlsPanel::ConflictsOf(const std::string& action) const {
    std::vector<std::string> out;
    const engine::Input* input = Input();
    if (input == nullptr) return out;
    const engine::InputActions& actions = input->actions();
    const auto& mine = actions.bindings(actions.Find(action));
    for (const std::string& other : RemappableActions()) {
        if (other == action) continue;
        const auto& theirs = actions.bindings(actions.Find(other));
        const bool shares = std::any_of(mine.begin(), mine.end(), [&](const engine::InputBinding& a) {
            return std::any_of(theirs.begin(), theirs.end(),
                               [&](const engine::InputBinding& b) { return SameSource(a, b); });
        });
        if (shares) out.push_back(other);
    }
    return out;
}

void ControlsPanel::Refresh() {
    for (Row& row : rows) {
        // With no wait running, capturing_ is empty and matches no row.
        const bool isWaiting = capturing_ == row.action;
        row.keyText->SetPlainText(isWaiting && !isCapturingPad_ ? "press a key"
                                                                : Describe(row.action, false));
        row.padText->SetPlainText(isWaiting && isCapturingPad_ ? "press a button"
                                                               : Describe(row.action, true));
        const std::vector<std::string> conflicts = ConflictsOf(row.action);
        std::string text;
        // Sharing with Jump and FirePrimary reads "also Jump, Fire".
        for (const std::string& c : conflicts) text += (text.empty() ? "also " : ", ") + Shown(c);
        row.conflictText->SetPlainText(text);
    }
    if (hintText != nullptr) {
        hintText->SetPlainText(isCapturing() ? "Press the new key or pad button  -  Esc or a click cancels"
                                             : "Choose a control to change it");
    }
}

void ControlsPanel::StartCapture(const std::string& action, bool isPad) {
    engine::Input* input = Input();
    if (isCapturing()) {
        // A key or button that clicked this is the one being chosen (Update takes it);
        // a click of the mouse cancels.
        if (input != nullptr && input->lastUsedDevice() != engine::InputDevice::Pointer) return;
        CancelCapture();
        return;
    }
    capturing_ = action;
    isCapturingPad_ = isPad;
    // Remembered so that Update skips this frame: the key press that clicked the button could
    // otherwise be taken at once as the new binding.
    captureFrame_ = static_cast<long long>(time().frameCount);
    Refresh();
}

void ControlsPanel::CancelCapture() {
    capturing_.clear();
    // There are no rows until Build has run.
    if (!rows.empty()) Refresh();
}

void ControlsPanel::Update() {
    engine::Input* input = Input();
    if (!isCapturing() || input == nullptr) return;
    if (static_cast<long long>(time().frameCount) == captureFrame_) return;
    if (!isCapturingPad_) {
        // One key is taken per wait; if two go down in the same frame, the lower code wins.
        for (int k = 1; k < engine::kKeyCount; ++k) {
            const auto key = static_cast<engine::Key>(k);
            // Escape and AppBack are passed over, which leaves it to OnBack to end the wait.
            if (!input->GetKeyDown(key) || key == engine::Key::Escape || key == engine::Key::AppBack)
                continue;
            Assign(capturing_, engine::InputBinding::OfKey(key).ToString());
            return;
        }
    } else {
        for (int b = 0; b < engine::kGamepadButtonCount; ++b) {
            const auto button = static_cast<engine::GamepadButton>(b);
            if (!input->GetGamepadButtonDown(button) || button == engine::GamepadButton::Back ||
                button == engine::GamepadButton::Guide)
                continue;
            Assign(capturing_, engine::InputBinding::OfButton(button).ToString());
            return;
        }
    }
}

// Text that does not parse or an unknown action changes nothing, and a running wait goes on.
void ControlsPanel::Assign(const std::string& action, const std::string& text) {
    engine::Input* input = Input();
    if (input == nullptr) return;
    std::string error;
    const std::optional<engine::InputBinding> chosen = engine::InputBinding::Parse(text, error);
    if (!chosen) return;
    engine::InputActions& actions = input->actions();
    const engine::ActionId id = actions.Find(action);
    if (!id.isValid()) return;
    // The new one replaces the action's others of its kind (keys, or pad buttons and
    // triggers); touch buttons stay.
    std::vector<engine::InputBinding> kept;
    const bool isPad = IsPad(*chosen);
    for (const engine::InputBinding& b : actions.bindings(id)) {
        if (isPad ? IsPad(b) : IsKeyboard(b)) continue;
        kept.push_back(b);
    }
    // With Right, D and RightTrigger bound, choosing W drops both keys and leaves W, RightTrigger.
    kept.insert(kept.begin(), *chosen);
    actions.SetBindings(id, std::move(kept));
    Save(action);
    // Cleared only after Save: Update passes capturing_ itself as the action, by reference, so
    // clearing it sooner would save under an empty name.
    capturing_.clear();
    if (!rows.empty()) Refresh();
}

void ControlsPanel::Save(const std::string& action) {
    const engine::Input* input = Input();
    if (input == nullptr) return;
    engine::SettingsStore::Instance->SetString("Binding." + action,
                                               input->actions().SerializeBindings(action));
}

void ControlsPanel::ResetToDefaults() {
    engine::Input* input = Input();
    if (input == nullptr) return;
    // Ends a wait without a redraw of its own; the Refresh at the end covers it.
    capturing_.clear();
    for (const std::string& action : RemappableActions()) {
        const engine::ActionId id = input->actions().Find(action);
        if (!id.isValid()) continue;
        input->actions().ResetToDefaults(id);
        // The saved entry is deleted rather than overwritten, so no old choice is left to come
        // back on the next start.
        engine::SettingsStore::Instance->DeleteKey("Binding." + action);
    }
    if (!rows.empty()) Refresh();
}

void ControlsPanel::OnBack() {
    if (isCapturing()) {
        // The back key stops the wait and leaves the list up.
        CancelCapture();
        // BackButtonController::Back has already taken this panel off the stack, so it registers
        // again to stay closable by the back key.
        if (BackButtonController::Instance != nullptr) BackButtonController::Instance->Register(this, false);
        return;
    }
    Close();
}

void ControlsPanel::Close() {
    CancelCapture();
    Panel::Close();
    // Settings reopen with the fromPause value they had before.
    if (SettingPanel::Instance != nullptr) SettingPanel::Instance->SetUp(SettingPanel::Instance->fromPause);
}

}  // namespace game
