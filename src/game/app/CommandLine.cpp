/*
 * Turns the program's arguments into a CommandLine value, or into one whose error says what was
 * wrong. Parse walks the arguments once, each option taking and checking its own value, and then
 * tests the combinations that can only be judged when all options are known. It stops at the first
 * problem. Whole numbers go through ToInt64, and panel names are checked against PanelOpener.
 */
#include "game/app/CommandLine.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "game/ui/PanelOpener.hpp"

namespace game {

namespace {

// One rule for every number on the command line: decimal digits and nothing else, so
// " 3", "+3", "3 " and "0x3" are all refused alike rather than some read and some not.
bool ToInt64(const std::string& text, int64_t& out) {
    // The digit test is needed because from_chars alone would accept a leading minus and would
    // stop quietly at the first character that is not a digit, reading "12ab" as 12.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still be too large: 9223372036854775808 is one past the largest int64_t and
    // is refused here. The caller's variable is left untouched on failure.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

// This text is kept by hand beside the branches of Parse, so a new option has to be added in both
// places.
std::string CommandLine::Usage() {
    return "Usage: gearstorm [options]\n"
           "  --level N          start level N at once (0 is the tutorial)\n"
           "  --seed N           seed the game's random numbers (the same seed replays the same run)\n"
           "  --profile PATH     keep the profile in PATH instead of the user's data folder\n"
           "  --content DIR      read the game content from DIR\n"
           "  --headless         run without a window or sound, as fast as possible\n"
           "  --autoplay         let the autopilot ride the player's bike\n"
           "  --frames N         run N frames, then exit\n"
           "  --seconds S        run S seconds of play, then exit\n"
           "  --screenshot F:P   save frame F as the PNG file P (repeatable)\n"
           "  --record FILE      write a replay of this run to FILE\n"
           "  --replay FILE      play FILE back, report the first second that differs\n"
           "  --fullscreen       start in full screen (F11 toggles)\n"
           "  --windowed         start in a window\n"
           "  --mute             no sound\n"
           "  --panel NAME       open a screen once the game is up (Home, SettingPanel, PausePanel\n"
           "                     with --level, ...; --panel x lists them)\n"
           "  --debug-keys       developer keys: N nitro, K/J hit the nearest bot/the player for all its\n"
           "                     health, H head shot, B burn, V poison, M mud, I freeze, U shield, G "
           "knock-back,\n"
           "                     T mounts the next weapon kind on the player, Q drops the player's weapons\n"
           "  --version          print the version and exit\n"
           "  --help             print this help and exit\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    // Returns a copy of everything read so far with the error filled in, so a caller has to look
    // at the error before using the other fields.
    auto fail = [&](const std::string& message) {
        cl.error = message;
        return cl;
    };
    // Repeated options are allowed. A later value replaces an earlier one, so "--level 2 --level
    // 5" gives 5, while screenshots add up.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own index forward, so the value is not read again as an option. It
        // takes the next argument whatever it looks like: in "--seed --mute" the seed is "--mute",
        // which ToInt64 then refuses.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--windowed") {
            cl.windowed = true;
        } else if (a == "--mute") {
            cl.mute = true;
        } else if (a == "--debug-keys") {
            cl.debugKeys = true;
        } else if (a == "--version") {
            // Parsing goes on after this and after the help option, so a bad argument further
            // along still produces an error.
            cl.showVersion = true;
        } else if (a == "--help" || a == "-h") {
            cl.showHelp = true;
        } else if (a == "--seed") {
            int64_t n = 0;
            if (!value(v)) return fail("--seed needs a number");
            if (!ToInt64(v, n) || n < 0)
                return fail("--seed needs a whole number of 0 or more, not \"" + v + "\"");
            cl.seed = static_cast<uint64_t>(n);
            // Zero is a valid seed, so a separate flag records that one was given.
            cl.haveSeed = true;
        } else if (a == "--level") {
            int64_t n = 0;
            if (!value(v)) return fail("--level needs a level number");
            // The upper bound also keeps the value well within int for the cast below.
            if (!ToInt64(v, n) || n < 0 || n > 100000)
                return fail("--level needs a level number, not \"" + v + "\"");
            cl.level = static_cast<int>(n);
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!value(v)) return fail("--frames needs a number");
            if (!ToInt64(v, n) || n < 1)
                return fail("--frames needs a whole number of 1 or more, not \"" + v + "\"");
            cl.frames = n;
        } else if (a == "--seconds") {
            int64_t n = 0;
            if (!value(v)) return fail("--seconds needs a number");
            if (!ToInt64(v, n) || n < 1 || n > 86400)
                return fail("--seconds needs a whole number of seconds from 1 to 86400, not \"" + v + "\"");
            cl.seconds = static_cast<int>(n);
        } else if (a == "--profile") {
            if (!value(v) || v.empty()) return fail("--profile needs a file path");
            cl.profile = v;
        } else if (a == "--content") {
            if (!value(v) || v.empty()) return fail("--content needs a folder");
            cl.content = v;
        } else if (a == "--record") {
            if (!value(v) || v.empty()) return fail("--record needs a file path");
            cl.record = v;
        } else if (a == "--replay") {
            // An empty path is refused because the checks after the loop take an empty string to
            // mean that no replay was asked for.
            if (!value(v) || v.empty()) return fail("--replay needs a replay file");
            cl.replay = v;
        } else if (a == "--panel") {
            // A missing value and an unknown name share one message listing the known panels; the
            // "not" part is added only when there is a name to quote.
            if (!value(v) || !PanelOpener::IsKnown(v)) {
                std::string names;
                for (const std::string& n : PanelOpener::Names()) names += (names.empty() ? "" : ", ") + n;
                return fail("--panel needs one of " + names + (v.empty() ? "" : ", not \"" + v + "\""));
            }
            cl.panel = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return fail("--screenshot needs FRAME:PATH");
            // The split is at the first colon, so the path may contain more of them:
            // "120:C:/a.png" is frame 120 and path "C:/a.png".
            const size_t colon = v.find(':');
            int64_t frame = 0;
            // An empty frame as in ":a.png" fails in ToInt64, and an empty path as in "120:" fails
            // the last test, where colon + 1 equals the length of 4.
            if (colon == std::string::npos || !ToInt64(v.substr(0, colon), frame) || frame < 1 ||
                colon + 1 >= v.size()) {
                return fail("--screenshot needs FRAME:PATH, like 120:shot.png, not \"" + v + "\"");
            }
            cl.screenshots.emplace_back(frame, v.substr(colon + 1));
        } else {
            return fail("unknown option \"" + a + "\" (try --help)");
        }
    }
    // Tested after the loop so that --panel and --level may come in either order. A negative level
    // means none was given.
    if (!cl.panel.empty() && PanelOpener::NeedsRace(cl.panel) && cl.level < 0)
        return fail("--panel " + cl.panel + " opens during a race: give --level too");
    if (cl.fullscreen && cl.windowed) return fail("--fullscreen and --windowed cannot both be given");
    if (!cl.replay.empty()) {
        // The replay says how its run was started, and runs to its own end.
        if (!cl.record.empty()) return fail("--replay and --record cannot both be given");
        // Level 0 is a real level, so any level from 0 up counts as given; frames and seconds are
        // at least 1 when given, so those are tested against 0.
        if (cl.level >= 0 || cl.haveSeed || cl.autoplay || cl.debugKeys || cl.frames > 0 || cl.seconds > 0)
            return fail(
                "--replay plays the level, seed and length it recorded: leave out --level, --seed, "
                "--autoplay, --debug-keys, --frames and --seconds");
    }
    // A screenshot that can never be taken is refused now rather than missed quietly.
    if (cl.headless && !cl.screenshots.empty())
        return fail("--screenshot needs a window: a --headless run draws nothing");
    for (const auto& [frame, path] : cl.screenshots) {
        // The last frame itself is allowed: with --frames 100, a screenshot of frame 100 passes
        // and one of frame 101 is refused. Without --frames there is no end to compare with.
        if (cl.frames > 0 && frame > cl.frames)
            return fail("--screenshot frame " + std::to_string(frame) +
                        " comes after the last frame (--frames " + std::to_string(cl.frames) + ")");
    }
    return cl;
}

}  // namespace game
