#pragma once

#include <string>
#include <vector>

#include "game/ui/Panel.hpp"

namespace engine {
class Button;
class Input;
class Label;
}  // namespace engine

namespace game {

// The controls: each of the race's actions with its keys and its pad button. Choosing
// one waits for the next key (or pad button) and makes it that action's own; a key or
// button that two actions share is shown in red on both. Bindings are kept in the
// profile by action name ("Binding.Jump"), so they come back on the next start. The back
// key itself is not offered: Escape and the pad's Back always leave a menu.
class ControlsPanel : public Panel, public engine::Published<ControlsPanel> {
public:
    static const std::vector<std::string>& RemappableActions();

    struct Row {
        std::string action;
        engine::Button* keyButton = nullptr;
        engine::Button* padButton = nullptr;
        engine::Label* keyText = nullptr;
        engine::Label* padText = nullptr;
        engine::Label* conflictText = nullptr;
    };
    std::vector<Row> rows;
    engine::Label* hintText = nullptr;

    void Build(engine::UIFactory& ui) override;
    void PostInit() override { Publish(); }
    void SetUp();
    void Update() override;
    void Close() override;
    void OnBack() override;

    // Waits for the next key (isPad false) or pad button for `action`.
    void StartCapture(const std::string& action, bool isPad);
    void CancelCapture();
    bool isCapturing() const { return !capturing_.empty(); }
    // Makes `binding` the action's only key (or only pad button) and keeps it.
    void Assign(const std::string& action, const std::string& binding);
    void ResetToDefaults();
    // The other remappable actions that share a key or pad button with `action`.
    std::vector<std::string> ConflictsOf(const std::string& action) const;
    // "Right, D" / "RightTrigger, X": what is bound, for the rows.
    std::string Describe(const std::string& action, bool isPad) const;

private:
    void Refresh();
    engine::Input* Input() const;
    void Save(const std::string& action);

    std::string capturing_;
    bool isCapturingPad_ = false;
    long long captureFrame_ = -1;
};

}  // namespace game
