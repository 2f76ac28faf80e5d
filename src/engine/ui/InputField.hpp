#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Selectable.hpp"

namespace engine {

class Image;
class Label;

// One line of text the player types (a name). It edits while focused: typed text goes in
// at the caret, Left and Right move it, Home and End jump, Backspace and Delete remove,
// Enter submits; the arrows Up and Down and the pad still move the focus away. The text
// is bounded in length (characters, not bytes) and in its character set; what does not
// fit is dropped. It is shown through its label escaped, so brackets a player types stay
// brackets.
class InputField : public Selectable {
public:
    enum class CharacterSet : uint8_t {
        Any,           // anything printable
        Alphanumeric,  // letters and digits
        Name,          // letters, digits, space, '-', '_', '.'
        Digits,
    };

    int maxLength = 16;  // characters; 0 is unbounded
    CharacterSet characterSet = CharacterSet::Any;
    // Also asked of each character, when set.
    std::function<bool(char32_t)> isAllowed;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onSubmit;
    Label* textLabel = nullptr;
    Label* placeholder = nullptr;
    Image* caret = nullptr;
    // Seconds per blink phase, real time.
    float blinkInterval = 0.53f;

    const std::string& text() const { return text_; }
    // Filtered and cut to maxLength like typing; the caret goes to the end.
    void SetText(std::string_view text);
    // In characters from the start.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    int length() const;
    bool isEditing() const { return isEditing_; }

    static bool Accepts(CharacterSet set, char32_t c);

    bool isCapturingKeyboard() const override { return isEditing_; }
    void OnKeyboard(Input& input) override;
    void OnFocus() override;
    void OnBlur() override;
    void OnPointerDown(const UIPointerEvent& e) override;
    void OnSubmitDown() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool Allows(char32_t c) const;
    void Insert(std::string_view utf8);
    void Erase(int from, int count);
    void Changed();
    void Show();
    size_t ByteOffset(int characters) const;

    std::string text_;
    int caret_ = 0;
    bool isEditing_ = false;
    float blinkClock_ = 0.0f;
    bool isCaretShown_ = false;
};

}  // namespace engine
