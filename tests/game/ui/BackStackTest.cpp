/*
 * Drives the back-key stack in a bare scene and checks which entries the key reaches, in what
 * order, and how many stay stacked. Each table row gets a fresh Stack: its lambda registers
 * entries, lets frames pass and injects presses, while the entries append their names to one
 * shared log. The loop at the end compares that log and the stack's size with the row, so a lambda
 * asserts nothing itself and no row depends on another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "game/ui/BackButtonController.hpp"
#include "game/ui/IBack.hpp"

namespace {

using game::BackButtonController;

// Something on the stack that notes when the back key reaches it.
struct Entry : game::IBack {
    std::string name;
    // Has to be set before a press can arrive, because OnBack dereferences it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnBack() override { log->push_back(name); }
};

// The stack alone in a scene, fed Escape presses at 60 frames a second.
struct Stack {
    engine::Scene scene{1};
    engine::Input* input = nullptr;
    BackButtonController* back = nullptr;
    std::vector<std::string> log;
    Entry a, b, root;

    Stack() {
        input = scene.AddSystem<engine::Input>();
        // Key and pad button feed the same action, which the pad row at the end of the table
        // relies on.
        input->actions().LoadDefaults({{"Back", "Key:Escape,Pad:Back"}});
        back = scene.CreateObject("Back")->AddComponent<BackButtonController>();
        // The pairs hold pointers, so the loop changes the members and not copies. The entry named
        // "root" is only under the stack in rows that call SetRoot.
        for (auto [e, n] : {std::pair{&a, "A"}, std::pair{&b, "B"}, std::pair{&root, "root"}}) {
            e->name = n;
            // Points into this very object, so a Stack must stay where it was built; the rows take
            // it by reference.
            e->log = &log;
        }
        scene.Step(1);
    }
    // Adding 0.5 rounds to the nearest frame where the cast alone would cut off: 1.05 s gives 63
    // frames, 0.2 s gives 12.
    void Wait(double seconds) { scene.Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // One frame down and one frame up, so that the next call is a new press and not a held key.
    // The release frame adds to the gap between two presses.
    void Press() {
        input->InjectKey(engine::Key::Escape, true);
        scene.Step(1);
        input->InjectKey(engine::Key::Escape, false);
        scene.Step(1);
    }
};

TEST(BackStack, EdgeCases) {
    struct Case {
        const char* what;
        std::function<void(Stack&)> run;
        std::vector<std::string> reached;  // in order
        size_t left;                       // entries still stacked
    };
    const Case cases[] = {
        {"a panel just opened keeps the back key inert for a second",
         [](Stack& s) {
             s.back->Register(&s.a, false);
             // Half of the delay: the press must be lost, not kept for later, so A is still
             // stacked.
             s.Wait(0.5);
             s.Press();
         },
         {},
         1},
        {"after the second the back key closes it",
         [](Stack& s) {
             s.back->Register(&s.a, false);
             s.Wait(1.05);
             s.Press();
         },
         {"A"},
         0},
        {"set back manually: inert until SetBack, however long",
         [](Stack& s) {
             s.back->Register(&s.a, true);
             s.Wait(3.0);
             s.Press();
         },
         {},
         1},
        {"set back manually, then SetBack",
         [](Stack& s) {
             s.back->Register(&s.a, true);
             s.Wait(3.0);
             // No frame passes between this and the press, so SetBack has to work at once.
             s.back->SetBack();
             s.Press();
         },
         {"A"},
         0},
        {"a manual panel over a fresh one is not let go by the first one's delay",
         [](Stack& s) {
             s.back->Register(&s.a, false);
             s.Wait(0.5);
             s.back->Register(&s.b, true);
             // 1.5 s after A was registered, its own one-second delay has run out, yet B on top
             // still waits for SetBack.
             s.Wait(1.0);
             s.Press();
         },
         {},
         2},
        {"a manual panel closed by its own button leaves the back key awake",
         [](Stack& s) {
             s.back->SetRoot(&s.root);
             s.back->Register(&s.a, true);
             s.Wait(1.5);
             // A is the top entry, so this takes it off; the press then falls through to the root
             // although SetBack was never called.
             s.back->UnRegister(&s.a);
             s.Press();
         },
         {"root"},
         0},
        {"a new screen under an empty stack wakes a back key the last one switched off",
         [](Stack& s) {
             s.back->canBack = false;
             s.back->SetRoot(&s.root);
             s.Press();
         },
         {"root"},
         0},
        {"two presses under half a second apart close one panel",
         [](Stack& s) {
             s.back->Register(&s.a, false);
             s.back->Register(&s.b, false);
             s.Wait(1.05);
             s.Press();
             // With the press's own two frames the key goes down again 14 frames after the first
             // time, about 0.23 s, so A must not hear it.
             s.Wait(0.2);
             s.Press();
         },
         {"B"},
         1},
        {"presses half a second apart close one each",
         [](Stack& s) {
             s.back->Register(&s.a, false);
             s.back->Register(&s.b, false);
             s.Wait(1.05);
             s.Press();
             // 32 frames between the two key-downs, just over half a second.
             s.Wait(0.5);
             s.Press();
         },
         {"B", "A"},
         0},
        {"hiding a panel under the top leaves it stacked; a later press reaches it",
         [](Stack& s) {
             s.back->Register(&s.a, false);
             s.back->Register(&s.b, false);
             // B lies on top of A, so this must not take A out; if it did, the second press would
             // reach nobody and the log would end at "B".
             s.back->UnRegister(&s.a);
             s.Wait(1.05);
             s.Press();
             s.Wait(0.6);
             s.Press();
         },
         {"B", "A"},
         0},
        {"a panel registered twice is held once",
         [](Stack& s) {
             s.back->Register(&s.a, false);
             s.back->Register(&s.a, false);
         },
         {},
         1},
        {"Back with an empty stack does nothing",
         [](Stack& s) {
             // Once by direct call and once through the key: with no root set, neither has
             // anything to call.
             s.back->Back();
             s.Press();
         },
         {},
         0},
        {"with nothing stacked a press goes to the screen under the stack, which stays",
         [](Stack& s) {
             s.back->SetRoot(&s.root);
             s.Press();
             s.Wait(0.6);
             s.Press();
         },
         {"root", "root"},
         0},
        {"the screen under the stack waits while a panel is up",
         [](Stack& s) {
             s.back->SetRoot(&s.root);
             s.back->Register(&s.a, false);
             s.Wait(1.05);
             s.Press();
         },
         {"A"},
         0},
        {"the waits run in real time: a paused game's back key still wakes up",
         [](Stack& s) {
             // Stopped before the panels register, so both the opening delay and the gap between
             // presses are measured with game time standing still.
             s.scene.time.timeScale = 0.0f;
             s.back->Register(&s.a, false);
             s.back->Register(&s.b, false);
             s.Wait(1.05);
             s.Press();
             s.Wait(0.6);
             s.Press();
         },
         {"B", "A"},
         0},
        {"the pad's Back is the same key",
         [](Stack& s) {
             s.input->InjectGamepadConnected(1, "pad");
             s.back->Register(&s.a, false);
             s.Wait(1.05);
             s.input->InjectGamepadButton(1, engine::GamepadButton::Back, true);
             s.scene.Step(1);
             s.input->InjectGamepadButton(1, engine::GamepadButton::Back, false);
             s.scene.Step(1);
         },
         {"A"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stack s;
        c.run(s);
        EXPECT_EQ(s.log, c.reached);
        // The root is not counted here: rows that reach it still expect 0.
        EXPECT_EQ(s.back->stack().size(), c.left);
    }
}

}  // namespace
