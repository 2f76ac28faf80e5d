#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "engine/core/Scene.hpp"
#include "game/flow/Config.hpp"

namespace game {

class BotController;

// The bot pool: bots are made from one template, reused between levels, and the pool
// grows only when every bot it has is in use.
class AIManager : public engine::Component, public engine::Published<AIManager> {
public:
    engine::Template botTemplate;
    std::vector<BotController*> list;
    Config config;

    void Awake() override { Publish(); }

    // The first inactive bot, or a new one. It is handed out still switched off:
    // the caller sets it up before asking for another.
    BotController* Get();
    void ClearUnuse();
    void ClearAll();
};

}  // namespace game
