/*
 * Implements the headless game that tests step by hand. The content is loaded on first use and
 * shared by later fixtures, while each fixture owns its own game. All the stepping helpers go
 * through Step, which advances the scene in fixed frames of 1/60 second.
 */
#include "support/GameFixture.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/app/ContentLoader.hpp"
#include "game/combat/Sentry.hpp"
#include "game/combat/WeaponTrigger.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/LevelMap.hpp"

namespace testing_support {

std::shared_ptr<const game::GameContent> GameFixture::Content() {
    static std::shared_ptr<const game::GameContent> content = [] {
        const char* overrideDir = std::getenv("GEARSTORM_TEST_CONTENT");
        auto loaded =
            game::ContentLoader::LoadAll(overrideDir != nullptr ? overrideDir : GEARSTORM_SOURCE_CONTENT_DIR);
        // No test can run without content, so a failed load prints its reason and ends the whole
        // program.
        if (!loaded) {
            std::fprintf(stderr, "shipped content does not load: %s\n", loaded.error().ToString().c_str());
            std::abort();
        }
        return std::make_shared<const game::GameContent>(std::move(loaded).value());
    }();
    return content;
}

GameFixture::GameFixture() : GameFixture(Options{}) {}

GameFixture::GameFixture(const Options& options) : game_(Content(), options, options.prepareProfile) {}

void GameFixture::Step(int frames) { scene().Step(frames, 1.0f / 60.0f); }

// Adding 0.5 before the cast rounds to the nearest frame: 0.6 seconds becomes 36.5 and so 36
// frames. Anything under 1/120 second steps no frame.
void GameFixture::StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

// The condition is tested before each step and once after the last, so one that already holds
// costs no frame.
bool GameFixture::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(1);
    }
    return done();
}

bool GameFixture::HasEvent(const std::string& name) const {
    const auto& events = game_.analytics().events;
    return std::find(events.begin(), events.end(), name) != events.end();
}

void GameFixture::ClearArmoury() {
    const game::LevelMap* map = game::GameController::Instance->levelManager->selectedLevelMap;
    if (map == nullptr) return;
    for (game::WeaponTrigger* pickup : map->gameObject()->GetComponentsInChildren<game::WeaponTrigger>())
        pickup->gameObject()->SetActive(false);
    for (game::Sentry* sentry : map->gameObject()->GetComponentsInChildren<game::Sentry>())
        sentry->gameObject()->SetActive(false);
}

}  // namespace testing_support
