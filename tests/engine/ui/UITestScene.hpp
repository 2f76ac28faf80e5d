/*
 * Sets up a scene, input, renderer and UI for each test and gives the test short calls to act on
 * them. A position given in canvas units goes through ToWindow into the input, a frame runs the
 * scene and draws it, and the recorded texts show the result. The injecting helpers share that one
 * input and renderer. Press, MoveTo, Lift and HoverMouse run no frame themselves, so a test
 * follows them with Frame; Tap and PressKey run their own.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIFactory.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine::testing {

// A headless scene with the UI as a game sets it up: input with the menu actions, the
// render system drawing into a recording null renderer, and the UI system. Input is
// injected in window points and read back through the same mapping players go through.
class UITestScene : public ::testing::Test {
protected:
    // InitScene runs while factory is being initialised. That works because factory is declared
    // last: the scene, the pointers, the renderer and factoryStorage are already constructed by
    // then. Moving factory above them would let InitScene write to members that do not exist yet.
    UITestScene() : factory(InitScene()) {}

    UIFactory& InitScene() {
        input = scene.AddSystem<Input>();
        input->actions().LoadDefaults({
            {"MenuUp", "Key:Up,Key:W,Pad:DpadUp,Pad:LeftY<-0.5"},
            {"MenuDown", "Key:Down,Key:S,Pad:DpadDown,Pad:LeftY>0.5"},
            {"MenuLeft", "Key:Left,Key:A,Pad:DpadLeft,Pad:LeftX<-0.5"},
            {"MenuRight", "Key:Right,Key:D,Pad:DpadRight,Pad:LeftX>0.5"},
            {"MenuConfirm", "Key:Enter,Key:Space,Pad:A"},
            {"Throttle", "Key:Right,Virtual:touch.throttle"},
        });
        render = scene.AddSystem<RenderSystem>(scene);
        ui = scene.AddSystem<UISystem>(scene);
        ui->SetRenderer(&null);
        // DrawnTexts and IsDrawn read what the renderer recorded, so recording is on before the
        // first frame.
        null.isRecording = true;
        input->SetWindowSize(1920, 1080);
        factoryStorage = std::make_unique<UIFactory>(scene);
        return *factoryStorage;
    }

    // One frame of play and its drawing.
    void Frame(float dt = 1.0f / 60.0f) {
        scene.Frame(dt);
        render->Render(null);
        null.Present();
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    // The window has `points` and the renderer `pixels` (high-DPI screens have more).
    void SetWindow(SizeI points, SizeI pixels) {
        // With points {960, 540} and pixels {1920, 1080} each point covers two pixels in each
        // direction.
        input->SetWindowSize(points.width, points.height);
        null.SetOutputSize(pixels);
    }

    Vector2 ToWindow(Vector2 canvas) const { return ui->CanvasToWindow(canvas); }
    void Press(int finger, Vector2 canvas) {
        const Vector2 w = ToWindow(canvas);
        input->InjectPointer(finger, w.x, w.y, PointerPhase::Down);
    }
    void MoveTo(int finger, Vector2 canvas) {
        const Vector2 w = ToWindow(canvas);
        input->InjectPointer(finger, w.x, w.y, PointerPhase::Move);
    }
    void Lift(int finger, Vector2 canvas) {
        const Vector2 w = ToWindow(canvas);
        input->InjectPointer(finger, w.x, w.y, PointerPhase::Up);
    }
    // Press, a frame, release, a frame.
    void Tap(Vector2 canvas, int finger = 1) {
        // Down and up fall in different frames, so the UI gets a frame with the finger held.
        Press(finger, canvas);
        Frame();
        Lift(finger, canvas);
        Frame();
    }
    void PressKey(engine::Key key) {
        input->InjectKey(key, true);
        Frame();
        input->InjectKey(key, false);
        Frame();
    }
    void HoverMouse(Vector2 canvas) {
        const Vector2 w = ToWindow(canvas);
        input->InjectMouseMove(w.x, w.y);
    }

    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        return factory.MakeCanvas(name, sortOrder);
    }
    Button* MakeButton(GameObject* parent, const std::string& name, Vector2 topLeft, Vector2 size,
                       int* clicks) {
        // The name doubles as the caption, so IsDrawn(name) can look for the button. The callback
        // keeps the pointer, so the counter must outlive the button; null means clicks are not
        // counted.
        Button* b = factory.MakeButton(parent, name, name, [clicks] {
            if (clicks != nullptr) ++*clicks;
        });
        b->rectTransform()->Place(topLeft, size);
        return b;
    }

    std::vector<std::string> DrawnTexts() const {
        std::vector<std::string> out;
        for (const auto& t : null.recordedTexts()) out.push_back(t.text);
        return out;
    }
    // Matches a whole text, not a part of one.
    bool IsDrawn(const std::string& text) const {
        for (const auto& t : null.recordedTexts()) {
            if (t.text == text) return true;
        }
        return false;
    }

    Scene scene;
    Input* input = nullptr;
    RenderSystem* render = nullptr;
    UISystem* ui = nullptr;
    NullRenderer null;
    std::unique_ptr<UIFactory> factoryStorage;
    UIFactory& factory;
};

}  // namespace engine::testing
