/*
 * Turns a recorded run into line-based text and back. ToText writes a header, then the events and
 * state digests in frame order, and ends with a checksum of everything above it. FromText checks
 * that sum first, then reads line by line and returns either a whole Replay or an error naming the
 * file and, where one is at fault, the line. Save and Load wrap the two with file access. A change
 * to what one side writes must be matched in the other, and Hash serves both the checksum and the
 * digests.
 */
#include "game/app/Replay.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace game {

namespace {

constexpr std::string_view kMagic = "gearstorm-replay";

// Zero-padded to 16 digits, the width ParseHex insists on: 255 becomes 00000000000000ff. The
// buffer's 17th character is the terminator.
std::string Hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::string Number(float v) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 0.1f is "0.1" and pointer positions survive the round trip exactly. It also ignores the
    // locale.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// Succeeds only when the number uses up the whole text: "12x" stops at the x and fails, as do an
// empty text, a leading space and a leading plus sign.
template <class T>
bool ParseWhole(std::string_view text, T& out, int base = 10) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    std::from_chars_result r;
    // The floating-point from_chars takes a format where the integer one takes a base, so each
    // needs its own call.
    if constexpr (std::is_floating_point_v<T>) {
        r = std::from_chars(text.data(), end, out);
    } else {
        r = std::from_chars(text.data(), end, out, base);
    }
    return r.ec == std::errc() && r.ptr == end;
}

bool ParseHex(std::string_view text, uint64_t& out) { return text.size() == 16 && ParseWhole(text, out, 16); }

// Lines are split at spaces, so a name must hold none; the narrow character set also rules out
// line breaks and quotes.
bool IsName(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '.' || c == '-' || c == '/';
        if (!ok) return false;
    }
    return true;
}

// Empty pieces are kept: "a  b" with two spaces gives three parts, which the callers' size checks
// then reject. Even an empty line gives one empty part, so a caller may read the first part
// without checking.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (at <= line.size()) {
        const size_t space = line.find(' ', at);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        parts.push_back(line.substr(at, end - at));
        if (space == std::string_view::npos) break;
        at = space + 1;
    }
    return parts;
}

const char* EdgeName(engine::ActionEdge edge) {
    switch (edge) {
    case engine::ActionEdge::Press:
        return "press";
    case engine::ActionEdge::Release:
        return "release";
    case engine::ActionEdge::Tap:
        return "tap";
    case engine::ActionEdge::None:
        break;
    }
    return "none";
}

// The default stands for PointerUp, so a new event kind needs its own case both here and in
// ToText, or it would be written as a pointer going up.
const char* PointerName(Replay::Event::Kind kind) {
    switch (kind) {
    case Replay::Event::Kind::PointerDown:
        return "pointer-down";
    case Replay::Event::Kind::PointerMove:
        return "pointer-move";
    default:
        return "pointer-up";
    }
}

}  // namespace

