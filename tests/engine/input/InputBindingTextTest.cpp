/*
 * Checks the text form of action bindings by parsing default tables, hand-written lists and
 * generated lists and writing them back, so that both directions must agree. Text enters through
 * LoadDefaults or ParseBindings, is kept per action in InputActions and leaves through
 * SerializeBindings, while the static FormatBindings and ParseBindingText do the same work without
 * an action. A failed parse must leave the stored bindings alone and explain itself in an exact
 * message. The last test goes through Input, where a frame is BeginFrame, then key events or
 * virtual sources, then Resolve, and only then the action queries.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.hpp"
#include "engine/input/InputActions.hpp"
#include "engine/input/TestBindingTable.hpp"

namespace engine {
namespace {

// LoadDefaults returns a list of errors, so empty means that each row was accepted. The comparison
// is on exact text, so the table has to use the canonical spelling: a row that is merely readable,
// such as "key:space", would load but fail here.
TEST(BindingText, DefaultTableRoundTripsUnchanged) {
    InputActions actions;
    ASSERT_TRUE(actions.LoadDefaults(testing::kGameBindings).empty());
    for (const ActionBindingDefault& row : testing::kGameBindings) {
        EXPECT_EQ(actions.SerializeBindings(row.action), row.bindings) << row.action;
    }
}

TEST(BindingText, EveryKeyButtonAndAxisRoundTrips) {
    std::vector<InputBinding> all;
    // Starts at 1 because the first key value stands for no key and has no readable name; buttons
    // and axes are real from 0.
    for (int i = 1; i < kKeyCount; ++i) all.push_back(InputBinding::OfKey(static_cast<Key>(i)));
    for (int i = 0; i < kGamepadButtonCount; ++i)
        all.push_back(InputBinding::OfButton(static_cast<GamepadButton>(i)));
    for (int i = 0; i < kGamepadAxisCount; ++i) {
        // The flag picks the side of the threshold, true for above and false for below. Both 0.25
        // and -0.75 are exact in binary, so the equality check at the end is not upset by decimal
        // rounding.
        all.push_back(InputBinding::OfAxis(static_cast<GamepadAxis>(i), true, 0.25f));
        all.push_back(InputBinding::OfAxis(static_cast<GamepadAxis>(i), false, -0.75f));
    }
    all.push_back(InputBinding::OfVirtual("autopilot.jump"));
    const std::string text = InputActions::FormatBindings(all);
    const BindingParseResult parsed = InputActions::ParseBindingText(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.bindings, all);
}

TEST(BindingText, HandWrittenTextIsReadLenientlyAndWrittenCanonically) {
    InputActions actions;
    const ActionId throttle = actions.Define("Throttle");
    // Letter case in kinds and names is ignored, as are spaces around items, after the colon and
    // around '>'. Writing back restores the canonical case and shortens 0.50 to 0.5.
    const BindingParseResult r = actions.ParseBindings(
        "Throttle", " key:right , KEY: d,pad:righttrigger > 0.50,Pad:x , virtual:touch.throttle ");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(actions.SerializeBindings(throttle),
              "Key:Right,Key:D,Pad:RightTrigger>0.5,Pad:X,Virtual:touch.throttle");
    // A second parse replaces the earlier list instead of adding to it. Return is read as another
    // name for Enter and is written as Enter, and a threshold of exactly 1 is still in range.
    ASSERT_TRUE(actions.ParseBindings(throttle, "Pad:LeftX<-0.5,Pad:LeftY>1,Key:Return").ok());
    EXPECT_EQ(actions.SerializeBindings(throttle), "Pad:LeftX<-0.5,Pad:LeftY>1,Key:Enter");
}

TEST(BindingText, EmptyTextUnbinds) {
    InputActions actions;
    const ActionId jump = actions.Define("Jump");
    ASSERT_TRUE(actions.ParseBindings(jump, "Key:Space").ok());
    // Blank text is a valid list of no bindings, unlike an empty item between or after commas,
    // which is an error.
    ASSERT_TRUE(actions.ParseBindings(jump, "  ").ok());
    EXPECT_TRUE(actions.bindings(jump).empty());
    EXPECT_EQ(actions.SerializeBindings(jump), "");
}

TEST(BindingText, ErrorsNameTheActionAndTheItemAndChangeNothing) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"Key:Right,Key:Rigth", "Throttle: unknown key \"Rigth\" in \"Key:Rigth\""},
        {"Pad:Q", "Throttle: unknown gamepad button or axis \"Q\" in \"Pad:Q\""},
        {"Pad:RightTrigger",
         "Throttle: gamepad axis \"RightTrigger\" needs a direction and threshold, e.g. "
         "\"Pad:RightTrigger>0.5\", in \"Pad:RightTrigger\""},
        {"Pad:LeftX",
         "Throttle: gamepad axis \"LeftX\" needs a direction and threshold, e.g. \"Pad:LeftX<-0.5\", "
         "in \"Pad:LeftX\""},
        {"Pad:LeftX>fast",
         "Throttle: bad threshold \"fast\" in \"Pad:LeftX>fast\" (expected a number from -1 to 1)"},
        {"Pad:LeftX>1.5",
         "Throttle: bad threshold \"1.5\" in \"Pad:LeftX>1.5\" (expected a number from -1 to 1)"},
        {"Pad:LeftX>", "Throttle: bad threshold \"\" in \"Pad:LeftX>\" (expected a number from -1 to 1)"},
        {"Pad:LeftX>0.5x",
         "Throttle: bad threshold \"0.5x\" in \"Pad:LeftX>0.5x\" (expected a number from -1 to 1)"},
        {"Pad:X>0.5", "Throttle: gamepad button \"X\" takes no threshold in \"Pad:X>0.5\""},
        {"Pad:>0.5", "Throttle: missing gamepad button or axis name in \"Pad:>0.5\""},
        {"Joy:A", "Throttle: unknown binding kind \"Joy\" in \"Joy:A\" (expected Key, Pad or Virtual)"},
        {"Right", "Throttle: missing ':' in \"Right\" (expected Key:, Pad: or Virtual:)"},
        {"Virtual:", "Throttle: missing virtual source name in \"Virtual:\""},
        {"Key:A,,Key:B", "Throttle: empty binding"},
        {"Key:A,", "Throttle: empty binding"},
    };
    InputActions actions;
    const ActionId throttle = actions.Define("Throttle");
    // This binding is the witness for the loop below: it has to survive every rejected text.
    ASSERT_TRUE(actions.ParseBindings(throttle, "Key:Right").ok());
    for (const auto& c : cases) {
        const BindingParseResult r = actions.ParseBindings("Throttle", c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error, c.error);
        // One bad item rejects the whole list. In the first case Key:Right is valid, yet it is not
        // returned because Key:Rigth follows it.
        EXPECT_TRUE(r.bindings.empty()) << c.text;
        EXPECT_EQ(actions.SerializeBindings(throttle), "Key:Right") << c.text;
    }
}

// Parsing by name never defines an action, so a misspelt name is reported and stays unknown.
// Asking for its text gives an empty string, the same as for an unbound action, so only Find can
// tell the two apart.
TEST(BindingText, UnknownActionIsAnError) {
    InputActions actions;
    const BindingParseResult r = actions.ParseBindings("Trottle", "Key:Right");
    EXPECT_EQ(r.error, "unknown action \"Trottle\"");
    EXPECT_FALSE(actions.Find("Trottle").isValid());
    EXPECT_EQ(actions.SerializeBindings("Trottle"), "");
}

TEST(BindingText, BadDefaultRowsAreReportedAndTheRestLoad) {
    InputActions actions;
    const ActionBindingDefault table[] = {
        {"Jump", "Key:Space"},
        {"Duck", "Key:Dwn"},
        {"Brake", "Key:Left"},
    };
    // The bad row sits in the middle so that the row after it shows that loading went on.
    const auto errors = actions.LoadDefaults(table);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Duck: unknown key \"Dwn\" in \"Key:Dwn\"");
    EXPECT_EQ(actions.SerializeBindings("Jump"), "Key:Space");
    EXPECT_EQ(actions.SerializeBindings("Brake"), "Key:Left");
    EXPECT_TRUE(actions.Find("Duck").isValid()) << "the action exists, unbound";
}

TEST(BindingText, StoredBindingsOverrideDefaultsUntilReset) {
    InputActions actions;
    ASSERT_TRUE(actions.LoadDefaults({{"Jump", "Key:Up,Pad:A"}, {"Duck", "Key:Down"}}).empty());
    const ActionId jump = actions.Find("Jump");
    // An override leaves the default text untouched, which is what makes the reset possible.
    // ResetToDefaults works on one action, so Duck keeps Key:K until everything is reset.
    ASSERT_TRUE(actions.ParseBindings(jump, "Key:J").ok());
    ASSERT_TRUE(actions.ParseBindings("Duck", "Key:K").ok());
    EXPECT_EQ(actions.defaultBindings(jump), "Key:Up,Pad:A");
    actions.ResetToDefaults(jump);
    EXPECT_EQ(actions.SerializeBindings(jump), "Key:Up,Pad:A");
    EXPECT_EQ(actions.SerializeBindings("Duck"), "Key:K");
    actions.ResetAllToDefaults();
    EXPECT_EQ(actions.SerializeBindings("Duck"), "Key:Down");
}

TEST(BindingText, ReboundActionsFollowTheNewBindings) {
    Input input;
    InputActions& actions = input.actions();
    ASSERT_TRUE(actions.LoadDefaults({{"Throttle", "Key:Right"}}).empty());
    ASSERT_TRUE(actions.ParseBindings("Throttle", "Key:L,Virtual:autopilot.throttle").ok());
    input.BeginFrame();
    input.InjectKey(Key::Right, true);
    input.Resolve();
    // Right is held, but parsing replaced the default, so the key no longer drives the action.
    EXPECT_FALSE(input.GetAction("Throttle"));
    input.BeginFrame();
    actions.SetVirtual("autopilot.throttle", true);
    input.Resolve();
    EXPECT_TRUE(input.GetAction("Throttle"));
    // Clearing the bindings while the virtual source still holds the action makes the next Resolve
    // report a release, so game code is not left with an action stuck on.
    actions.ClearBindings(actions.Find("Throttle"));
    input.BeginFrame();
    input.Resolve();
    EXPECT_TRUE(input.GetActionUp("Throttle"));
}

}  // namespace
}  // namespace engine
