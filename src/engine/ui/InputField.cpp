/*
 * Edits one line of UTF-8 text and mirrors it into a label, a placeholder and a caret image. The
 * caret and all lengths count code points, while the string is cut by bytes, so ByteOffset
 * translates between them before each edit or measurement. Typed text passes Decode, Allows and
 * Encode on its way in. Insert and Erase finish in Changed, which redraws through Show and then
 * tells the listener; SetText and caret moves call Show alone. Focus switches editing on and blur
 * switches it off, and OnKeyboard ignores input outside that time.
 */
#include "engine/ui/InputField.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

namespace {

// The code point starting at `i` (advancing `i`); malformed bytes read as U+FFFD, one each.
char32_t Decode(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence broken off early gives one U+FFFD and leaves `i` on the byte that broke it, which
    // is then read afresh: E2 82 41 yields U+FFFD, then 'A'.
    size_t j = i + 1;
    for (int k = 0; k < extra; ++k, ++j) {
        if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
            i = j;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    i = j;
    return c;
}

// Appends `c` as one to four bytes, the reverse of Decode: U+00E9 becomes C3 A9.
void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Counts with Decode, as ByteOffset does, so both agree on what one character is even in malformed
// text.
int CountCharacters(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size();) {
        Decode(s, i);
        ++n;
    }
    return n;
}

bool IsAsciiLetterOrDigit(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Letters of other scripts: everything from Latin-1's letters up, less its two signs.
bool IsOtherLetter(char32_t c) { return c >= 0xC0 && c != 0xD7 && c != 0xF7 && c != 0xFFFD; }

}  // namespace

// U+FFFD is refused in every set, which is how malformed bytes get dropped: Decode turns them into
// it.
bool InputField::Accepts(CharacterSet set, char32_t c) {
    // Control characters (tabs, line breaks, escapes) never go in.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xFFFD) return false;
    switch (set) {
    case CharacterSet::Any:
        return true;
    case CharacterSet::Alphanumeric:
        return IsAsciiLetterOrDigit(c) || IsOtherLetter(c);
    case CharacterSet::Name:
        return IsAsciiLetterOrDigit(c) || IsOtherLetter(c) || c == ' ' || c == '-' || c == '_' || c == '.';
    case CharacterSet::Digits:
        return c >= '0' && c <= '9';
    }
    return false;
}

// The callback can only narrow the set; it is not asked about characters the set already refuses.
bool InputField::Allows(char32_t c) const { return Accepts(characterSet, c) && (!isAllowed || isAllowed(c)); }

int InputField::length() const { return CountCharacters(text_); }

// For "né!" position 2 is byte 3, because é takes two bytes. Positions past the end give the
// text's size.
size_t InputField::ByteOffset(int characters) const {
    size_t i = 0;
    for (int n = 0; n < characters && i < text_.size(); ++n) Decode(text_, i);
    return i;
}

// Refused characters do not count towards maxLength. onValueChanged is not called, so a listener
// may set the text without calling itself again.
void InputField::SetText(std::string_view text) {
    text_.clear();
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = Decode(text, i);
        if (!Allows(c)) continue;
        if (maxLength > 0 && count >= maxLength) break;
        Encode(c, text_);
        ++count;
    }
    caret_ = count;
    Show();
}

void InputField::SetCaretPosition(int position) {
    position = std::clamp(position, 0, length());
    if (position == caret_) return;
    caret_ = position;
    // Restarting the blink keeps the caret visible right after it moves.
    blinkClock_ = 0.0f;
    Show();
}

// Gathers the accepted characters first, so a whole batch goes in with one notification. With
// maxLength 16 and 14 characters present, "abcd" adds "ab".
void InputField::Insert(std::string_view utf8) {
    int count = length();
    std::string add;
    int added = 0;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = Decode(utf8, i);
        if (!Allows(c)) continue;
        if (maxLength > 0 && count >= maxLength) break;
        Encode(c, add);
        ++count;
        ++added;
    }
    if (added == 0) return;
    text_.insert(ByteOffset(caret_), add);
    caret_ += added;
    Changed();
}

void InputField::Erase(int from, int count) {
    const int n = length();
    from = std::clamp(from, 0, n);
    // Delete with the caret at the end leaves a count of 0, so nothing changes and no listener is
    // called.
    count = std::clamp(count, 0, n - from);
    if (count == 0) return;
    const size_t a = ByteOffset(from);
    // Both ends are converted while the text is still whole, so the cut falls on character
    // boundaries.
    const size_t b = ByteOffset(from + count);
    text_.erase(a, b - a);
    caret_ = from;
    Changed();
}

