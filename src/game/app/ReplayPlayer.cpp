/*
 * Replays a recorded run by feeding its events back as injected input and comparing state digests.
 * For each simulated frame the caller runs BeforeFrame, then the simulation, then AfterFrame; the
 * frame counter only advances in AfterFrame. Two cursors walk the recorded events and digests
 * forward without going back, so both lists must be in frame order. The first mismatch is stored
 * with its frame, turns both hooks into no-ops and is what Verdict reports.
 */
#include "game/app/ReplayPlayer.hpp"

#include "engine/input/Input.hpp"
#include "game/app/ContentDigest.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/RaceDigest.hpp"
#include "game/ui/HudPainter.hpp"

namespace game {

std::string ReplayPlayer::Refusal(const Replay& replay, const std::string& name, const std::string& version,
                                  const std::vector<Replay::ContentFile>& content) {
    const std::string again = " Record it again (tools/rerecord for the committed ones).";
    if (replay.version != version) {
        return name + " was recorded by gearstorm " + replay.version + "; this is gearstorm " + version +
               ", which may race differently, so it is not played." + again;
    }
    // An empty string from the comparison means the content agrees; any other text is quoted in
    // the refusal as the reason.
    const std::string differs = ContentDigest::Compare(replay.content, content);
    if (!differs.empty()) {
        return name + " was recorded with other content (" + differs +
               "), which may race differently, so it is not played." + again;
    }
    return {};
}

// Both arguments are kept as references, so the world and the replay must outlive the player.
ReplayPlayer::ReplayPlayer(GameWorld& world, const Replay& replay) : world_(world), replay_(replay) {
    // Only the recording presses anything now.
    world_.input().actions().SetBindingsEnabled(false);
    world_.input().actions().ClearActionOverrides();
    // Pointers were recorded on the canvas and come back on it.
    if (HudPainter* hud = world_.hud()) hud->toCanvas = [](engine::Vector2 at) { return at; };
}

void ReplayPlayer::BeforeFrame() {
    if (isFinished()) return;
    // frame_ counts the frames already finished, so the one about to run is one higher; the first
    // is frame 1, as in the recording.
    const int64_t frame = frame_ + 1;
    engine::Input& in = world_.input();
    engine::InputActions& actions = in.actions();
    using Kind = Replay::Event::Kind;
    // Events of one frame are applied in list order, which keeps the order in which they were
    // recorded. The cursor stays on the first event of a later frame.
    for (; nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame <= frame; ++nextEvent_) {
        const Replay::Event& ev = replay_.events[nextEvent_];
        switch (ev.kind) {
        case Kind::Action: {
            const engine::ActionId id = actions.Find(ev.action);
            // Actions are recorded by name and looked up here, so the playback doesn't depend on
            // their numbering. An unknown name ends the playback before this frame is simulated.
            if (!id.isValid()) {
                differingFrame_ = frame;
                Differ("the recording presses \"" + ev.action + "\", which this game does not have");
                return;
            }
            actions.ApplyEdge(id, ev.edge);
            break;
        }
        case Kind::FocusLost:
            in.InjectFocus(false);
            break;
        case Kind::FocusGained:
            in.InjectFocus(true);
            break;
        case Kind::PointerDown:
            in.InjectPointer(ev.pointer, ev.x, ev.y, engine::PointerPhase::Down);
            break;
        case Kind::PointerMove:
            in.InjectPointer(ev.pointer, ev.x, ev.y, engine::PointerPhase::Move);
            break;
        case Kind::PointerUp:
            in.InjectPointer(ev.pointer, ev.x, ev.y, engine::PointerPhase::Up);
            break;
        }
    }
}

void ReplayPlayer::AfterFrame() {
    if (isFinished()) return;
    ++frame_;
    // Most frames have no digest. One recorded for frame 120 is compared only once frame_ reaches
    // 120, so a difference found there may have arisen anywhere in frames 61 to 120.
    if (nextDigest_ >= replay_.digests.size() || replay_.digests[nextDigest_].frame != frame_) return;
    const std::vector<uint64_t>& recorded = replay_.digests[nextDigest_++].parts;
    const std::vector<uint64_t> played = RaceDigest::Of(world_);
    if (played == recorded) return;
    differingFrame_ = frame_;
    std::string what;
    // Only parts present on both sides can be compared by index. With 4 recorded and 3 played,
    // parts 0 to 2 are compared, and the text below then reports 2 bots against 1, since the first
    // two parts are the race and the player.
    const size_t common = std::min(recorded.size(), played.size());
    for (size_t i = 0; i < common; ++i) {
        if (recorded[i] != played[i]) what += (what.empty() ? "" : ", ") + RaceDigest::PartName(i);
    }
    if (recorded.size() != played.size()) {
        what += (what.empty() ? "" : "; ") + std::to_string(recorded.size() - 2) + " bots were recorded, " +
                std::to_string(played.size() - 2) + " race now";
    }
    Differ(what);
}

// The caller sets differingFrame_ itself, because BeforeFrame and AfterFrame count the current
// frame differently.
void ReplayPlayer::Differ(const std::string& what) {
    isDiffering_ = true;
    difference_ = what;
}

std::string ReplayPlayer::Verdict(const std::string& name) const {
    if (isDiffering_) {
        return name + " differs from the recording at second " + std::to_string(differingSecond()) +
               " (frame " + std::to_string(differingFrame_) + "): " + difference_;
    }
    if (isMatching()) {
        return name + " matches its recording: " + std::to_string(replay_.frames) + " frames, " +
               std::to_string(replay_.digests.size()) + " states";
    }
    return name + " stopped at frame " + std::to_string(frame_) + " of " + std::to_string(replay_.frames);
}

}  // namespace game
