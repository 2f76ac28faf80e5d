#pragma once

#include <vector>

#include "engine/core/Component.hpp"

namespace game {

// A level of the catalogue: its object's direct children are the rounds (laps).
class LevelMap : public engine::Component {
public:
    int level = -1;
    std::vector<engine::Transform*> rounds;
    std::vector<engine::Transform*> originRounds;
    int currentRound = -1;
    LevelMap* next = nullptr;
    bool isInit = false;

    virtual void Init(int totalRound);
    virtual int GetTotalRound() const { return static_cast<int>(rounds.size()); }
    virtual void SetUp(int levelNumber);
    // Scene objects report events of the running level here, passing themselves.
    virtual void Check(engine::Component* sender, engine::GameObject* obj) {}
    virtual void Show() {}

    // Whether `object` belongs to a round other than `round` (a searching ray can reach
    // the track of the round above where it dips); objects of no round belong to none.
    bool IsOtherRoundsTrack(const engine::Transform& object, int round) const;

    void Active();
    void Deactive();
    void DelayNext() {}
    void Show(int round, float delay) {}
};

}  // namespace game