void InputField::Changed() {
    blinkClock_ = 0.0f;
    // The widgets are updated before the listener runs, so it sees them matching the new text.
    Show();
    if (onValueChanged) onValueChanged(text_);
}

void InputField::OnKeyboard(Input& input) {
    if (!isEditing_ || !interactable()) return;
    if (!input.textEntered().empty()) Insert(input.textEntered());
    if (input.GetKeyDownOrRepeat(Key::Backspace)) Erase(caret_ - 1, 1);
    if (input.GetKeyDownOrRepeat(Key::Delete)) Erase(caret_, 1);
    if (input.GetKeyDownOrRepeat(Key::Left)) SetCaretPosition(caret_ - 1);
    if (input.GetKeyDownOrRepeat(Key::Right)) SetCaretPosition(caret_ + 1);
    if (input.GetKeyDown(Key::Home)) SetCaretPosition(0);
    if (input.GetKeyDown(Key::End)) SetCaretPosition(length());
    // Checked last, so the submitted text includes what was typed in the same frame.
    if ((input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::KeypadEnter)) && onSubmit) onSubmit(text_);
}

void InputField::OnFocus() {
    isEditing_ = true;
    blinkClock_ = 0.0f;
    if (system() != nullptr) {
        if (Input* in = system()->input()) in->SetTextInputActive(true);
    }
    Show();
}

void InputField::OnBlur() {
    isEditing_ = false;
    if (system() != nullptr) {
        if (Input* in = system()->input()) in->SetTextInputActive(false);
    }
    Show();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    isEditing_ = false;
}

void InputField::OnSubmitDown() {
    if (isEditing_ && onSubmit) onSubmit(text_);
}

void InputField::OnPointerDown(const UIPointerEvent& e) {
    if (textLabel == nullptr || system() == nullptr) return;
    // The caret goes to the character boundary nearest the press.
    const RectTransform* rt = textLabel->rectTransform();
    const float scale = std::max(rt->drawnScale(), 1e-3f);
    // MeasureText works in layout units while the press is in drawn ones, so the scale is divided
    // out; its lower bound avoids dividing by zero.
    const float x = (e.position.x - rt->drawnRect().x) / scale;
    const std::string_view shown = text_;
    int best = 0;
    float bestDistance = std::fabs(x);
    const int n = length();
    for (int k = 1; k <= n; ++k) {
        const float w =
            system()->MeasureText(shown.substr(0, ByteOffset(k)), textLabel->fontSize(), textLabel->bold()).x;
        // With boundaries at 0, 10 and 22 a press at 17 is 17, 7 and 5 away, so the caret goes to
        // 2. A tie keeps the earlier boundary.
        if (std::fabs(x - w) < bestDistance) {
            bestDistance = std::fabs(x - w);
            best = k;
        }
    }
    SetCaretPosition(best);
}

void InputField::Start() { Show(); }

void InputField::Show() {
    if (textLabel != nullptr) textLabel->SetPlainText(text_);
    if (placeholder != nullptr) placeholder->gameObject()->SetActive(text_.empty());
    if (caret == nullptr) return;
    // The caret shows in the first half of each period: at 0.53 it is on until 0.53 and off until
    // 1.06.
    isCaretShown_ = isEditing_ && std::fmod(blinkClock_, 2.0f * blinkInterval) < blinkInterval;
    caret->SetColor(caret->color().WithAlpha(isCaretShown_ ? 1.0f : 0.0f));
    // The caret is placed only where it shows.
    if (!isEditing_ || textLabel == nullptr || system() == nullptr) return;
    const float w = system()
                        ->MeasureText(std::string_view(text_).substr(0, ByteOffset(caret_)),
                                      textLabel->fontSize(), textLabel->bold())
                        .x;
    const RectF field = rectTransform()->rect();
    const RectF label = textLabel->rectTransform()->rect();
    const float h = textLabel->fontSize() * 1.1f;
    // The offset is taken from the field's left edge: a label 12 units in and 40 units of text
    // before the caret give 52.
    caret->rectTransform()->PlaceAt({0.0f, 0.5f}, {label.x - field.x + w, 0.0f}, {3.0f, h});
}

void InputField::Update() {
    if (!isEditing_ || caret == nullptr || blinkInterval <= 0.0f) return;
    // Unscaled time keeps the caret blinking while game time is slowed or stopped.
    blinkClock_ += time().unscaledDeltaTime;
    const bool shown = std::fmod(blinkClock_, 2.0f * blinkInterval) < blinkInterval;
    // The image is touched only when the phase flips, not every frame.
    if (shown == isCaretShown_) return;
    isCaretShown_ = shown;
    caret->SetColor(caret->color().WithAlpha(shown ? 1.0f : 0.0f));
}

}  // namespace engine