// The seed lets a hash be continued: hashing "b" with the hash of "a" as seed gives the same
// number as hashing "ab" in one go.
uint64_t Replay::Hash(std::string_view bytes, uint64_t seed) {
    // FNV-1a: small, stable across machines, and plenty to tell two states apart.
    uint64_t h = seed;
    for (const char c : bytes) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would give other hashes on other machines.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

std::string Replay::ToText() const {
    std::ostringstream out;
    out << kMagic << ' ' << kFormat << '\n';
    out << "version " << version << '\n';
    out << "level " << level << '\n';
    out << "seed " << seed << '\n';
    out << "autoplay " << (autoplay ? 1 : 0) << '\n';
    out << "debug-keys " << (debugKeys ? 1 : 0) << '\n';
    for (const ContentFile& f : content) out << "content " << f.path << ' ' << Hex(f.digest) << '\n';
    for (const auto& [key, value] : profile) {
        nlohmann::json entry = nlohmann::json::array({key});
        // The stored type survives in the JSON form: the int 2 is written 2 and the float 2 is
        // written 2.0, and FromText tells them apart by that.
        if (const int* i = std::get_if<int>(&value)) {
            entry.push_back(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            if (!std::isfinite(*f)) continue;  // not a value JSON can carry, nor one the game keeps
            entry.push_back(static_cast<double>(*f));
        } else {
            entry.push_back(std::get<std::string>(value));
        }
        // A text that is not UTF-8 (never one the game writes) is kept readable rather than refused.
        out << "profile " << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    out << "frames " << frames << '\n';
    // The position is shared by all calls of the lambda below, so each event is written once.
    // Events must already be sorted by frame, because the loop stops at the first one beyond the
    // limit.
    size_t e = 0;
    auto writeEventsUpTo = [&](int64_t frame) {
        for (; e < events.size() && events[e].frame <= frame; ++e) {
            const Event& ev = events[e];
            out << ev.frame << ' ';
            switch (ev.kind) {
            case Event::Kind::Action:
                out << EdgeName(ev.edge) << ' ' << ev.action;
                break;
            case Event::Kind::FocusLost:
                out << "focus-lost";
                break;
            case Event::Kind::FocusGained:
                out << "focus-gained";
                break;
            default:
                out << PointerName(ev.kind) << ' ' << ev.pointer << ' ' << Number(ev.x) << ' '
                    << Number(ev.y);
                break;
            }
            out << '\n';
        }
    };
    for (const Digest& d : digests) {
        // Events of the digest's own frame come before its state line. With events at frames 58,
        // 60 and 61 and a digest at 60, the first two precede the state and the third follows it.
        writeEventsUpTo(d.frame);
        out << d.frame << " state";
        for (const uint64_t part : d.parts) out << ' ' << Hex(part);
        out << '\n';
    }
    writeEventsUpTo(INT64_MAX);
    const std::string body = out.str();
    // The sum covers the body up to and including its last line break, exactly the part FromText
    // hashes again.
    return body + "check " + Hex(Hash(body)) + "\n";
}

engine::Result<Replay> Replay::FromText(std::string_view text, const std::string& name) {
    auto fail = [&name](int line, const std::string& reason) {
        return engine::ContentError{name, line > 0 ? "line " + std::to_string(line) : "", reason};
    };
    // The checksum first: a file that fails it is not read any further.
    if (text.empty() || text.back() != '\n') return fail(0, "the file is cut short (no checksum at its end)");
    // Starting at size minus 2 skips the closing line break, so the search finds the one before
    // the last line. For a text that is just a line break the subtraction wraps round to npos; the
    // check line then comes out empty and is refused.
    const size_t lastStart = text.rfind('\n', text.size() - 2);
    const size_t checkAt = lastStart == std::string_view::npos ? 0 : lastStart + 1;
    const std::string_view checkLine = text.substr(checkAt, text.size() - 1 - checkAt);
    uint64_t expected = 0;
    if (!checkLine.starts_with("check ") || !ParseHex(checkLine.substr(6), expected))
        return fail(0, "the file is cut short (no checksum at its end)");
    if (Hash(text.substr(0, checkAt)) != expected)
        return fail(0, "the file is damaged or was edited (its checksum does not match)");

    Replay r;
    bool haveVersion = false, haveLevel = false, haveSeed = false, haveFrames = false;
    int lineNo = 0;
    int64_t lastFrame = 0;
    size_t at = 0;
    while (at < checkAt) {
        // Always finds a line break, since the body before the check line ends with one.
        const size_t nl = text.find('\n', at);
        const std::string_view line = text.substr(at, nl - at);
        at = nl + 1;
        ++lineNo;
        const std::vector<std::string_view> p = Split(line);
        if (lineNo == 1) {
            int format = 0;
            if (p.size() != 2 || p[0] != kMagic || !ParseWhole(p[1], format))
                return fail(lineNo, "not a Gearstorm replay");
            if (format != kFormat)
                return fail(lineNo, "a replay of format " + std::to_string(format) +
                                        "; this game reads format " + std::to_string(kFormat));
            continue;
        }
        const std::string_view head = p[0];
        int64_t frame = 0;
        // Lines led by a digit are frame entries; header keys all begin with a letter.
        if (!head.empty() && head[0] >= '0' && head[0] <= '9') {
            if (!haveFrames) return fail(lineNo, "a frame before the header's \"frames\" line");
            if (!ParseWhole(head, frame) || frame < 1 || frame > r.frames)
                return fail(lineNo, "frame \"" + std::string(head) + "\" is not between 1 and " +
                                        std::to_string(r.frames));
            // Equal frames are allowed, as several events and a state may share one.
            if (frame < lastFrame) return fail(lineNo, "frames out of order");
            lastFrame = frame;
            if (p.size() < 2) return fail(lineNo, "a frame with nothing in it");
            const std::string_view what = p[1];
            Event ev;
            ev.frame = frame;
            if (what == "press" || what == "release" || what == "tap") {
                if (p.size() != 3 || !IsName(p[2]))
                    return fail(lineNo, "expected \"FRAME " + std::string(what) + " ACTION\"");
                ev.kind = Event::Kind::Action;
                ev.edge = what == "press"     ? engine::ActionEdge::Press
                          : what == "release" ? engine::ActionEdge::Release
                                              : engine::ActionEdge::Tap;
                ev.action = std::string(p[2]);
            } else if (what == "focus-lost" || what == "focus-gained") {
                if (p.size() != 2)
                    return fail(lineNo, "unexpected words after \"" + std::string(what) + "\"");
                ev.kind = what == "focus-lost" ? Event::Kind::FocusLost : Event::Kind::FocusGained;
            } else if (what == "pointer-down" || what == "pointer-move" || what == "pointer-up") {
                // The finite test is needed because from_chars also accepts "inf" and "nan" as
                // floats.
                if (p.size() != 5 || !ParseWhole(p[2], ev.pointer) || ev.pointer < 0 ||
                    !ParseWhole(p[3], ev.x) || !ParseWhole(p[4], ev.y) || !std::isfinite(ev.x) ||
                    !std::isfinite(ev.y))
                    return fail(lineNo, "expected \"FRAME " + std::string(what) + " ID X Y\"");
                ev.kind = what == "pointer-down"   ? Event::Kind::PointerDown
                          : what == "pointer-move" ? Event::Kind::PointerMove
                                                   : Event::Kind::PointerUp;
            } else if (what == "state") {
                Digest d;
                d.frame = frame;
                for (size_t i = 2; i < p.size(); ++i) {
                    uint64_t part = 0;
                    if (!ParseHex(p[i], part)) return fail(lineNo, "a state digest is 16 hex digits");
                    d.parts.push_back(part);
                }
                if (d.parts.empty()) return fail(lineNo, "a state line without digests");
                // States are due every kFramesPerSecond frames and on the last frame. If that were
                // 60, a run of 150 frames needs them at 60, 120 and 150. After the last one the
                // minimum stays at 150, so the second half of the test below is what refuses a
                // repeated final state.
                const int64_t want = r.digests.empty()
                                         ? std::min(kFramesPerSecond, r.frames)
                                         : std::min(r.digests.back().frame + kFramesPerSecond, r.frames);
                if (frame != want || (!r.digests.empty() && r.digests.back().frame == r.frames))
                    return fail(lineNo, "expected the state of frame " + std::to_string(want));
                r.digests.push_back(std::move(d));
                // A state goes into the digests, so it must skip the push into the events below.
                continue;
            } else {
                return fail(lineNo, "unknown entry \"" + std::string(what) + "\"");
            }
            r.events.push_back(std::move(ev));
            continue;
        }
        if (haveFrames)
            return fail(lineNo, "header line \"" + std::string(head) + "\" after the frames began");
        // Takes the single value of a two-word header line, refusing a missing, empty or extra
        // word.
        auto one = [&](std::string_view& out) {
            if (p.size() != 2 || p[1].empty()) return false;
            out = p[1];
            return true;
        };
        std::string_view v;
        if (head == "version") {
            if (!one(v) || !IsName(v)) return fail(lineNo, "expected \"version TEXT\"");
            r.version = std::string(v);
            haveVersion = true;
        } else if (head == "level") {
            if (!one(v) || !ParseWhole(v, r.level) || r.level < -1)
                return fail(lineNo, "expected \"level N\"");
            haveLevel = true;
        } else if (head == "seed") {
            if (!one(v) || !ParseWhole(v, r.seed)) return fail(lineNo, "expected \"seed N\"");
            haveSeed = true;
        } else if (head == "autoplay" || head == "debug-keys") {
            // These two lines may be left out, unlike version, level and seed; the flag then keeps
            // its default.
            if (!one(v) || (v != "0" && v != "1"))
                return fail(lineNo, "expected \"" + std::string(head) + " 0\" or 1");
            (head == "autoplay" ? r.autoplay : r.debugKeys) = v == "1";
        } else if (head == "content") {
            ContentFile f;
            if (p.size() != 3 || !IsName(p[1]) || !ParseHex(p[2], f.digest))
                return fail(lineNo, "expected \"content PATH DIGEST\"");
            f.path = std::string(p[1]);
            r.content.push_back(std::move(f));
        } else if (head == "profile") {
            // Parsed from the raw line after the eight characters of "profile ", not from the
            // split words, since keys and texts may hold spaces. Passing false turns a syntax
            // error into a discarded value instead of an exception.
            const nlohmann::json entry = nlohmann::json::parse(line.substr(8), nullptr, false);
            if (entry.is_discarded() || !entry.is_array() || entry.size() != 2 || !entry[0].is_string())
                return fail(lineNo, "expected \"profile [KEY, VALUE]\"");
            const nlohmann::json& value = entry[1];
            engine::SettingsStore::Value stored;
            if (value.is_number_integer()) {
                const int64_t n = value.get<int64_t>();
                if (n < INT32_MIN || n > INT32_MAX) return fail(lineNo, "a profile number out of range");
                stored = static_cast<int>(n);
            } else if (value.is_number_float()) {
                // The writer widened the float to a double, which is exact, so narrowing it here
                // gives the same float back.
                stored = static_cast<float>(value.get<double>());
            } else if (value.is_string()) {
                stored = value.get<std::string>();
            } else {
                return fail(lineNo, "a profile value is a number or a text");
            }
            r.profile.emplace_back(entry[0].get<std::string>(), std::move(stored));
        } else if (head == "frames") {
            if (!one(v) || !ParseWhole(v, r.frames) || r.frames < 1)
                return fail(lineNo, "expected \"frames N\" (1 or more)");
            // Checked here because the frames line closes the header: any header line after it is
            // refused, so a missing one could no longer turn up.
            if (!haveVersion || !haveLevel || !haveSeed)
                return fail(lineNo, "the header lacks its version, level or seed");
            haveFrames = true;
        } else {
            return fail(lineNo, "unknown entry \"" + std::string(head) + "\"");
        }
    }
    if (!haveFrames) return fail(0, "no frames");
    // The spacing test in the loop sees only the states that are present; this one catches a list
    // that stops early or is empty.
    if (r.digests.empty() || r.digests.back().frame != r.frames)
        return fail(0, "the state of the last frame is missing");
    return r;
}

engine::Result<Replay> Replay::Load(const std::string& path) {
    // Binary mode keeps the bytes as they were written; translated line breaks could upset the
    // checksum.
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::ContentError{path, "", "cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), path);
}

// Returns an empty string on success and otherwise a message naming the path that could not be
// written.
std::string Replay::Save(const std::string& path) const {
    const std::string text = ToText();
    // Written beside the target and renamed over it, so a crash never leaves half a replay.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + temporary;
        out << text;
        // Pushes the buffered text out so that a write error, such as a full disk, shows in the
        // test that follows. The stream then closes at the end of the block, before the rename.
        out.flush();
        if (!out) return "cannot write " + temporary;
    }
    // If the rename fails, the temporary file is removed and the error names the real target.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return "cannot write " + path;
    }
    return {};
}

}  // namespace game
