#include "game/riders/AIManager.hpp"

#include "game/riders/BotController.hpp"

namespace game {

BotController* AIManager::Get() {
    for (BotController* bot : list) {
        if (!bot->gameObject()->activeSelf()) return bot;
    }
    engine::GameObject* made = scene().Instantiate(botTemplate, transform());
    made->name = "Bot " + std::to_string(list.size());
    made->SetActive(false);
    auto* bot = made->GetComponent<BotController>();
    list.push_back(bot);
    return bot;
}

void AIManager::ClearUnuse() {
    for (BotController* bot : list) {
        if (bot->isDead) bot->gameObject()->SetActive(false);
    }
}

void AIManager::ClearAll() {
    for (BotController* bot : list) {
        if (bot->gameObject()->activeSelf()) bot->gameObject()->SetActive(false);
    }
}

}  // namespace game
