/*
 * Builds a game from a profile holding two stored bindings and checks that the readable one takes
 * over while the unreadable one is passed over.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "support/GameFixture.hpp"

using testing_support::GameFixture;

TEST(StoredBindings, APlayersOwnBindingsReplaceTheDefaultsByActionName) {
    GameFixture::Options o;
    o.prepareProfile = [](engine::SettingsStore& s) {
        s.SetString("Binding.Jump", "Key:J,Pad:Y");
        s.SetString("Binding.Duck", "Key:Nope");  // unreadable: Duck keeps its defaults
    };
    GameFixture fx(o);
    engine::InputActions& actions = fx.world().input().actions();
    EXPECT_EQ(actions.SerializeBindings("Jump"), "Key:J,Pad:Y");
    EXPECT_NE(actions.SerializeBindings("Duck").find("Key:Down"), std::string::npos);
    engine::Input& input = fx.world().input();
    // A key press shows that the binding drives the action, not just its serialised text.
    input.InjectKey(engine::Key::J, true);
    fx.Step(1);
    EXPECT_TRUE(input.GetAction("Jump"));
}
