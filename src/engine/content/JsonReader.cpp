/*
 * Reads a parsed JSON document through small cursors and turns the first failed read into an error
 * value. Run keeps a Trail on its stack, hands the body a reader at the root, and catches the
 * ReadFailure that a failing read throws from any depth. Navigation makes child readers that hold
 * raw pointers to their JSON node and to the Trail, so the document must stay alive and unchanged
 * while they are in use. A reader enters the Trail when its first child is made, and Path climbs
 * those entries when an error needs its location. The value reads test the JSON type before
 * converting, so a mismatch is reported with a path instead of as a library exception.
 */
#include "engine/content/JsonReader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

namespace {

// Thrown by a failing read and caught only by JsonReader::Run. Deliberately
// not a std::exception, so a parse function's own catch-all for library
// errors cannot swallow it by accident.
struct ReadFailure {
    ContentError error;
};

// The article is part of each text because callers append it straight after "found ". The three
// number kinds share one wording, so messages do not show how the library stored a number.
const char* TypeName(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "a number";
    default:
        return "an unsupported value";
    }
}

// An empty key is not plain, since it would otherwise leave nothing visible in the path. The
// explicit ASCII ranges keep the answer independent of the locale.
bool IsPlainKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

template <typename T>
std::string FormatNumber(T value) {
    // Shortest text that reads back as the same value, so 0.1f prints as 0.1.
    char buffer[64];
    // The shortest form of a 64-bit integer or a double is far below 64 characters, so "?" is only
    // a fallback for a failed conversion.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Unsigned is tested first because is_number_integer is also true for unsigned values. In the
// other order 18446744073709551615 would be read as signed and printed as -1.
std::string FormatNumber(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return FormatNumber(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        return FormatNumber(value.get<std::int64_t>());
    }
    return FormatNumber(value.get<double>());
}

// Dumping the text as a JSON string adds the quotes and escapes quotes, backslashes and control
// characters inside it.
std::string Quote(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

// An empty result marks the first name. That works even if a name is empty, because its quoted
// form still has two characters.
std::string QuotedList(JsonReader::Names names) {
    std::string text;
    for (const std::string_view name : names) {
        if (!text.empty()) {
            text += ", ";
        }
        text += Quote(name);
    }
    return text;
}

// Counts the single-byte inserts, removals and replacements that turn one text into the other,
// keeping one row of the table. After round i, row[j] is the distance between the first i bytes of
// a and the first j of b. Two swapped letters cost 2: "gaol" to "goal" replaces both middle
// letters.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous round's row[j - 1], which the inner loop has already overwritten by
        // the time it is needed.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // The three candidates are dropping a byte of a, adding a byte of b, and pairing the
            // two bytes, which is free when they match.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string ElementCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " element" : " elements");
}

}  // namespace

// The plain test comes before the empty-base test so that an odd key at the root still gets
// brackets: "" and "big jump" give ["big jump"].
std::string JsonReader::KeyPath(const std::string& base, std::string_view key) {
    if (!IsPlainKey(key)) {
        // Keys with dots, brackets or spaces would make the path ambiguous.
        return base + "[" + Quote(key) + "]";
    }
    if (base.empty()) {
        return std::string(key);
    }
    return base + "." + std::string(key);
}

std::string JsonReader::IndexPath(const std::string& base, std::size_t index) {
    return base + "[" + std::to_string(index) + "]";
}

// One per Run: every reader of the file points here, and lives no longer than the run.
struct JsonReader::Trail {
    // The parent is an index rather than a pointer, so it stays valid when the vector grows. A
    // parent is entered before its children, so climbing moves to smaller indexes and ends at 0.
    struct Entry {
        std::int32_t parent;
        Step step;
    };
    std::string file;
    std::vector<Entry> entries;  // entry 0 is the root
};

JsonReader::JsonReader(const nlohmann::json& node, Trail* trail, std::int32_t parent, Step step)
    : node(&node), trail(trail), parent(parent), step(step) {}

