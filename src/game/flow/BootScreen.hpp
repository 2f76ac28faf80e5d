#pragma once

#include <string_view>

#include "engine/render/DrawList.hpp"

namespace engine {
class Renderer;
}

namespace game {

// The boot screen shown from the first frame while the game loads behind it: the word
// "LOADING" whose dots come and go, and a bar. Loading fills the first 45 % of the bar;
// once it is done the rest fills over what is left of `minimumSeconds` (at once when that
// is spent), the bar rests full for `finishSeconds`, and the screen is done.
//
// It draws itself with the renderer alone, needs no content, and is ticked in real time.
class BootScreen {
public:
    struct Timing {
        float minimumSeconds = 2.5f;
        float finishSeconds = 0.3f;
        float labelSeconds = 0.15f;  // per step of the dots
    };
    // For runs that start a level, play a replay or count frames from the command line:
    // no wait once loaded.
    static Timing Prompt() { return {0.0f, 0.0f, 0.15f}; }

    BootScreen() : BootScreen(Timing{}) {}
    explicit BootScreen(const Timing& timing) : timing_(timing) {}

    // `progress` is how much is loaded, 0 to 1; 1 once everything is.
    void Tick(float realSeconds, float progress);
    bool isDone() const { return phase_ == Phase::Done; }
    // The bar's fill, 0 to 1.
    float bar() const { return bar_; }
    std::string_view label() const;

    // A whole frame, from BeginFrame on; the caller presents it.
    void Draw(engine::Renderer& renderer);

private:
    enum class Phase { Loading, Filling, Finishing, Done };

    Timing timing_;
    Phase phase_ = Phase::Loading;
    float clock_ = 0.0f;     // seconds since the first tick
    float loadedAt_ = 0.0f;  // when loading was seen done
    float labelTimer_ = 0.0f;
    int labelStep_ = 0;
    float bar_ = 0.0f;
    engine::DrawList list_;
};

}  // namespace game
