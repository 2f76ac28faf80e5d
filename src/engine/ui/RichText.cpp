/*
 * Splits label markup into runs of text and icons in a single pass. Parse leaves ordinary
 * characters pending and appends them when it meets a tag or an escape it knows, while a stack of
 * colours gives the colour of whatever is appended next. ReadTag decides what counts as a tag;
 * what it refuses stays in the text. Escape produces markup that Parse turns back into the same
 * characters.
 */
#include "engine/ui/RichText.hpp"

#include <cctype>
#include <string>

namespace engine {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case. The cast matters because
// tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The tag at the start of `text` ("<...>"), or empty when it is none of ours.
struct Tag {
    // None means the '<' is ordinary text; `length`, brackets included, is set for the other
    // kinds.
    enum class Kind { None, Color, EndColor, Sprite } kind = Kind::None;
    size_t length = 0;
    Color color;
    int sprite = -1;
};

Tag ReadTag(std::string_view text) {
    Tag tag;
    const size_t close = text.find('>');
    if (close == std::string_view::npos) return tag;
    // The caller passes text that starts with '<', so `close` is at least 1: "<sprite=12>" has it
    // at 10 and a body of 9 characters.
    const std::string_view body = text.substr(1, close - 1);
    if (StartsWithNoCase(body, "color=")) {
        std::string value(body.substr(6));
        // Quotes around the value are optional; the size test keeps a lone quote from counting as
        // a pair.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if ((value.size() == 7 || value.size() == 9) && Color::FromHex(value.c_str(), tag.color)) {
            tag.kind = Tag::Kind::Color;
            tag.length = close + 1;
        }
        return tag;
    }
    // The exact size keeps a longer word such as "</colors>" from closing a span.
    if (body.size() == 6 && StartsWithNoCase(body, "/color")) {
        tag.kind = Tag::Kind::EndColor;
        tag.length = close + 1;
        return tag;
    }
    if (StartsWithNoCase(body, "sprite=")) {
        const std::string_view digits = body.substr(7);
        // Four digits at most keep the number to 9999, so the sum below cannot overflow.
        if (digits.empty() || digits.size() > 4) return tag;
        int n = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return tag;
            n = n * 10 + (c - '0');
        }
        tag.kind = Tag::Kind::Sprite;
        tag.sprite = n;
        tag.length = close + 1;
    }
    return tag;
}

}  // namespace

void RichText::Parse(std::string_view markup, std::vector<Run>& out) {
    out.clear();
    std::vector<Color> colors;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        const bool hasColor = !colors.empty();
        const Color color = hasColor ? colors.back() : Color::White();
        if (!out.empty()) {
            Run& last = out.back();
            // Text joins the last run only when that is text of the same colour; an icon always
            // separates its neighbours.
            if (last.sprite < 0 && last.hasColor == hasColor && (!hasColor || last.color == color)) {
                last.text.append(piece);
                return;
            }
        }
        Run run;
        run.text.assign(piece);
        run.hasColor = hasColor;
        run.color = color;
        out.push_back(std::move(run));
    };
    size_t i = 0;
    size_t plain = 0;  // start of the text not yet appended
    while (i < markup.size()) {
        const char c = markup[i];
        if (c == '&') {
            const std::string_view rest = markup.substr(i);
            const char* literal = nullptr;
            size_t length = 0;
            if (rest.starts_with("&lt;")) {
                literal = "<";
                length = 4;
            } else if (rest.starts_with("&gt;")) {
                literal = ">";
                length = 4;
            } else if (rest.starts_with("&amp;")) {
                literal = "&";
                length = 5;
            }
            if (literal != nullptr) {
                append(markup.substr(plain, i - plain));
                // The literal goes straight to the output and is not scanned again, so
                // "&lt;sprite=0>" shows as text and makes no icon.
                append(literal);
                i += length;
                plain = i;
                continue;
            }
        } else if (c == '<') {
            const Tag tag = ReadTag(markup.substr(i));
            if (tag.kind != Tag::Kind::None) {
                // Pending text must go out before the stack changes, or it would take the new
                // colour: "a<color=#FF0000>b</color>c" gives plain a, red b, plain c.
                append(markup.substr(plain, i - plain));
                switch (tag.kind) {
                case Tag::Kind::Color:
                    colors.push_back(tag.color);
                    break;
                case Tag::Kind::EndColor:
                    // A stray closing tag is swallowed without effect.
                    if (!colors.empty()) colors.pop_back();
                    break;
                case Tag::Kind::Sprite: {
                    Run icon;
                    icon.sprite = tag.sprite;
                    icon.hasColor = !colors.empty();
                    if (icon.hasColor) icon.color = colors.back();
                    out.push_back(std::move(icon));
                    break;
                }
                case Tag::Kind::None:
                    break;
                }
                i += tag.length;
                plain = i;
                continue;
            }
        }
        // Moves on by one character even after a refused '<', so in "<b<sprite=0>" the icon is
        // still found and "<b" is shown.
        ++i;
    }
    // A colour left open simply lasts to the end.
    append(markup.substr(plain));
}

std::vector<RichText::Run> RichText::Parse(std::string_view markup) {
    std::vector<Run> runs;
    Parse(markup, runs);
    return runs;
}

std::string RichText::Escape(std::string_view plain) {
    std::string out;
    out.reserve(plain.size());
    // Each source character is replaced once, so the '&' of an added "&lt;" is not escaped again.
    for (const char c : plain) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string RichText::VisibleText(std::string_view markup) {
    std::string out;
    for (const Run& run : Parse(markup)) out += run.text;
    return out;
}

}  // namespace engine
