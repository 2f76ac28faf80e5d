/*
 * Turns a text such as "3-5,7-2" into a table of round caps by level, here 5 for level 3 and 2 for
 * level 7. Parse splits at commas, then at dashes, and stops at the first bad item with a message
 * in error. CapFor answers lookups from the table and gives -1 where no usable cap exists.
 */
#include "game/flow/RoundCaps.hpp"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <vector>

namespace game {

namespace {

// Empty pieces are kept, and empty text yields one empty piece, so Parse("") reports an error
// rather than an empty table.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// A whole decimal integer with optional sign and surrounding blanks, as a remote
// config editor would type it.
bool ParseInt(const std::string& s, int& out) {
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t end = s.size();
    while (end > i && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    if (i == end) return false;
    const std::string core = s.substr(i, end - i);
    size_t digits = (core[0] == '+' || core[0] == '-') ? 1 : 0;
    // A sign without digits is no number.
    if (digits == core.size()) return false;
    for (size_t k = digits; k < core.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(core[k]))) return false;
    }
    // strtoll reports overflow through errno and does not clear it on success, so an older value
    // has to be reset first.
    errno = 0;
    const long long v = std::strtoll(core.c_str(), nullptr, 10);
    if (errno != 0 || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

RoundCaps RoundCaps::Parse(const std::string& text) {
    RoundCaps result;
    for (const std::string& item : Split(text, ',')) {
        const std::vector<std::string> parts = Split(item, '-');
        int level = 0;
        int rounds = 0;
        if (parts.size() < 2) {
            result.error = "item \"" + item + "\" has no level-rounds pair";
            break;
        }
        // The dash is the separator, so a negative level cannot be written: "-1-5" starts with an
        // empty part and fails here.
        if (!ParseInt(parts[0], level) || !ParseInt(parts[1], rounds)) {
            result.error = "item \"" + item + "\" is not a pair of whole numbers";
            break;
        }
        // emplace keeps the first value for a level, so a duplicate is reported without
        // overwriting it.
        if (!result.caps.emplace(level, rounds).second) {
            result.error = "level " + std::to_string(level) + " is listed twice";
            break;
        }
    }
    return result;
}

int RoundCaps::CapFor(int level) const {
    const auto it = caps.find(level);
    // A cap below 1 counts as none, so "3-0" gives -1 for level 3.
    if (it == caps.end() || it->second < 1) return -1;
    return it->second;
}

}  // namespace game