// Although const, this writes self and may grow the shared Trail, so readers of one Run must not
// be used from several threads at once. The index is cached, and further children of the same
// reader reuse it. A copy taken before linking adds its own entry, which leads to the same path.
std::int32_t JsonReader::Link() const {
    if (self == kUnlinked) {
        self = parent == kUnlinked ? 0 : static_cast<std::int32_t>(trail->entries.size());
        if (parent != kUnlinked) trail->entries.push_back({parent, step});
    }
    return self;
}

const std::string& JsonReader::File() const { return trail->file; }

std::string JsonReader::Path() const {
    if (parent == kUnlinked) return "";
    // Starts from this reader's own step, since a reader without children has no entry. The climb
    // stops at entry 0, which has no step to print.
    std::vector<Step> steps{step};
    for (std::int32_t at = parent; at > 0; at = trail->entries[static_cast<std::size_t>(at)].parent)
        steps.push_back(trail->entries[static_cast<std::size_t>(at)].step);
    std::string path;
    // The steps were gathered from the leaf up, so they are joined in reverse: goal, 2, rounds
    // becomes "rounds", then "rounds[2]", then "rounds[2].goal". A null key marks an array index.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        path = it->key != nullptr ? KeyPath(path, *it->key) : IndexPath(path, it->index);
    return path;
}

std::optional<ContentError> JsonReader::Run(const nlohmann::json& root, std::string file,
                                            const std::function<void(const JsonReader&)>& body) {
    Trail trail{std::move(file), {}};
    trail.entries.reserve(256);
    // The root entry must exist before the body runs, because Link answers 0 for the root without
    // adding anything.
    trail.entries.push_back({kUnlinked, {}});
    const JsonReader reader(root, &trail, kUnlinked, {});
    // ReadFailure needs its own handler since it is not a std::exception. The other two handlers
    // leave the path empty, because a foreign exception does not say where reading stood.
    try {
        body(reader);
    } catch (const ReadFailure& failure) {
        return failure.error;
    } catch (const std::exception& e) {
        // A parse function that pokes Raw() or throws its own error still
        // must not leak an exception out of the loader API.
        return ContentError{trail.file, "", std::string("unexpected error while reading: ") + e.what()};
    } catch (...) {
        return ContentError{trail.file, "", "unexpected error while reading"};
    }
    return std::nullopt;
}

// --- questions -------------------------------------------------------------------

bool JsonReader::IsObject() const { return node->is_object(); }
bool JsonReader::IsArray() const { return node->is_array(); }
bool JsonReader::IsString() const { return node->is_string(); }
bool JsonReader::IsNumber() const { return node->is_number(); }
bool JsonReader::IsBool() const { return node->is_boolean(); }
bool JsonReader::IsNull() const { return node->is_null(); }

// A member whose value is null still counts as present.
bool JsonReader::Has(std::string_view key) const {
    return node->is_object() && node->find(key) != node->end();
}

// --- failure -----------------------------------------------------------------------

void JsonReader::Fail(std::string_view reason) const {
    throw ReadFailure{ContentError{File(), Path(), std::string(reason)}};
}

void JsonReader::FailAt(std::string_view key, std::string_view reason) const {
    throw ReadFailure{ContentError{File(), KeyPath(Path(), key), std::string(reason)}};
}

void JsonReader::ExpectObject() const {
    if (!node->is_object()) {
        Fail(std::string("expected an object, found ") + TypeName(*node));
    }
}

void JsonReader::ExpectArray() const {
    if (!node->is_array()) {
        Fail(std::string("expected an array, found ") + TypeName(*node));
    }
}

// --- navigation --------------------------------------------------------------------

JsonReader JsonReader::Child(std::string_view key) const {
    // Checked first because find on a non-object simply returns end, which would be reported as a
    // missing field instead of a wrong type.
    ExpectObject();
    const auto found = node->find(key);
    if (found == node->end()) {
        FailAt(key, "missing required field");
    }
    // The step points at the key string inside the document, not at the caller's key, which may be
    // a temporary.
    return JsonReader(*found, trail, Link(), {&found.key(), 0});
}

std::optional<JsonReader> JsonReader::OptChild(std::string_view key) const {
    ExpectObject();
    const auto found = node->find(key);
    if (found == node->end()) {
        return std::nullopt;
    }
    return JsonReader(*found, trail, Link(), {&found.key(), 0});
}

