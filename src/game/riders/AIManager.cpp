/*
 * Sets the bot pool up on the first Get or Prewarm, then lends bots out and takes back either the
 * dead ones or all of them.
 */
#include "game/riders/AIManager.hpp"

#include <string>

#include "game/riders/BotController.hpp"

namespace game {

void AIManager::PreparePool() {
    // Later calls stop here, so a botTemplate assigned after the pool is set up has no effect.
    if (pool_.hasTemplate()) return;
    pool_.SetTemplate(scene(), botTemplate, transform());
    pool_.activateOnGet = false;
    pool_.onCreate = [this](BotController& bot) {
        bot.gameObject()->name = "Bot " + std::to_string(pool_.size());
    };
}

BotController* AIManager::Get() {
    PreparePool();
    return pool_.Get();
}

void AIManager::Prewarm(int count) {
    PreparePool();
    pool_.Prewarm(count);
}

void AIManager::ClearUnuse() {
    pool_.ReleaseIf([](const BotController& bot) { return bot.isDead; });
}

void AIManager::ClearAll() { pool_.ReleaseAll(); }

}  // namespace game
