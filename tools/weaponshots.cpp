// Mounts every weapon kind on the player's bike in a running level, holds its trigger
// and saves what it looks like, a few frames into each, as PNG files; then drops one and
// follows its tumble. The quickest way to judge a weapon's art and its shot. It draws
// off-screen, so it needs no display.
//
//   weaponshots OUTDIR [LEVEL] [SEED] [ZOOM] [CONTENT_DIR]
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
#include "game/combat/WeaponAbstract.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/CameraFlow.hpp"
#include "game/riders/PlayerController.hpp"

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
    game::HeadlessGame game(std::make_shared<const game::GameContent>(std::move(content).value()), options);
    Shots shots{game, *renderer, out, zoom};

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
    std::printf("weaponshots: %d scenes in %s\n", shots.sceneNumber, out.string().c_str());
    return 0;
}
