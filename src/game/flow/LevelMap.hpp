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

    void Active();
    void Deactive();
    void DelayNext() {}
    void Show(int round, float delay) {}
};

}  // namespace game
