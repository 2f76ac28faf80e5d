/*
 * Folds the running race into a list of 64-bit hashes, so that two runs can be compared part by
 * part. Of reads the world's clocks and random state, then the published game controller, its
 * arena and the player. Each rider gets a hash of its own, so a mismatch points at one rider,
 * which PartName puts into words.
 */
#include "game/app/RaceDigest.hpp"

#include <cstring>
#include <type_traits>

#include "engine/core/Scene.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/Replay.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"

namespace game {

namespace {

// Bit for bit: a state that differs in the last place of a float differs.
class Mix {
public:
    template <class T>
    Mix& operator<<(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        // The running hash seeds the next call, so both the values and the order they are fed in
        // shape the result.
        hash_ = Replay::Hash({bytes, sizeof(T)}, hash_);
        return *this;
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = Replay::Hash({});
};

void Body(Mix& m, const engine::Rigidbody2D* rb) {
    // A missing body feeds one false and a present one leads with true, so the two cases never
    // feed the same bytes.
    if (rb == nullptr || rb->body() == nullptr) {
        m << false;
        return;
    }
    const engine::Vector2 p = rb->position();
    const engine::Vector2 v = rb->velocity();
    m << true << p.x << p.y << rb->rotation() << v.x << v.y << rb->angularVelocity();
}

uint64_t Rider(const BikeControllerAbstract& r) {
    Mix m;
    m << r.isInit << r.isActive << r.gameObject()->activeInHierarchy() << r.isDead << r.isFinished;
    m << r.currentRound << r.currentHealth << r.throttleValue << r.velocity.x << r.velocity.y;
    m << r.isGround << r.isThrottling << r.isBreaking;
    Body(m, r.GetRB());
    Body(m, r.wheelRB);
    Body(m, r.GetStickmanRB());
    return m.value();
}

}  // namespace

std::vector<uint64_t> RaceDigest::Of(GameWorld& world) {
    std::vector<uint64_t> parts;
    engine::Scene& scene = world.scene();
    Mix race;
    race << scene.time.time << scene.time.timeScale << scene.time.fixedDeltaTime << scene.random.state();
    const GameController* gc = GameController::Instance;
    const ArenaLevelMap* arena = nullptr;
    if (gc != nullptr) {
        race << gc->currentLevel << gc->isLevelDone;
        if (gc->levelManager != nullptr)
            arena = dynamic_cast<const ArenaLevelMap*>(gc->levelManager->selectedLevelMap);
    }
    if (arena != nullptr) {
        race << arena->isFinished << arena->totalKill << arena->startTime << arena->didBotArrive
             << arena->bots.size();
    }
    parts.push_back(race.value());
    // A missing player still takes index 1, as a plain 0, which keeps the bots at the indexes
    // PartName expects.
    parts.push_back(PlayerController::Instance != nullptr ? Rider(*PlayerController::Instance) : 0);
    if (arena != nullptr) {
        for (const BotController* bot : arena->bots) parts.push_back(Rider(*bot));
    }
    return parts;
}

std::string RaceDigest::PartName(size_t index) {
    if (index == 0) return "the race";
    if (index == 1) return "the player";
    // Bots begin at index 2, so index 3 reads "bot 2".
    return "bot " + std::to_string(index - 1);
}

}  // namespace game
