#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.hpp"

namespace engine {

// The little markup labels understand:
//   <color=#RRGGBB> ... </color>   (or #RRGGBBAA; nests, </color> returns to the outer one)
//   <sprite=N>                      an inline icon (N = 0 is the coin)
//   &lt; &gt; &amp;                 a literal <, > and &
// Anything else, an unknown tag or a bad colour included, is shown as it is written.
// Text from players goes through Escape before it joins markup, so a name like
// "<color=#FF0000>Bob" is shown with its brackets and never colours anything.
class RichText {
public:
    struct Run {
        std::string text;  // empty for an icon
        Color color;       // valid when hasColor
        bool hasColor = false;
        int sprite = -1;  // >= 0: an inline icon instead of text
    };

    // Runs in order; neighbouring text of one colour is joined.
    static void Parse(std::string_view markup, std::vector<Run>& out);
    static std::vector<Run> Parse(std::string_view markup);
    // Markup that shows `plain` exactly.
    static std::string Escape(std::string_view plain);
    // The text a reader sees, icons dropped.
    static std::string VisibleText(std::string_view markup);
};

}  // namespace engine
