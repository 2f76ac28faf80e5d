// Mounts every weapon kind on the player's bike in a running level, holds its trigger
// and saves what it looks like, a few frames into each, as PNG files; then drops one and
// follows its tumble, fires a bullet at a bot's head, a rocket at a bot and lays a mine
// in a bot's way; last, on SENTRY_LEVEL, waits for a turret's beam and shows where the
// ground stops it. The quickest way to judge a weapon's art and its shot. It draws
// off-screen, so it needs no display.
//
//   weaponshots OUTDIR [LEVEL] [SEED] [ZOOM] [CONTENT_DIR] [SENTRY_LEVEL]
//
// ZOOM is the camera's half height in world units (the race's is 4.2; 1.6 by default).
// Files are named NN-kind-fFF.png (FF: frames since the trigger was first pulled).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SdlRenderer.hpp"
#include "game/app/ContentLoader.hpp"
#include "game/app/GameWorld.hpp"
#include "game/app/HeadlessGame.hpp"
#include "game/combat/BulletAbstract.hpp"
#include "game/combat/BulletManager.hpp"
#include "game/combat/Sentry.hpp"
#include "game/combat/WeaponAbstract.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/CameraFlow.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/riders/RaceHost.hpp"

#ifndef GEARSTORM_SOURCE_CONTENT_DIR
#define GEARSTORM_SOURCE_CONTENT_DIR "content"
#endif

namespace {

using engine::Vector3;
using game::PlayerController;
using game::Weapon;

PlayerController& Player() { return *PlayerController::Instance; }

struct Shots {
    game::HeadlessGame& game;
    engine::SdlRenderer& renderer;
    std::filesystem::path dir;
    float zoom = 1.6f;
    int sceneNumber = 0;

    engine::Scene& scene() { return game.world().scene(); }
    void Step(int frames, const std::function<void()>& each = {}) {
        for (int i = 0; i < frames; ++i) {
            if (each) each();
            scene().Step(1);
        }
    }
    // Where the pictures look; by default the player's bike.
    std::function<Vector3()> focus = [] { return Player().BodyPosition() + Vector3{0.4f, 0.5f, 0.0f}; };

