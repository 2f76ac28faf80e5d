/*
 * Records races, plays them back and checks that the states agree, and tests the replay text
 * format, the refusal messages and the content digest. Record drives a fixture frame by frame into
 * a Replay; Play builds a second fixture from that Replay alone and feeds the events back in. Both
 * must set the game up alike, or the states part for reasons that have nothing to do with the
 * recording. Several tests share one autopilot recording, so they change only copies of it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/input/Input.hpp"
#include "engine/store/TempDir.hpp"
#include "game/app/ContentDigest.hpp"
#include "game/app/RaceRunner.hpp"
#include "game/app/Replay.hpp"
#include "game/app/ReplayPlayer.hpp"
#include "game/app/ReplayRecorder.hpp"
#include "game/riders/Autopilot.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/HudPainter.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;

namespace {

constexpr int kLevel = 1;
constexpr uint64_t kSeed = 5;

std::string Hex(uint64_t v) {
    // Sixteen hex digits and the terminating zero. The padding keeps the width fixed: 42 becomes
    // 000000000000002a.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// A body with a checksum that fits it: how an edit that knows the format looks.
std::string Sign(const std::string& body) { return body + "check " + Hex(Replay::Hash(body)) + "\n"; }

// Cuts at the last "check ", so the same word earlier in the body does no harm. A text without one
// comes back whole, because substr accepts npos as a length.
std::string Unsigned(const std::string& text) { return text.substr(0, text.rfind("check ")); }

// Options for a race at the fixed level and seed. With a replay given, the integer entries of its
// profile are written into the store before the game starts; entries of other types are passed
// over.
GameFixture::Options Start(bool autoplay, const Replay* from = nullptr) {
    GameFixture::Options o;
    o.seed = kSeed;
    o.startLevel = kLevel;
    o.autoplay = autoplay;
    if (from != nullptr) {
        // The callback owns its copy, so the options do not depend on how long the replay behind
        // the pointer lives.
        const Replay copy = *from;
        o.prepareProfile = [copy](engine::SettingsStore& store) {
            for (const auto& [key, value] : copy.profile) {
                if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
            }
        };
    }
    return o;
}

// Takes the profile as it stands at the call. Record calls this before the first frame, so the
// replay holds what the race started from and not what it earned.
Replay Header(GameFixture& fx, bool autoplay) {
    Replay r;
    r.version = "test";
    r.level = kLevel;
    r.seed = kSeed;
    r.autoplay = autoplay;
    r.profile = fx.store().Entries();
    return r;
}

// Races `frames` frames, `drive` pressing things before some of them, and records it.
Replay Record(bool autoplay, int64_t frames, const std::function<void(GameFixture&, int64_t)>& drive = {}) {
    GameFixture fx(Start(autoplay));
    // Play sets this by the same rule. If the two differed, a recorded focus loss would pause one
    // race and not the other.
    GameUI::Instance->pauseOnFocusLoss = !autoplay;
    ReplayRecorder recorder(fx.world(), Header(fx, autoplay));
    RaceRunner runner(fx.world(), kLevel, kSeed);
    // Frames are numbered from 1. Input is injected before the frame that should see it, and the
    // recorder looks only after that frame has run, so an event injected at f is stored under
    // frame f.
    for (int64_t f = 1; f <= frames; ++f) {
        if (drive) drive(fx, f);
        runner.Frame();
        recorder.AfterFrame();
    }
    return recorder.Finish();
}

struct Playback {
    bool isMatching = false;
    // The first second whose state differs from the recorded one, as the player reports it.
    int64_t second = 0;
    std::string verdict;
    // Index 0 is frame 1, so frame n is found at n - 1.
    std::vector<bool> pausedAt;  // per frame, whether the race stood still
};

Playback Play(const Replay& replay) {
    GameFixture fx(Start(replay.autoplay, &replay));
    // The autopilot is still present, as it was in the recording, but must not press anything: the
    // recorded actions drive the rider. Without autoplay the pointer is null.
    if (Autopilot* autopilot = fx.world().autopilot()) autopilot->isWatchOnly = true;
    GameUI::Instance->pauseOnFocusLoss = !replay.autoplay;
    ReplayPlayer player(fx.world(), replay);
    RaceRunner runner(fx.world(), replay.level, replay.seed);
    Playback out;
    while (!player.isFinished()) {
        player.BeforeFrame();
        // BeforeFrame can itself end the playback. Without this second look one more frame would
        // run and pausedAt would be an entry too long.
        if (player.isFinished()) break;
        runner.Frame();
        player.AfterFrame();
        out.pausedAt.push_back(fx.scene().time.timeScale == 0.0f);
    }
    out.isMatching = player.isMatching();
    out.second = player.differingSecond();
    out.verdict = player.Verdict("the replay");
    return out;
}

// Ten seconds of the autopilot on level 1, recorded once for the whole program.
const Replay& AutopilotReplay() {
    // Recorded at the first call and kept, so the tests that need it pay for one race. 600 frames
    // at 60 a second give the ten seconds.
    static const Replay replay = Record(true, 600);
    return replay;
}

size_t CountActions(const Replay& r, const std::string& action) {
    size_t n = 0;
    // Counts every edge, so one press and its release make two.
    for (const Replay::Event& e : r.events)
        n += e.kind == Replay::Event::Kind::Action && e.action == action ? 1 : 0;
    return n;
}

}  // namespace

// Writes a replay to text and reads it back, with values picked to break a careless format: the
// largest 64-bit seed, floats with no short exact form such as 1/3, a negative exponent, and a
// name with quotes, a backslash and a letter outside ASCII.
TEST(Replay, TextKeepsEveryKindOfEntryExactly) {
    using Kind = Replay::Event::Kind;
    Replay r;
    r.version = "1.2.3";
    r.level = 0;
    r.seed = 18446744073709551615ULL;
    r.autoplay = true;
    r.debugKeys = true;
    r.content = {{"levels/level01.json", 0x0123456789abcdefULL}, {"tuning.json", 42}};
    r.profile = {
        {"Coin", 1250}, {"Sensitivity", 0.1f}, {"PlayerName", std::string("Ada \"Fast\" \\ Lovelace é")}};
    r.frames = 125;
    // Entries stay in frame order, and two of them share frame 3, so their order within a frame
    // must survive too.
    r.events = {
        {3, Kind::Action, "Throttle", engine::ActionEdge::Press},
        {3, Kind::Action, "Jump", engine::ActionEdge::Tap},
        {61, Kind::FocusLost},
        {62, Kind::FocusGained},
        {70, Kind::PointerDown, "", engine::ActionEdge::None, 2, 580.125f, 0.1f},
        {71, Kind::PointerMove, "", engine::ActionEdge::None, 2, 1919.99f, -3.0e-7f},
        {72, Kind::PointerUp, "", engine::ActionEdge::None, 2, 1.0f / 3.0f, 648.0f},
        {125, Kind::Action, "Throttle", engine::ActionEdge::Release},
    };
    // One state for each full second and one for the last frame: 125 frames give 60, 120 and 125.
    // The number of parts may differ between states.
    r.digests = {{60, {1, 2}}, {120, {3, 4, 5}}, {125, {~0ULL, 0}}};

    const engine::Result<Replay> back = Replay::FromText(r.ToText(), "r.replay");

    ASSERT_TRUE(back.ok()) << back.error().ToString();
    const Replay& b = back.value();
    EXPECT_EQ(b.version, r.version);
    EXPECT_EQ(b.level, r.level);
    EXPECT_EQ(b.seed, r.seed);
    EXPECT_EQ(b.autoplay, r.autoplay);
    EXPECT_EQ(b.debugKeys, r.debugKeys);
    EXPECT_EQ(b.content, r.content);
    EXPECT_EQ(b.profile, r.profile);
    EXPECT_EQ(b.frames, r.frames);
    EXPECT_EQ(b.events, r.events);
    EXPECT_EQ(b.digests, r.digests);
}

TEST(Replay, EveryOneByteEditOfAFileIsRefused) {
    Replay r;
    r.version = "0.1.0";
    r.level = 2;
    r.seed = 9;
    r.content = {{"tuning.json", 7}};
    r.profile = {{"Tutorial", 1}};
    r.frames = 61;
    r.events = {{12, Replay::Event::Kind::Action, "Jump", engine::ActionEdge::Tap}};
    r.digests = {{60, {0xabcULL, 0xdefULL}}, {61, {1, 2}}};
    const std::string text = r.ToText();
    // The unedited text has to be accepted first; otherwise every refusal below would pass without
    // proving anything.
    ASSERT_TRUE(Replay::FromText(text, "r").ok());

    for (size_t at = 0; at < text.size(); ++at) {
        for (const char to : {'0', '9', 'a', ' ', '\n'}) {
            // Writing the same character again is no edit, and that file would rightly be
            // accepted.
            if (text[at] == to) continue;
            std::string edited = text;
            edited[at] = to;
            EXPECT_FALSE(Replay::FromText(edited, "r").ok()) << "byte " << at << " made '" << to << "'";
        }
    }
    EXPECT_FALSE(Replay::FromText(text.substr(0, text.size() - 1), "r").ok()) << "the last byte cut";
    EXPECT_FALSE(Replay::FromText(Unsigned(text), "r").ok()) << "the checksum cut";
}

TEST(Replay, RefusesAFileThatDoesNotHoldTogetherAndSaysWhere) {
    // The checksum is taken off here and a fitting one is put on by Sign below. That way each
    // refusal must come from the check of the contents and not from the checksum.
    const std::string good = Unsigned(AutopilotReplay().ToText());
    // Changes the first match only. If the text is not there, the failure is recorded and the body
    // stays as it was, so a change of format shows up here by name.
    auto replace = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string body;
        const char* reason;
    };
    // The recording has 600 frames, so an entry at 601 lies past the end, while "7 tap Jump" is
    // within range but comes after later entries. Renaming state 120 to 121 leaves a gap at the
    // second full second.
    const Case cases[] = {
        {"another kind of file", replace("gearstorm-replay 1", "gearstorm-profile 1"),
         "not a Gearstorm replay"},
        {"a newer format", replace("gearstorm-replay 1", "gearstorm-replay 2"), "format 2"},
        {"a frame past the end", good + "601 tap Jump\n", "not between 1 and 600"},
        {"an unknown entry", replace("frames 600\n", "frames 600\n5 wiggle Jump\n"),
         "unknown entry \"wiggle\""},
        {"a state missing", replace("120 state", "121 state"), "expected the state of frame 120"},
        {"frames out of order", good + "7 tap Jump\n", "frames out of order"},
        {"no header", "gearstorm-replay 1\nframes 5\n", "lacks its version"},
    };
    for (const Case& c : cases) {
        const engine::Result<Replay> r = Replay::FromText(Sign(c.body), "bad.replay");
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error().ToString().find(c.reason), std::string::npos)
            << c.what << ": " << r.error().ToString();
        EXPECT_EQ(r.error().file, "bad.replay") << c.what;
    }
    const engine::Result<Replay> damaged = Replay::FromText(good + "check 0000000000000000\n", "d.replay");
    ASSERT_FALSE(damaged.ok());
    EXPECT_NE(damaged.error().reason.find("damaged or was edited"), std::string::npos)
        << damaged.error().reason;
}

TEST(Replay, SaveAndLoadGiveTheSameFileBack) {
    engine::test::TempDir dir;
    const std::string path = dir.File("race.replay");
    // Save returns an empty string on success and a message on failure, as the last check of this
    // test shows for a folder that does not exist.
    ASSERT_EQ(AutopilotReplay().Save(path), "");
    const engine::Result<Replay> loaded = Replay::Load(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    EXPECT_EQ(loaded.value().ToText(), AutopilotReplay().ToText());
    // A finished save must leave no partial file beside the replay.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    EXPECT_FALSE(Replay::Load(dir.File("none.replay")).ok());
    EXPECT_NE(AutopilotReplay().Save(dir.File("no/such/folder/r.replay")), "");
}

TEST(ReplayPlayback, AnAutopilotRacePlaysBackWithTheAutopilotOnlyWatchingToTheSameStates) {
    const Replay& recorded = AutopilotReplay();
    ASSERT_EQ(recorded.frames, 600);
    // 600 frames with a state every 60 make ten; the last frame is also a full second, so it adds
    // none.
    ASSERT_EQ(recorded.digests.size(), 10u);
    // A race without input would match on playback whatever became of the events, so the recording
    // must hold some.
    EXPECT_GT(CountActions(recorded, "Throttle"), 0u) << "the autopilot never pressed anything";

    // Through the text too: the file must carry every bit the race needs.
    const Playback direct = Play(recorded);
    const Playback fromText = Play(Replay::FromText(recorded.ToText(), "r").value());

    EXPECT_TRUE(direct.isMatching) << direct.verdict;
    EXPECT_TRUE(fromText.isMatching) << fromText.verdict;
}

TEST(ReplayPlayback, AChangedRaceIsReportedAtTheFirstSecondItShows) {
    const Replay& recorded = AutopilotReplay();
    struct Case {
        const char* what;
        std::function<void(Replay&)> edit;
        // Second s covers frames 60(s - 1) + 1 to 60s, and its state is taken at the last of them.
        // Frame 430 lies in 421 to 480, which is second 8; frame 200 lies in 181 to 240, which is
        // second 4; digests[3] is the state of frame 240, also second 4.
        int64_t second;
    };
    const Case cases[] = {
        {"the state of second 4 rewritten", [](Replay& r) { r.digests[3].parts[1] ^= 1; }, 4},
        {"the last state rewritten", [](Replay& r) { r.digests.back().parts[0] ^= 1; }, 10},
        {"a jump the player never made, in second 8",
         [](Replay& r) {
             Replay::Event jump;
             jump.frame = 430;
             jump.action = "Jump";
             jump.edge = engine::ActionEdge::Tap;
             // Finds the first event after frame 430 and inserts before it, which keeps the list
             // in frame order. With no later event this is end() and the jump is appended.
             auto at =
                 std::find_if(r.events.begin(), r.events.end(), [](const auto& e) { return e.frame > 430; });
             r.events.insert(at, jump);
         },
         8},
        {"an action this game does not have",
         [](Replay& r) {
             Replay::Event fly;
             fly.frame = 200;
             fly.action = "Fly";
             fly.edge = engine::ActionEdge::Press;
             auto at =
                 std::find_if(r.events.begin(), r.events.end(), [](const auto& e) { return e.frame > 200; });
             r.events.insert(at, fly);
         },
         4},
    };
    for (const Case& c : cases) {
        // The recording is shared by the whole program, so each case edits its own copy.
        Replay edited = recorded;
        c.edit(edited);
        const Playback p = Play(edited);
        EXPECT_FALSE(p.isMatching) << c.what;
        EXPECT_EQ(p.second, c.second) << c.what << ": " << p.verdict;
        EXPECT_NE(p.verdict.find("at second " + std::to_string(c.second)), std::string::npos) << p.verdict;
    }
}

TEST(ReplayPlayback, KeysAFocusLossAndAClickOnResumeComeBackInTheSameFrames) {
    // A person's run: boost, lose the window (the race pauses), come back and tap RESUME.
    const Replay recorded = Record(false, 540, [](GameFixture& fx, int64_t frame) {
        engine::Input& in = fx.world().input();
        // The test never releases this key. The focus loss at frame 320 lets go of it, which is
        // why two Throttle edges are expected further down.
        if (frame == 250) in.InjectKey(engine::Key::Right, true);
        if (frame == 300) in.InjectKey(engine::Key::Up, true);
        if (frame == 302) in.InjectKey(engine::Key::Up, false);
        if (frame == 320) in.InjectFocus(false);
        if (frame == 380) in.InjectFocus(true);
        if (frame == 400) in.InjectPointer(3, 752.0f, 512.0f, engine::PointerPhase::Down);  // RESUME
        // The finger comes up two points away from where it went down and still counts as a tap.
        // The race goes on in this frame and not in 400, because the button acts on the release.
        if (frame == 404) in.InjectPointer(3, 754.0f, 514.0f, engine::PointerPhase::Up);
    });
    using Kind = Replay::Event::Kind;
    auto has = [&recorded](int64_t frame, Kind kind) {
        return std::any_of(recorded.events.begin(), recorded.events.end(),
                           [&](const auto& e) { return e.frame == frame && e.kind == kind; });
    };
    EXPECT_TRUE(has(320, Kind::FocusLost));
    EXPECT_TRUE(has(380, Kind::FocusGained));
    EXPECT_TRUE(has(400, Kind::PointerDown));
    EXPECT_TRUE(has(404, Kind::PointerUp));
    EXPECT_EQ(CountActions(recorded, "Throttle"), 2u) << "pressed, then let go with the focus";

    const Playback p = Play(recorded);

    EXPECT_TRUE(p.isMatching) << p.verdict;
    // Checked before the indexing below, and it also shows that the playback ran every recorded
    // frame, the paused ones included.
    ASSERT_EQ(p.pausedAt.size(), 540u);
    EXPECT_FALSE(p.pausedAt[318]) << "frame 319";
    EXPECT_TRUE(p.pausedAt[319]) << "the focus loss paused the race in frame 320";
    EXPECT_TRUE(p.pausedAt[402]);
    EXPECT_FALSE(p.pausedAt[403]) << "the tap on RESUME let it go on in frame 404";
}

// Refusal returns an empty string when the replay fits this version and content, and otherwise a
// message naming what differs.
TEST(ReplayRefusal, NamesTheVersionOrTheContentFilesThatDiffer) {
    Replay r;
    r.version = "0.1.0";
    r.content = {{"levels/level01.json", 1}, {"tuning.json", 2}, {"skins.json", 3}};
    struct Case {
        const char* what;
        std::string version;
        std::vector<Replay::ContentFile> content;
        std::vector<const char*> mentions;
    };
    const Case cases[] = {
        {"the same", "0.1.0", r.content, {}},
        {"another version", "0.2.0", r.content, {"recorded by gearstorm 0.1.0", "this is gearstorm 0.2.0"}},
        {"a level changed",
         "0.1.0",
         {{"levels/level01.json", 9}, {"tuning.json", 2}, {"skins.json", 3}},
         {"other content", "levels/level01.json differs"}},
        {"a file added and one gone",
         "0.1.0",
         {{"levels/level01.json", 1}, {"tuning.json", 2}, {"levels/level99.json", 4}},
         {"levels/level99.json is new", "skins.json is gone"}},
    };
    for (const Case& c : cases) {
        const std::string refusal = ReplayPlayer::Refusal(r, "my.replay", c.version, c.content);
        // A case with no fragments is one that must be accepted, so both sides are empty together.
        EXPECT_EQ(refusal.empty(), c.mentions.empty()) << c.what << ": " << refusal;
        for (const char* m : c.mentions)
            EXPECT_NE(refusal.find(m), std::string::npos) << c.what << ": " << refusal;
    }
}

TEST(ContentDigest, ChangesWithWhatAFileHoldsNotWithHowItIsLaidOut) {
    namespace fs = std::filesystem;
    engine::test::TempDir dir;
    const fs::path copy = fs::path(dir.Path()) / "content";
    // Works on a copy in a temporary directory, because the test rewrites files and the shipped
    // ones must stay as they are.
    fs::copy(GEARSTORM_SOURCE_CONTENT_DIR, copy, fs::copy_options::recursive);
    const auto shipped = ContentDigest::Of(copy.string());
    ASSERT_TRUE(shipped.ok()) << shipped.error().ToString();
    auto has = [&](const char* path) {
        return std::any_of(shipped.value().begin(), shipped.value().end(),
                           [&](const auto& f) { return f.path == path; });
    };
    EXPECT_TRUE(has("levels/level04.json"));
    EXPECT_TRUE(has("bots/difficulty.json"));
    EXPECT_FALSE(has("art.json")) << "sprite shapes do not move a race";

    // Rewrites one file in the copy and compares the whole copy with the digest taken at the
    // start. Edits stay in place between calls, so the order counts: once the level has really
    // changed, every later comparison would name it as well.
    auto rewrite = [&](const char* file, const std::function<std::string(std::string)>& change) {
        std::ifstream in(copy / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // The stream is a temporary and closes at the end of this statement, so the digest below
        // reads the finished file.
        std::ofstream(copy / file, std::ios::trunc) << change(text);
        return ContentDigest::Compare(shipped.value(), ContentDigest::Of(copy.string()).value());
    };
    // Only blank space around the document changes, so no difference may be reported.
    EXPECT_EQ(rewrite("levels/level04.json", [](std::string t) { return "\n  " + t + "\n\n"; }), "");
    // A real change, but to a file the digest leaves out, so the answer is empty again.
    EXPECT_EQ(rewrite("art.json", [](std::string t) { return t.replace(t.find('{'), 1, "{\"x\":1,"); }), "");
    // Adds a member right after the first brace, which keeps the text valid JSON. This is the same
    // file that took extra blank space above without a difference, so the new member alone must
    // cause this one.
    EXPECT_EQ(
        rewrite("levels/level04.json", [](std::string t) { return t.replace(t.find('{'), 1, "{\"x\":1,"); }),
        "levels/level04.json differs");
}
