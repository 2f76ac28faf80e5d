#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/ComponentPool.hpp"
#include "engine/core/Published.hpp"
#include "engine/core/Scene.hpp"
#include "game/riders/Config.hpp"

namespace game {

class BotController;

// The bot pool: bots are made from one template, reused between levels, and the pool
// grows only when every bot it has is in use.
class AIManager : public engine::Component, public engine::Published<AIManager> {
public:
    // Read when the first bot is built.
    engine::Template botTemplate;
    Config config;

    void Awake() override { Publish(); }

    // A free bot, or a new one. It is handed out still switched off: the caller sets it
    // up (which switches it on where it should stand) before asking for another.
    BotController* Get();
    // Builds bots until the pool holds `count`, so a race does not build them mid-race.
    void Prewarm(int count);
    // Takes back the bots that died this round.
    void ClearUnuse();
    // Takes back every bot.
    void ClearAll();
    const engine::ComponentPool<BotController>& pool() const { return pool_; }

private:
    void PreparePool();

    engine::ComponentPool<BotController> pool_;
};

}  // namespace game
