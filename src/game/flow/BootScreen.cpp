/*
 * Times and draws the loading screen. Tick moves the clock, the label's dots and the bar, and
 * steps the phase forward from Loading through Filling and Finishing to Done, never back. Draw
 * reads that state and records a whole frame into list_ before submitting it. The word comes from
 * a small table of letter strokes, and DrawWord and WordWidth must space those letters by the same
 * rules for it to sit in the middle.
 */
#include "game/flow/BootScreen.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/Color.hpp"
#include "engine/render/CanvasPainter.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/StrokeStyle.hpp"

namespace game {

namespace {

using engine::Color;

constexpr Color kBackground{0.07f, 0.09f, 0.14f, 1.0f};
constexpr Color kInk{0.10f, 0.11f, 0.14f, 1.0f};
constexpr Color kTyre{0.16f, 0.17f, 0.20f, 1.0f};
constexpr Color kTrack{0.16f, 0.19f, 0.26f, 1.0f};
constexpr Color kAccent{0.98f, 0.55f, 0.12f, 1.0f};
// The dots grow to three and shrink again, so the six steps loop without a jump; at 0.15 seconds a
// step, a round takes 0.9 seconds.
constexpr std::array<std::string_view, 6> kLabels = {"LOADING",    "LOADING.",  "LOADING..",
                                                     "LOADING...", "LOADING..", "LOADING."};
// Loading itself brings the bar this far; the rest is the wait.
constexpr float kLoadedBar = 0.45f;

// The word is drawn in strokes of our own rather than with the font, which fontconfig is
// still looking up while the first frames show. Glyphs sit in a box one unit tall (y down),
// as wide as `advance` says.
constexpr float kLetterWidth = 0.62f;

// Only the first pointCounts[i] points of stroke i are real; the rest of the nine are zero filler.
// A new letter must fit in two strokes of nine points.
struct Glyph {
    float advance;
    int strokeCount;
    std::array<std::array<engine::Vector2, 9>, 2> strokes;
    std::array<int, 2> pointCounts;
};

// A quarter-step ellipse point: degrees counter-clockwise from the right, in the glyph box.
constexpr engine::Vector2 Round(float degrees) {
    // cos and sin of the multiples of 45 degrees used below, without <cmath> at compile time.
    constexpr float k = 0.70710678f;
    // Meant for multiples of 45 from 0 up. Round(90) is step 2, with cosine 0 and sine 1, which
    // gives (0.31, 0): the top middle of the box, as y grows downward.
    const int step = static_cast<int>(degrees / 45.0f) % 8;
    constexpr float kCos[8] = {1, k, 0, -k, -1, -k, 0, k};
    constexpr float kSin[8] = {0, k, 1, k, 0, -k, -1, -k};
    return {kLetterWidth * 0.5f * (1.0f + kCos[step]), 0.5f * (1.0f - kSin[step])};
}

// Covers just the letters of "LOADING" and gives nullptr for others. The glyphs are static, so the
// pointer stays good after the call.
const Glyph* GlyphOf(char c) {
    static const Glyph kL{kLetterWidth, 1, {{{{{0, 0}, {0, 1}, {kLetterWidth * 0.85f, 1}}}}}, {3, 0}};
    static const Glyph kO{kLetterWidth,
                          1,
                          {{{{Round(0), Round(45), Round(90), Round(135), Round(180), Round(225), Round(270),
                              Round(315), Round(0)}}}},
                          {9, 0}};
    static const Glyph kA{kLetterWidth,
                          2,
                          {{{{{0, 1}, {kLetterWidth * 0.5f, 0}, {kLetterWidth, 1}}},
                            {{{kLetterWidth * 0.2f, 0.64f}, {kLetterWidth * 0.8f, 0.64f}}}}},
                          {3, 2}};
    static const Glyph kD{kLetterWidth,
                          1,
                          {{{{{0, 0},
                              {kLetterWidth * 0.45f, 0},
                              {kLetterWidth * 0.85f, 0.15f},
                              {kLetterWidth, 0.5f},
                              {kLetterWidth * 0.85f, 0.85f},
                              {kLetterWidth * 0.45f, 1},
                              {0, 1},
                              {0, 0}}}}},
                          {8, 0}};
    static const Glyph kI{0.0f, 1, {{{{{0, 0}, {0, 1}}}}}, {2, 0}};
    static const Glyph kN{
        kLetterWidth, 1, {{{{{0, 1}, {0, 0}, {kLetterWidth, 1}, {kLetterWidth, 0}}}}}, {4, 0}};
    // The arc runs from the upper right over the top, left and bottom to the right middle, then a
    // bar goes in to the centre.
    static const Glyph kG{kLetterWidth,
                          1,
                          {{{{Round(45),
                              Round(90),
                              Round(135),
                              Round(180),
                              Round(225),
                              Round(270),
                              Round(315),
                              Round(0),
                              {kLetterWidth * 0.5f, 0.5f}}}}},
                          {9, 0}};
    switch (c) {
    case 'L':
        return &kL;
    case 'O':
        return &kO;
    case 'A':
        return &kA;
    case 'D':
        return &kD;
    case 'I':
        return &kI;
    case 'N':
        return &kN;
    case 'G':
        return &kG;
    default:
        return nullptr;
    }
}

// `origin` is the top left of the word, `height` its capital height in canvas units.
void DrawWord(engine::CanvasPainter& paint, std::string_view word, engine::Vector2 origin, float height,
              Color color) {
    // Stroke width and gap scale with the height: 56 gives 10.64 and 19.04. WordWidth repeats both
    // factors, so change them together.
    const float width = height * 0.19f;
    const float gap = height * 0.34f;
    float x = origin.x;
    for (const char c : word) {
        if (c == '.') {
            paint.FillCircle({x + width * 0.5f, origin.y + height - width * 0.5f}, width * 0.62f, color);
            x += width + gap * 0.8f;
            continue;
        }
        const Glyph* glyph = GlyphOf(c);
        // An unknown character draws nothing and takes no room, as in WordWidth.
        if (glyph == nullptr) continue;
        for (int i = 0; i < glyph->strokeCount; ++i) {
            std::array<engine::Vector2, 9> points{};
            const int count = glyph->pointCounts[static_cast<size_t>(i)];
            for (int k = 0; k < count; ++k) {
                const engine::Vector2 p = glyph->strokes[static_cast<size_t>(i)][static_cast<size_t>(k)];
                points[static_cast<size_t>(k)] = {x + p.x * height, origin.y + p.y * height};
            }
            // Passing the whole array would run the line on to the unused points at (0, 0).
            paint.Polyline(std::span<const engine::Vector2>(points.data(), static_cast<size_t>(count)),
                           engine::StrokeStyle(width, color));
        }
        x += glyph->advance * height + gap;
    }
}

// How wide DrawWord draws `word`.
float WordWidth(std::string_view word, float height) {
    const float width = height * 0.19f;
    const float gap = height * 0.34f;
    float x = 0.0f;
    for (const char c : word) {
        if (c == '.') {
            x += width + gap * 0.8f;
        } else if (const Glyph* glyph = GlyphOf(c)) {
            x += glyph->advance * height + gap;
        }
    }
    return x - gap;
}

}  // namespace

void BootScreen::Tick(float realSeconds, float progress) {
    // A negative step counts as zero, so the clock never runs backwards.
    const float dt = std::max(realSeconds, 0.0f);
    clock_ += dt;
    labelTimer_ += dt;
    // A loop, because a slow frame may span several steps: 0.5 seconds at 0.15 a step moves the
    // label by three and keeps 0.05 for later. Without the check for a positive step time, a zero
    // would loop forever.
    while (timing_.labelSeconds > 0.0f && labelTimer_ >= timing_.labelSeconds) {
        labelTimer_ -= timing_.labelSeconds;
        labelStep_ = (labelStep_ + 1) % static_cast<int>(kLabels.size());
    }
    if (phase_ == Phase::Loading) {
        if (progress < 1.0f) {
            bar_ = std::clamp(progress, 0.0f, 1.0f) * kLoadedBar;
            return;
        }
        // There is no return here: with zero waits, as in Prompt, this same tick runs on through
        // Filling and Finishing to Done.
        loadedAt_ = clock_;
        phase_ = Phase::Filling;
    }
    // If loading outlasted the minimum, fullAt equals loadedAt_ and the filling branch is passed
    // over, which also keeps its division from being by zero. Loaded at 0.5 with a minimum of 2.5,
    // the bar at 1.5 seconds is 0.45 + 0.55 * 1.0 / 2.0 = 0.725.
    const float fullAt = std::max(loadedAt_, timing_.minimumSeconds);
    if (phase_ == Phase::Filling) {
        if (clock_ < fullAt) {
            bar_ = kLoadedBar + (1.0f - kLoadedBar) * (clock_ - loadedAt_) / (fullAt - loadedAt_);
            return;
        }
        bar_ = 1.0f;
        phase_ = Phase::Finishing;
    }
    if (phase_ == Phase::Finishing && clock_ >= fullAt + timing_.finishSeconds) phase_ = Phase::Done;
}

std::string_view BootScreen::label() const { return kLabels[static_cast<size_t>(labelStep_)]; }

void BootScreen::Draw(engine::Renderer& renderer) {
    list_.Clear();
    list_.SetSpace(engine::RenderSpace::Canvas);
    engine::CanvasPainter paint(list_, &renderer);
    constexpr float kMidX = engine::CanvasPainter::kWidth * 0.5f;

    // The game's wheel, turning while it loads: there is something to see even before
    // the font answers.
    const engine::Vector2 hub{kMidX, 400.0f};
    paint.Circle(hub, 110.0f, engine::ShapeStyle::Outlined(kTyre, kInk, 12.0f));
    paint.Circle(hub, 70.0f, engine::ShapeStyle::Outlined(kAccent, kInk, 9.0f));
    // Two radians a second; the minus turns the wheel counter-clockwise, as y grows downward.
    const float turn = -clock_ * 2.0f;
    for (int spoke = 0; spoke < 3; ++spoke) {
        const float a = turn + static_cast<float>(spoke) * 2.0943951f;
        const engine::Vector2 d{std::cos(a) * 64.0f, std::sin(a) * 64.0f};
        // Each line crosses the hub to both sides, so three lines a third of a turn apart look
        // like six spokes.
        paint.Line(hub - d, hub + d, 12.0f, kInk);
    }
    paint.Circle(hub, 20.0f, engine::ShapeStyle::Outlined(kAccent, kInk, 8.0f));

    // Placed by where "LOADING" starts, so the dots grow to the right and the word stays put.
    constexpr float kLetterHeight = 56.0f;
    const float wordWidth = WordWidth(kLabels[0], kLetterHeight);
    DrawWord(paint, label(), {kMidX - wordWidth * 0.5f, 600.0f}, kLetterHeight, Color::White());

    const engine::RectF track{kMidX - 400.0f, 720.0f, 800.0f, 28.0f};
    paint.FillRoundedRect(track, 14.0f, kTrack);
    if (bar_ > 0.0f) {
        // 28 is the track's height and twice the corner radius, the least width that still shows a
        // full round end. A bar of 0.01 would be 8 wide and is drawn as 28.
        const float width = std::max(track.w * bar_, 28.0f);
        paint.FillRoundedRect({track.x, track.y, width, track.h}, 14.0f, kAccent);
    }
    list_.Finish();
    renderer.BeginFrame(kBackground);
    list_.Submit(renderer, nullptr);
}

}  // namespace game