JsonReader JsonReader::ReqObject(std::string_view key) const {
    JsonReader child = Child(key);
    child.ExpectObject();
    return child;
}

// Both limits are inclusive. The checks fail on the child, so the error names the array itself and
// not the object holding it.
JsonReader JsonReader::ReqArray(std::string_view key, std::size_t minSize, std::size_t maxSize) const {
    JsonReader child = Child(key);
    child.ExpectArray();
    const std::size_t size = child.node->size();
    if (size < minSize) {
        child.Fail("expected at least " + ElementCount(minSize) + ", found " + std::to_string(size));
    }
    if (size > maxSize) {
        child.Fail("expected at most " + ElementCount(maxSize) + ", found " + std::to_string(size));
    }
    return child;
}

JsonReader JsonReader::Index(std::size_t i) const {
    ExpectArray();
    if (i >= node->size()) {
        // Thrown directly because Fail would name the array. Index 3 of a two-element array
        // "rounds" is reported at "rounds[3]". The check must precede the access below, as the
        // library's const operator[] does not test the range.
        throw ReadFailure{ContentError{File(), IndexPath(Path(), i),
                                       "index out of range, the array has " + ElementCount(node->size())}};
    }
    return JsonReader((*node)[i], trail, Link(), {nullptr, i});
}

// The type check is needed because the library's size() answers 0 for null and 1 for other scalars
// instead of failing.
std::size_t JsonReader::Size() const {
    if (!node->is_array() && !node->is_object()) {
        Fail(std::string("expected an array or an object, found ") + TypeName(*node));
    }
    return node->size();
}

std::vector<JsonReader> JsonReader::Elements() const {
    ExpectArray();
    std::vector<JsonReader> elements;
    elements.reserve(node->size());
    for (std::size_t i = 0; i < node->size(); ++i) {
        // The first pass enters this array in the Trail and later ones reuse that entry; an empty
        // array adds none. The private constructor is why the reader is built here and not through
        // emplace_back.
        elements.push_back(JsonReader((*node)[i], trail, Link(), {nullptr, i}));
    }
    return elements;
}

std::vector<std::string> JsonReader::Keys() const {
    ExpectObject();
    std::vector<std::string> keys;
    keys.reserve(node->size());
    const auto members = node->items();
    std::transform(members.begin(), members.end(), std::back_inserter(keys),
                   [](const auto& member) { return member.key(); });
    return keys;
}

// --- values --------------------------------------------------------------------------

template <>
bool JsonReader::Get<bool>() const {
    if (!node->is_boolean()) {
        Fail(std::string("expected a boolean, found ") + TypeName(*node));
    }
    return node->get<bool>();
}

template <>
std::string JsonReader::Get<std::string>() const {
    if (!node->is_string()) {
        Fail(std::string("expected a string, found ") + TypeName(*node));
    }
    return node->get<std::string>();
}

template <>
std::int64_t JsonReader::Get<std::int64_t>() const {
    if (!node->is_number()) {
        Fail(std::string("expected an integer, found ") + TypeName(*node));
    }
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    // Must come before the signed test, which also accepts unsigned values. Anything above
    // 9223372036854775807 would turn negative in the cast.
    if (node->is_number_unsigned()) {
        const auto value = node->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(kMax)) {
            Fail("integer " + FormatNumber(*node) + " is too large");
        }
        return static_cast<std::int64_t>(value);
    }
    if (node->is_number_integer()) {
        return node->get<std::int64_t>();
    }
    // Tools that write every number as a double turn 3 into 3.0; that is still 3.
    const double value = node->get<double>();
    // The limits are -2^63, which fits, and 2^63, which does not, hence < on one side and >= on
    // the other. They are tested before the cast because converting an out-of-range double is
    // undefined. 3.5 fails as its floor is 3.
    if (value != std::floor(value) || value < -9.2233720368547758e18 || value >= 9.2233720368547758e18) {
        Fail("expected an integer, found " + FormatNumber(value));
    }
    return static_cast<std::int64_t>(value);
}

