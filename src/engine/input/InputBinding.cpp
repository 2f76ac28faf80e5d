/*
 * Converts a single binding between its text form and a typed value. Parse trims the item, splits
 * it at the first colon and chooses the key, pad or virtual branch by the kind name; pad items go
 * on to ParsePad, which tells buttons from axes and reads the threshold. A failure returns nullopt
 * and fills the error text, while success leaves that text untouched. Writing and comparing use
 * only the fields that belong to the binding's kind.
 */
#include "engine/input/InputBinding.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/input/NameMatch.hpp"

namespace engine {
namespace {

std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

// Returns a view into the caller's storage, so the result must not outlive that text. Blank text
// comes back empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string FormatThreshold(float value) {
    char buffer[32];
    // Without a precision argument, to_chars writes the shortest text that reads back to the same
    // float, in any locale: 0.1f becomes "0.1". It adds no terminator, hence the string built from
    // the range.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

std::optional<InputBinding> ParsePad(std::string_view item, std::string_view rest, std::string& error) {
    // For "RightTrigger>0.5" this is 12, which splits the text into "RightTrigger" and "0.5".
    // Without a comparison sign it is npos, and the substr below takes the whole text as the name.
    const size_t cmp = rest.find_first_of("<>");
    const std::string_view name = Trim(rest.substr(0, cmp));
    if (name.empty()) {
        error = "missing gamepad button or axis name in " + Quoted(item);
        return std::nullopt;
    }
    if (const auto button = GamepadButtonFromName(name)) {
        // A threshold on a button is an error rather than being dropped, so the player's text is
        // not silently changed.
        if (cmp != std::string_view::npos) {
            error = "gamepad button " + Quoted(GamepadButtonName(*button)) + " takes no threshold in " +
                    Quoted(item);
            return std::nullopt;
        }
        return InputBinding::OfButton(*button);
    }
    const auto axis = GamepadAxisFromName(name);
    if (!axis) {
        error = "unknown gamepad button or axis " + Quoted(name) + " in " + Quoted(item);
        return std::nullopt;
    }
    if (cmp == std::string_view::npos) {
        const std::string axisName(GamepadAxisName(*axis));
        error = "gamepad axis " + Quoted(axisName) + " needs a direction and threshold, e.g. " +
                Quoted("Pad:" + axisName + (IsTrigger(*axis) ? ">0.5" : "<-0.5")) + ", in " + Quoted(item);
        return std::nullopt;
    }
    const std::string_view number = Trim(rest.substr(cmp + 1));
    float threshold = 0.0f;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), threshold);
    // Comparing `end` refuses trailing text: "0.5x" parses as 0.5 but stops one character early.
    // from_chars also accepts "nan" and "inf"; the finite check is needed because NaN would pass
    // both range comparisons.
    if (number.empty() || ec != std::errc{} || end != number.data() + number.size() ||
        !std::isfinite(threshold) || threshold < -1.0f || threshold > 1.0f) {
        error =
            "bad threshold " + Quoted(number) + " in " + Quoted(item) + " (expected a number from -1 to 1)";
        return std::nullopt;
    }
    // An axis without a sign has already returned, so cmp is a real position and holds either '<'
    // or '>'.
    return InputBinding::OfAxis(*axis, rest[cmp] == '>', threshold);
}

}  // namespace

// The factories set the kind and its own fields and leave the rest at their defaults, which
// operator== does not look at.
InputBinding InputBinding::OfKey(Key key) {
    InputBinding b;
    b.kind = Kind::Key;
    b.key = key;
    return b;
}

InputBinding InputBinding::OfButton(GamepadButton button) {
    InputBinding b;
    b.kind = Kind::GamepadButton;
    b.button = button;
    return b;
}

InputBinding InputBinding::OfAxis(GamepadAxis axis, bool isAbove, float threshold) {
    InputBinding b;
    b.kind = Kind::GamepadAxis;
    b.axis = axis;
    b.isAbove = isAbove;
    b.threshold = threshold;
    return b;
}

InputBinding InputBinding::OfVirtual(std::string source) {
    InputBinding b;
    b.kind = Kind::Virtual;
    b.source = std::move(source);
    return b;
}

std::string InputBinding::ToString() const {
    switch (kind) {
    case Kind::Key:
        return "Key:" + std::string(KeyName(key));
    case Kind::GamepadButton:
        return "Pad:" + std::string(GamepadButtonName(button));
    case Kind::GamepadAxis:
        return "Pad:" + std::string(GamepadAxisName(axis)) + (isAbove ? ">" : "<") +
               FormatThreshold(threshold);
    case Kind::Virtual:
        return "Virtual:" + source;
    }
    // Reached only if kind holds a value outside the enum.
    return {};
}

std::optional<InputBinding> InputBinding::Parse(std::string_view item, std::string& error) {
    // Trimmed in place so that the error messages quote the item without its surrounding blanks.
    item = Trim(item);
    if (item.empty()) {
        error = "empty binding";
        return std::nullopt;
    }
    // Only the first colon separates, so a virtual source name may contain more: "Virtual:ui:jump"
    // gives the source "ui:jump".
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos) {
        error = "missing ':' in " + Quoted(item) + " (expected Key:, Pad: or Virtual:)";
        return std::nullopt;
    }
    const std::string_view kindName = Trim(item.substr(0, colon));
    const std::string_view rest = Trim(item.substr(colon + 1));
    if (NamesMatch(kindName, "Key")) {
        const auto key = KeyFromName(rest);
        if (!key) {
            error = "unknown key " + Quoted(rest) + " in " + Quoted(item);
            return std::nullopt;
        }
        return OfKey(*key);
    }
    if (NamesMatch(kindName, "Pad")) return ParsePad(item, rest, error);
    if (NamesMatch(kindName, "Virtual")) {
        if (rest.empty()) {
            error = "missing virtual source name in " + Quoted(item);
            return std::nullopt;
        }
        // Copies the name, because `rest` is only a view into the caller's text.
        return OfVirtual(std::string(rest));
    }
    error = "unknown binding kind " + Quoted(kindName) + " in " + Quoted(item) +
            " (expected Key, Pad or Virtual)";
    return std::nullopt;
}

bool InputBinding::operator==(const InputBinding& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
    case Kind::Key:
        return key == other.key;
    case Kind::GamepadButton:
        return button == other.button;
    case Kind::GamepadAxis:
        // Exact float comparison is intended to match here, since FormatThreshold writes text that
        // reads back to the same value.
        return axis == other.axis && isAbove == other.isAbove && threshold == other.threshold;
    case Kind::Virtual:
        return source == other.source;
    }
    return false;
}

}  // namespace engine
