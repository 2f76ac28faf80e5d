#pragma once

namespace engine {

// What an action did in one frame, as far as anyone reading it can tell: pressed and
// still held, released, or pressed and released again before the frame was resolved.
// A recorder keeps these per frame; feeding them back through the action overrides
// gives the same held / down / up answers.
enum class ActionEdge { None, Press, Release, Tap };

}  // namespace engine
