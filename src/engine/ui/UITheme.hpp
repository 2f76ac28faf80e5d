#pragma once

#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"

namespace engine {

// The default looks of the widgets UIFactory builds and of the focus ring: rounded dark
// panels, bold white text ringed in ink, an orange accent. A game changes any of it
// before building its screens.
struct UITheme {
    Color ink{0.09f, 0.11f, 0.16f, 1.0f};
    Color panel{0.07f, 0.09f, 0.14f, 0.82f};
    Color panelOpaque{0.07f, 0.09f, 0.14f, 1.0f};
    Color accent{0.95f, 0.55f, 0.16f, 1.0f};
    Color primary{0.2f, 0.55f, 0.95f, 1.0f};
    Color good{0.3f, 0.8f, 0.35f, 1.0f};
    Color bad{0.9f, 0.2f, 0.2f, 1.0f};
    Color gold{0.98f, 0.8f, 0.2f, 1.0f};
    Color muted{0.3f, 0.3f, 0.35f, 1.0f};
    Color text = Color::White();
    Color textDim{1.0f, 1.0f, 1.0f, 0.7f};
    Color placeholder{1.0f, 1.0f, 1.0f, 0.4f};
    Color track{0.05f, 0.1f, 0.2f, 1.0f};

    float panelRadius = 30.0f;
    float buttonRadius = 26.0f;
    float buttonOutline = 4.0f;
    Vector2 shadowOffset{0.0f, 8.0f};
    Color shadow{0.0f, 0.0f, 0.0f, 0.35f};

    float titleSize = 70.0f;
    float buttonTextSize = 46.0f;
    float textSize = 34.0f;
    float smallTextSize = 26.0f;
    bool isTextBold = true;
    // Text outline as a fraction of its size.
    float textOutline = 0.06f;

    // Focus: the focused widget's outline turns this colour and width; widgets without an
    // outlined image get a ring this far outside them.
    Color focus = Color::White();
    float focusWidth = 6.0f;
    float focusPadding = 6.0f;
    // Pressed widgets shrink a little and darken.
    float pressedScale = 0.96f;
    Color pressedTint{0.82f, 0.82f, 0.82f, 1.0f};
    Color disabledTint{0.55f, 0.55f, 0.6f, 0.75f};
};

}  // namespace engine