template <>
int JsonReader::Get<int>() const {
    // Going through the 64-bit read reuses its type and whole-number checks. 3000000000 passes
    // there and is refused by the range test below.
    const std::int64_t value = Get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        Fail("integer " + FormatNumber(value) + " does not fit in 32 bits");
    }
    return static_cast<int>(value);
}

template <>
double JsonReader::Get<double>() const {
    // Integers are accepted too; beyond 2^53 they may be rounded to the nearest double.
    if (!node->is_number()) {
        Fail(std::string("expected a number, found ") + TypeName(*node));
    }
    return node->get<double>();
}

template <>
float JsonReader::Get<float>() const {
    const double value = Get<double>();
    // Tested before narrowing, since converting a double outside float's range is undefined. Lost
    // precision is accepted: 0.1 becomes the nearest float.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail("number " + FormatNumber(value) + " is too large for a float");
    }
    return static_cast<float>(value);
}

template <JsonNumber T>
T JsonReader::GetInRange(std::type_identity_t<T> min, std::type_identity_t<T> max) const {
    const T value = Get<T>();
    // Both ends are allowed. With limits 1 and 10, a 12 fails as "expected a value between 1 and
    // 10, found 12".
    if (value < min || value > max) {
        Fail("expected a value between " + FormatNumber(min) + " and " + FormatNumber(max) + ", found " +
             FormatNumber(value));
    }
    return value;
}

// The template body is visible only in this file, so each number type needs its instantiation
// here, matching the extern declarations in the header.
template int JsonReader::GetInRange<int>(int, int) const;
template std::int64_t JsonReader::GetInRange<std::int64_t>(std::int64_t, std::int64_t) const;
template float JsonReader::GetInRange<float>(float, float) const;
template double JsonReader::GetInRange<double>(double, double) const;

int JsonReader::GetEnumIndex(Names names) const {
    if (!node->is_string()) {
        Fail("expected one of " + QuotedList(names) + ", found " + TypeName(*node));
    }
    const auto& text = node->get_ref<const std::string&>();
    // The match is exact, including case, and the first of any duplicates wins. The position is
    // the result, so reordering the list changes what ReqEnum and OptEnum return.
    const auto found = std::find(names.begin(), names.end(), text);
    if (found == names.end()) {
        Fail("expected one of " + QuotedList(names) + ", found " + Quote(text));
    }
    return static_cast<int>(found - names.begin());
}

JsonReader::Float2 JsonReader::GetFloat2() const {
    if (!node->is_array() || node->size() != 2) {
        const std::string found =
            node->is_array() ? "an array of " + ElementCount(node->size()) : TypeName(*node);
        Fail("expected a point [x, y], found " + found);
    }
    // Reading through Index gives each coordinate its own path, so a bad y in "pos" is reported at
    // "pos[1]".
    return {Index(0).Get<float>(), Index(1).Get<float>()};
}

// --- validation -----------------------------------------------------------------------

void JsonReader::ExpectOnlyKeys(Names allowed) const {
    ExpectObject();
    for (const auto& member : node->items()) {
        const std::string& key = member.key();
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) {
            continue;
        }
        // On a tie the earlier allowed name wins. An empty list yields end, so that must be ruled
        // out before closest is dereferenced.
        const auto closest =
            std::min_element(allowed.begin(), allowed.end(), [&](std::string_view a, std::string_view b) {
                return EditDistance(key, a) < EditDistance(key, b);
            });
        // Two edits cover the usual slips (a swapped, doubled or missing letter);
        // anything further off is more likely a field from another file.
        if (closest != allowed.end() && EditDistance(key, *closest) <= 2 &&
            EditDistance(key, *closest) < key.size()) {
            // The distance must also be below the key's length, or a short key could match by
            // replacing every letter: "xy" is 2 edits from "id" and gets no suggestion, while
            // "gaol" is 2 from "goal" and does.
            FailAt(key, "unknown field, did you mean " + Quote(*closest) + "?");
        }
        FailAt(key, "unknown field, expected one of " + QuotedList(allowed));
    }
}

}  // namespace engine
