/*
 * Formats strings, name lists and colours as the text that field tables show for defaults and
 * choices. Choices relies on Quote for each name.
 */
#include "engine/content/FieldTable.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::field_text {

std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // The cast keeps UTF-8 bytes from 0x80 up out of this branch; as signed chars they
            // would be negative and get escaped.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string Choices(JsonReader::Names names) {
    std::string text;
    for (const std::string_view name : names) {
        if (!text.empty()) text += ", ";
        text += Quote(name);
    }
    return text;
}

std::string Colour(const Color& color) {
    const auto byte = [](float channel) {
        // Clamping keeps each channel within two hex digits: 0.5 gives 127.5, rounded to 128,
        // printed as 80.
        return static_cast<unsigned>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    };
    char text[16];
    if (color.a >= 1.0f) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b),
                      byte(color.a));
    }
    return text;
}

}  // namespace engine::field_text
