/*
 * Builds a replay from a running game by reading the input state after each simulated frame and
 * appending what changed to the event list. Each AfterFrame call advances the frame count first,
 * then captures input and, on full seconds, a digest, so all of them carry the same frame number.
 * Finish closes the recording with a digest of the last frame.
 */
#include "game/app/ReplayRecorder.hpp"

#include <algorithm>

#include "engine/input/Input.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/RaceDigest.hpp"
#include "game/ui/HudPainter.hpp"

namespace game {

// Whatever frames, events and digests the header brings are dropped, so only its description of
// the run survives.
ReplayRecorder::ReplayRecorder(GameWorld& world, Replay header) : world_(world), replay_(std::move(header)) {
    replay_.frames = 0;
    replay_.events.clear();
    replay_.digests.clear();
}

void ReplayRecorder::AfterFrame() {
    ++replay_.frames;
    CaptureInput();
    if (replay_.frames % Replay::kFramesPerSecond == 0) AddDigest();
}

Replay ReplayRecorder::Finish() {
    // Adds the closing digest unless the last frame already has one: 150 frames give digests at
    // 60, 120 and 150, while 120 frames give just 60 and 120. Call it before the world moves on,
    // since the digest reads its present state.
    if (replay_.frames > 0 && (replay_.digests.empty() || replay_.digests.back().frame != replay_.frames))
        AddDigest();
    return replay_;
}

void ReplayRecorder::AddDigest() { replay_.digests.push_back({replay_.frames, RaceDigest::Of(world_)}); }

void ReplayRecorder::CaptureInput() {
    const engine::Input& in = world_.input();
    const int64_t frame = replay_.frames;
    using Kind = Replay::Event::Kind;
    // Focus first: playing it back releases every device, as it did here.
    auto focus = [&](Kind kind) {
        Replay::Event ev;
        ev.frame = frame;
        ev.kind = kind;
        replay_.events.push_back(ev);
    };
    if (in.focusLost()) focus(Kind::FocusLost);
    if (in.focusGained()) focus(Kind::FocusGained);
    const engine::InputActions& actions = in.actions();
    for (int i = 0; i < actions.actionCount(); ++i) {
        const engine::ActionId id{i};
        const engine::ActionEdge edge = actions.EdgeOf(id);
        // Only changes are written; an action held down without a new edge leaves no event.
        if (edge == engine::ActionEdge::None) continue;
        Replay::Event ev;
        ev.frame = frame;
        ev.kind = Kind::Action;
        ev.action = actions.actionName(id);
        ev.edge = edge;
        replay_.events.push_back(std::move(ev));
    }
    // Pointers only matter to the screens' buttons, which read them on the canvas; held
    // ones are written again only when they move.
    const HudPainter* hud = world_.hud();
    for (int i = 0; i < in.pointerCount(); ++i) {
        const engine::Pointer& p = in.GetPointer(i);
        const engine::Vector2 at = hud != nullptr ? hud->ToCanvas(p.position) : p.position;
        auto last =
            std::find_if(pointers_.begin(), pointers_.end(), [&](const auto& e) { return e.first == p.id; });
        auto add = [&](Kind kind) {
            Replay::Event ev;
            ev.frame = frame;
            ev.kind = kind;
            ev.pointer = p.id;
            ev.x = at.x;
            ev.y = at.y;
            replay_.events.push_back(ev);
        };
        // A new press is written even if nothing moved. A held pointer resting at (100, 50) adds
        // nothing until it reaches, say, (101, 50); one with no remembered place, such as one
        // already held when recording began, gets a move first.
        if (p.pressedThisFrame) {
            add(Kind::PointerDown);
        } else if (p.isDown &&
                   (last == pointers_.end() || last->second.x != at.x || last->second.y != at.y)) {
            add(Kind::PointerMove);
        }
        // Not an else branch: a pointer pressed and released within one frame needs both events,
        // down before up.
        if (p.releasedThisFrame) add(Kind::PointerUp);
        if (p.isDown) {
            if (last == pointers_.end()) {
                pointers_.emplace_back(p.id, at);
            } else {
                last->second = at;
            }
        } else if (last != pointers_.end()) {
            // Forgetting a released pointer keeps its old place from being compared with a later
            // hold under the same id.
            pointers_.erase(last);
        }
    }
}

}  // namespace game
