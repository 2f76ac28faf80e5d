/*
 * Drives a text field through injected keys, typed text and taps, and checks its text, caret and
 * callbacks. The fixture puts the field above a button, records each reported value and the last
 * submitted one, and draws a frame. Text and key events are injected separately, as a keyboard
 * sends them, and take effect when a frame runs. The tests cover the length and character limits,
 * editing at the caret, leaving the field and showing typed markup literally.
 */
#include <gtest/gtest.h>

#include "UITestScene.hpp"
#include "engine/ui/InputField.hpp"

namespace engine::testing {
namespace {

class NameField : public UITestScene {
protected:
    NameField() {
        canvas = MakeCanvas();
        field = factory.MakeInputField(canvas->gameObject(), "Name", "Your name", 8,
                                       InputField::CharacterSet::Name);
        field->rectTransform()->PlaceAt({0.5f, 0}, {0, 200}, {640, 96});
        field->onValueChanged = [this](const std::string& t) { changes.push_back(t); };
        field->onSubmit = [this](const std::string& t) { submitted = t; };
        // Centred below the field, at x 810 to 1110 under 640 to 1280, so the Down key finds it.
        ok = MakeButton(canvas->gameObject(), "Ok", {810, 500}, {300, 100}, &okClicks);
        Frame();
    }
    void Type(const std::string& text) {
        input->InjectText(text);
        Frame();
    }

    Canvas* canvas = nullptr;
    InputField* field = nullptr;
    Button* ok = nullptr;
    int okClicks = 0;
    std::vector<std::string> changes;
    std::string submitted;
};

TEST_F(NameField, TypingIsBoundedInLengthAndCharacters) {
    // Nothing was clicked: the field takes the focus by itself and is editing at once.
    ASSERT_EQ(ui->router().focused(), field);
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(input->isTextInputActive()) << "the on-screen keyboard is asked for while editing";
    Type("Zoë");
    EXPECT_EQ(field->text(), "Zoë");
    EXPECT_EQ(field->length(), 3);
    Type("\t!<>");
    EXPECT_EQ(field->text(), "Zoë") << "tabs and symbols outside the name set are dropped";
    // Three characters are there already, so five more fit: the space, B, the dash, 1 and the
    // underscore. The rest is cut.
    Type(" B-1_2.34567");
    EXPECT_EQ(field->text(), "Zoë B-1_") << "eight characters, however many bytes";
    EXPECT_EQ(field->caretPosition(), 8);
    // One call for the name and one for the cut-off text; the tab and symbols made none.
    EXPECT_EQ(changes.size(), 2u) << "a refused keystroke changes nothing";

    field->SetText("ThisIsFarTooLong");
    EXPECT_EQ(field->text(), "ThisIsFa");
}

TEST_F(NameField, TheCaretEditsWithTheKeysAndTheKeyboardTypesInsteadOfNavigating) {
    Type("abcd");
    PressKey(engine::Key::Left);
    PressKey(engine::Key::Left);
    EXPECT_EQ(field->caretPosition(), 2);
    Type("X");
    EXPECT_EQ(field->text(), "abXcd");
    // The caret stands after the X: Backspace takes the X before it, then Delete takes the c after
    // it.
    PressKey(engine::Key::Backspace);
    PressKey(engine::Key::Delete);
    EXPECT_EQ(field->text(), "abd");
    PressKey(engine::Key::Home);
    PressKey(engine::Key::Delete);
    EXPECT_EQ(field->text(), "bd");
    PressKey(engine::Key::End);
    EXPECT_EQ(field->caretPosition(), 2);
    // A held backspace repeats.
    input->InjectKey(engine::Key::Backspace, true);
    input->InjectKeyRepeat(engine::Key::Backspace);
    Frame();
    input->InjectKeyRepeat(engine::Key::Backspace);
    Frame();
    input->InjectKey(engine::Key::Backspace, false);
    Frame();
    EXPECT_EQ(field->text(), "");

    // W, S, A, D and Space are menu keys elsewhere; here they are letters.
    input->InjectKey(engine::Key::S, true);
    input->InjectText("s");
    Frame();
    input->InjectKey(engine::Key::S, false);
    input->InjectKey(engine::Key::Space, true);
    input->InjectText(" ");
    Frame();
    input->InjectKey(engine::Key::Space, false);
    Frame();
    EXPECT_EQ(field->text(), "s ");
    EXPECT_EQ(ui->router().focused(), field);
    EXPECT_EQ(okClicks, 0);

    PressKey(engine::Key::Enter);
    EXPECT_EQ(submitted, "s ");
    // The arrow key down leaves the field.
    PressKey(engine::Key::Down);
    EXPECT_EQ(ui->router().focused(), ok);
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(input->isTextInputActive());
}

TEST_F(NameField, TypedMarkupIsShownAsTypedAndAClickPlacesTheCaret) {
    // The name set would drop the angle brackets before they could be drawn.
    field->characterSet = InputField::CharacterSet::Any;
    Type("<b>&");
    EXPECT_EQ(field->text(), "<b>&");
    Frame();
    EXPECT_TRUE(IsDrawn("<b>&"));
    EXPECT_FALSE(IsDrawn("Your name")) << "the placeholder hides once there is text";

    // Characters are 0.6 em wide in the null renderer's estimate: a press just right of the
    // second character puts the caret after it.
    const RectF label = field->textLabel->rectTransform()->drawnRect();
    const float em = field->textLabel->fontSize();
    // Two characters end at 1.2 em from the label's left edge; 3 units more is still well short of
    // the middle of the third.
    Tap({label.x + em * 0.6f * 2.0f + 3.0f, label.Center().y});
    EXPECT_EQ(field->caretPosition(), 2);
}

}  // namespace
}  // namespace engine::testing