    void Save(const std::string& name, int frame) {
        if (engine::Camera* cam = game.world().render().camera()) {
            cam->orthographicSize = zoom;
            // Closer than the race camera looks: centre on what is being shown.
            const Vector3 at = focus();
            const Vector3 was = cam->transform()->position();
            cam->transform()->SetPosition({at.x, at.y, was.z});
        }
        game.world().render().Render(renderer);
        char file[160];
        std::snprintf(file, sizeof file, "%02d-%s-f%03d.png", sceneNumber, name.c_str(), frame);
        const engine::RenderStatus status = renderer.Screenshot((dir / file).string());
        if (!status.ok) std::fprintf(stderr, "weaponshots: %s: %s\n", file, status.message.c_str());
    }
    // Runs `each` every frame and saves the frames `at`, counted from the first.
    void Take(const std::string& name, const std::vector<int>& at, const std::function<void()>& each) {
        ++sceneNumber;
        int frame = 0;
        for (int wanted : at) {
            Step(wanted - frame, each);
            frame = wanted;
            Save(name, wanted);
        }
    }
};

// The bot nearest the player, moved `dx` from the player on the same track.
game::BotController* BotBeside(float dx) {
    auto* arena =
        dynamic_cast<game::ArenaLevelMap*>(game::GameController::Instance->levelManager->selectedLevelMap);
    if (arena == nullptr) return nullptr;
    game::BotController* best = nullptr;
    for (game::BotController* bot : arena->bots) {
        if (bot->isInit && !bot->isDead && bot->gameObject()->activeSelf()) best = bot;
    }
    if (best == nullptr) return nullptr;
    const Vector3 at = Player().BodyPosition();
    best->SetPosition({at.x + dx, at.y + 0.4f, 0.0f});
    best->GetRB()->SetVelocity(Player().GetRB()->velocity());
    best->currentHealth = best->maxHealth = 100000.0f;  // it has to live through every scene
    return best;
}

// Sends a projectile of `type` from `from` at `to`, for the player's side.
game::BulletAbstract* FireAt(game::BulletType type, Vector3 from, Vector3 to, float speed, float damage) {
    game::BulletAbstract* b = game::BulletManager::Instance->Get(type);
    if (b == nullptr) return nullptr;
    const engine::Vector2 d = (to - from).xy().Normalized();
    b->SetUp(damage);
    b->Launch(from, {d.x * speed, d.y * speed, 0.0f}, "Enemy");
    return b;
}

Vector3 HeadOf(const game::BikeControllerAbstract& rider) {
    return rider.parts.Part(game::FigurePart::Head)->TransformPoint({0.0f, 0.17f, 0.0f});
}

// The turret of the player's round the player is nearest, or nullptr.
game::Sentry* NearestSentry() {
    const game::RaceHost* race = game::RaceHost::Instance;
    engine::Transform* root = race != nullptr ? race->RoundRoot(Player().currentRound) : nullptr;
    if (root == nullptr) return nullptr;
    game::Sentry* best = nullptr;
    float bestD = 1e9f;
    for (game::Sentry* s : root->gameObject()->GetComponentsInChildren<game::Sentry>(false)) {
        const float d = std::fabs(s->transform()->position().x - Player().BodyPosition().x);
        if (d < bestD) {
            bestD = d;
            best = s;
        }
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: weaponshots OUTDIR [LEVEL] [SEED] [ZOOM] [CONTENT_DIR]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const int level = argc > 2 ? std::atoi(argv[2]) : 2;
    const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const float zoom = argc > 4 ? static_cast<float>(std::atof(argv[4])) : 1.6f;
    const std::string dir = argc > 5 ? argv[5] : GEARSTORM_SOURCE_CONTENT_DIR;
    const int sentryLevel = argc > 6 ? std::atoi(argv[6]) : 13;
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    auto content = game::ContentLoader::LoadAll(dir);
    if (!content) {
        std::fprintf(stderr, "weaponshots: bad content: %s\n", content.error().ToString().c_str());
        return 1;
    }
    std::string error;
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::CreateOffscreen({1280, 720}, error);
    if (!renderer) {
        std::fprintf(stderr, "weaponshots: cannot draw: %s\n", error.c_str());
        return 1;
    }
    game::HeadlessGame::Options options;
    options.seed = seed;
    options.startLevel = level;
    options.autoplay = true;
    const auto shared = std::make_shared<const game::GameContent>(std::move(content).value());
    // One race at a time: the turret's level gets a game of its own once this one is gone.
    auto game = std::make_unique<game::HeadlessGame>(shared, options);
    Shots shots{*game, *renderer, out, zoom};

    int waited = 0;
    while (!game::CameraFlow::Instance->startRace && waited++ < 60 * 10) shots.Step(1);
    shots.Step(60 * 3);  // on the way, past the start

    game::WeaponManager& weapons = *game::WeaponManager::Instance;
    for (int kind = 0; kind < game::kWeaponKindCount; ++kind) {
        const auto w = static_cast<Weapon>(kind);
        game::WeaponAbstract* weapon = weapons.Get(kind);
        if (weapon == nullptr) continue;
        const int slot = weapon->weaponType;
        Player().AttachWeapon(weapon);
        Player().currentHealth = Player().maxHealth;
        // Something to hit: a bot just ahead of the front weapons, just behind the rear ones.
        const bool isMelee = w == Weapon::Saw || w == Weapon::Knife;
        BotBeside(slot == 1 ? -1.6f : (isMelee ? 0.9f : 2.6f));
        shots.Step(10);
        std::vector<int> frames = {2, 6, 12, 24};
        if (w == Weapon::LaserGun) frames = {10, 50, 70, 90, 130};
        if (w == Weapon::FlameThrower) frames = {4, 12, 24, 40};
        if (w == Weapon::MineLauncher) frames = {2, 8, 20, 40};
        const std::string name(game::WeaponName(w));
        shots.Take(name, frames, [slot] {
            Player().currentHealth = Player().maxHealth;
            if (slot == 0) Player().UsePrimaryWeapon();
            if (slot == 1) Player().UseSecondaryWeapon();
        });
        if (w == Weapon::LaserGun) shots.Step(90);
        Player().Dispose(slot);
        shots.Step(30);
    }

    // A drop: the weapon comes off its holder, tossed up, and tumbles on the track.
    game::WeaponAbstract* weapon = weapons.Get(static_cast<int>(Weapon::MLG));
    Player().AttachWeapon(weapon);
    shots.Step(20);
    ++shots.sceneNumber;
    Player().Dispose(weapon->weaponType);
    shots.Save("drop", 0);
    // The pictures stay on the dropped weapon rather than the bike riding away from it.
    shots.focus = [weapon] { return weapon->transform()->position() + Vector3{0.0f, 0.3f, 0.0f}; };
    int at = 0;
    for (int f : {4, 10, 18, 28, 40, 60}) {
        shots.Step(f - at);
        at = f;
        shots.Save("drop", f);
    }
    shots.focus = [] { return Player().BodyPosition() + Vector3{1.2f, 0.5f, 0.0f}; };
    shots.zoom = 2.0f;

    // A bullet at a bot's head: the head shot's doubled damage and its call.
    if (game::BotController* bot = BotBeside(2.6f)) {
        // Held still, so the bullet meets the head before anything else of it.
        bot->isActive = false;
        const auto each = [bot] { bot->GetRB()->SetVelocity({0.0f, 0.0f}); };
        shots.Step(20, each);
        shots.focus = [bot] { return HeadOf(*bot) + Vector3{0.0f, 0.3f, 0.0f}; };
        FireAt(game::BulletType::Bullet, HeadOf(*bot) - Vector3{0.7f, 0.0f, 0.0f}, HeadOf(*bot), 6.0f, 10.0f);
        shots.Take("headshot", {4, 10, 20, 34}, each);
        bot->isActive = true;
    }
    // A rocket into a bot: the blast, the knock-up and the smoke.
    if (game::BotController* bot = BotBeside(3.2f)) {
        const auto each = [bot] {};
        shots.Step(2, each);
        // From above the track, so a slope in between does not take the rocket first.
        const Vector3 at = bot->BodyPosition() + Vector3{0.0f, 0.6f, 0.0f};
        shots.focus = [at] { return at; };
        FireAt(game::BulletType::Rocket, at + Vector3{-2.0f, 1.2f, 0.0f}, at, 6.0f, 20.0f);
        shots.Take("rocket", {6, 12, 20, 32, 50}, each);
    }
    // A mine laid ahead of a bot, which rides onto it.
    if (game::BotController* bot = BotBeside(-4.0f)) {
        const Vector3 lay = Player().BodyPosition() + Vector3{-1.0f, 0.6f, 0.0f};
        game::BulletAbstract* mine =
            FireAt(game::BulletType::Mine, lay, lay - Vector3{0.0f, 1.0f, 0.0f}, 1.0f, 20.0f);
        // On the mine until it goes off, then where it went off.
        Vector3 last = lay;
        shots.focus = [mine, last]() mutable {
            if (mine != nullptr && mine->IsActive()) last = mine->transform()->position();
            return last + Vector3{0.0f, 0.6f, 0.0f};
        };
        shots.Take("mine", {10, 40, 70, 100, 130, 160}, [] {});
    }

    const int scenes = shots.sceneNumber;
    game.reset();
    // A turret's beam, on a level that has turrets: it burns as far as the ground lets it.
    game::HeadlessGame sentryGame(shared, [&] {
        game::HeadlessGame::Options o = options;
        o.startLevel = sentryLevel;
        return o;
    }());
    Shots beam{sentryGame, *renderer, out, 2.4f, scenes};
    waited = 0;
    while (!game::CameraFlow::Instance->startRace && waited++ < 60 * 10) beam.Step(1);
    game::Sentry* sentry = nullptr;
    // Ride on until a turret is near and burning.
    for (int f = 0; f < 60 * 120 && sentry == nullptr; ++f) {
        beam.Step(1);
        Player().currentHealth = Player().maxHealth;
        game::Sentry* near = NearestSentry();
        if (near != nullptr && near->isBeaming() && near->BeamTimeLeft() > 1.8f &&
            std::fabs(near->transform()->position().x - Player().BodyPosition().x) < 12.0f)
            sentry = near;
    }
    if (sentry != nullptr) {
        beam.focus = [sentry] {
            const Vector3 tip = sentry->tip->position();
            const Vector3 back = sentry->back->position();
            const float dir = tip.x >= back.x ? 1.0f : -1.0f;
            return tip + Vector3{dir * sentry->beamReach() * 0.5f, 0.2f, 0.0f};
        };
        beam.Take("sentry", {2, 30, 90}, [] { Player().currentHealth = Player().maxHealth; });
    } else {
        std::fprintf(stderr, "weaponshots: no turret fired near the player on level %d\n", sentryLevel);
    }
    std::printf("weaponshots: %d scenes in %s\n", beam.sceneNumber, out.string().c_str());
    return 0;
}
