#pragma once

#include <cstdint>
#include <string>

#include "game/app/Replay.hpp"

namespace game {

class GameWorld;

// Plays a replay into a game world built from its header: before every frame it feeds
// the input recorded for that frame (the player's own devices are shut out), after it
// compares the race's digest when one is due. The first difference ends the playback.
class ReplayPlayer {
public:
    // Checks that a replay belongs to this game and this content: empty when it does,
    // else the reason to refuse it.
    static std::string Refusal(const Replay& replay, const std::string& name, const std::string& version,
                               const std::vector<Replay::ContentFile>& content);

    ReplayPlayer(GameWorld& world, const Replay& replay);

    void BeforeFrame();
    void AfterFrame();
    // Every recorded frame has been played, or one differed.
    bool isFinished() const { return isDiffering_ || frame_ >= replay_.frames; }
    bool isMatching() const { return !isDiffering_ && frame_ >= replay_.frames; }
    int64_t frames() const { return frame_; }
    // The first second that differs (0 while none does).
    int64_t differingSecond() const { return isDiffering_ ? Replay::SecondOf(differingFrame_) : 0; }
    // One line for the player: that it matched, or where and what differs.
    std::string Verdict(const std::string& name) const;

private:
    void Differ(const std::string& what);

    GameWorld& world_;
    const Replay& replay_;
    int64_t frame_ = 0;
    size_t nextEvent_ = 0;
    size_t nextDigest_ = 0;
    bool isDiffering_ = false;
    int64_t differingFrame_ = 0;
    std::string difference_;
};

}  // namespace game
