/*
 * Blends colours and converts them from hue, saturation and value, from hex text, and to one
 * packed integer. Each function works on its arguments or its own colour alone and shares no
 * state.
 */
#include "engine/core/Color.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace engine {

// t is not clamped, so 1.5 goes past b.
Color Color::Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v) {
    // Wraps the hue into one turn: -0.25 becomes 0.75.
    h = h - std::floor(h);
    const float scaled = h * 6.0f;
    // The remainder matters when a tiny negative hue rounds up to exactly 1: scaled is then 6 and
    // must land in sector 0.
    const int sector = static_cast<int>(scaled) % 6;
    const float f = scaled - std::floor(scaled);
    // p is the lowest channel, q falls and t rises across a sector. Hue 0.5 with s = v = 1 gives
    // sector 3, f = 0, so {0, 1, 1}.
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool Color::FromHex(const char* text, Color& out) {
    if (text == nullptr || text[0] != '#') return false;
    const size_t len = std::strlen(text + 1);
    if (len != 6 && len != 8) return false;
    float comps[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < len / 2; ++i) {
        const int hi = HexDigit(text[1 + i * 2]);
        const int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        comps[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has parsed, so a failure leaves out untouched.
    out = {comps[0], comps[1], comps[2], comps[3]};
    return true;
}

uint32_t Color::ToRGBA8() const {
    // Rounds to nearest, so 0.5 becomes 128; red takes the top byte, making opaque red 0xFF0000FF.
    auto c = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (c(r) << 24) | (c(g) << 16) | (c(b) << 8) | c(a);
}

}  // namespace engine
