#pragma once

#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Vector2.hpp"

namespace engine {

class RectTransform;

// The open and close animation of a panel: scale, fade and slide of its object (and so of
// everything below it), in real time so it plays while the game is paused. Opening runs
// from the hidden pose to the resting one; closing runs back and then calls back (the
// panel deactivates itself there). While closing, the object's focus scope takes no input.
//
//   tween->PlayOpen();
//   tween->PlayClose([this] { Deactive(); });
//
// Deactivating the object mid-way ends the tween at the resting pose without a callback.
class UITween : public Component {
public:
    struct Style {
        float duration = 0.22f;
        bool isScale = true;
        float hiddenScale = 0.85f;
        bool isFade = true;
        // Where the hidden pose sits relative to the resting one (slides in from there).
        Vector2 slide;
    };

    Style openStyle;
    Style closeStyle{0.16f, true, 0.9f, true, {}};

    void PlayOpen(std::function<void()> done = {});
    void PlayClose(std::function<void()> done = {});
    // Snaps to the resting pose, dropping any running tween and its callback.
    void Stop();
    bool isPlaying() const { return phase_ != Phase::Idle; }
    bool isClosing() const { return phase_ == Phase::Closing; }

    void Update() override;
    void OnDisable() override;

private:
    enum class Phase : uint8_t { Idle, Opening, Closing };
    void Apply(float shown, const Style& style);
    void SetInteractable(bool on);

    Phase phase_ = Phase::Idle;
    float elapsed_ = 0.0f;
    std::function<void()> done_;
};

}  // namespace engine
