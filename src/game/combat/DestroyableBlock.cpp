/*
 * Builds a breakable wall from a level entry and runs it through a race. Register ties the
 * "crates" entry to Read, which takes the size, and Build, which makes the solid collider, a wider
 * trigger and the waiting boards. Start paints the wall from its collider's outline. A "Catcher"
 * entering the trigger leads to Burst, which swaps the wall for moving boards; each board's
 * DestroyTimer parks it again, and PostInit, run on enable, restores the wall. The collider, the
 * renderer and isDestroyed have to change together.
 */
#include "game/combat/DestroyableBlock.hpp"

#include <cmath>

#include "engine/content/JsonReader.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Tessellator.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/DestroyTimer.hpp"
#include "game/combat/HazardBuilder.hpp"
#include "game/combat/HazardFx.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/Ground.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/LevelMap.hpp"
#include "game/flow/LevelObjectRegistry.hpp"

namespace game {

using engine::Vector2;

namespace {

// A fixed scatter for the boards, the same on every run and drawing nothing from the
// race's random numbers.
float Spread(int i, int salt) {
    // Keeps the fractional part of a scaled sine, so results lie between 0 and 1. The salt gives
    // one board several unrelated values: 1 to 3 set its throw, 4 to 6 its place in the wall.
    const float v = std::sin(static_cast<float>(i * 12 + salt) * 12.9898f) * 43758.5453f;
    return v - std::floor(v);
}

// Boards wait in the wall drawn nowhere and out of the simulation, but switched on,
// so a burst mid-race builds no bodies.
void Park(engine::Rigidbody2D& piece) {
    piece.SetSimulated(false);
    if (auto* look = piece.GetComponentInChildren<engine::SpriteRenderer>()) look->SetEnabled(false);
}

}  // namespace

void DestroyableBlock::Start() {
    if (solid == nullptr) solid = GetComponent<engine::Collider2D>();
    if (solid == nullptr) return;
    bool isOpenSurface = false;
    const std::vector<Vector2> outline = Ground::Outline(*solid, isOpenSurface);
    // Fewer than three points enclose no area, so nothing is painted and renderer_ stays null,
    // which PostInit and Burst allow for.
    if (outline.size() < 3) return;
    polygon = outline;
    triangulation.clear();
    engine::Tessellator().Triangulate(polygon, triangulation);
    look_ = Ground::BuildLook(outline, false, 0.0f, material, materialScale, materialOffset, 11);
    renderer_ = gameObject()->AddComponent<engine::SpriteRenderer>();
    // The renderer points at look_, so the sprite has to be a member that outlives this call.
    renderer_->sprite = &look_;
    renderer_->sortingOrder = 19;
    // If the wall has already burst when Start runs, the new renderer has to be hidden to match.
    if (isDestroyed) renderer_->SetEnabled(false);
}

void DestroyableBlock::OnEnable() { PostInit(); }

void DestroyableBlock::PostInit() {
    isDestroyed = false;
    if (solid != nullptr) solid->SetEnabled(true);
    if (renderer_ != nullptr) renderer_->SetEnabled(true);
    for (engine::Rigidbody2D* piece : pieces) Park(*piece);
}

void DestroyableBlock::OnTriggerEnter2D(engine::Collider2D* other) {
    // Later entries stop here, so the level is told and the boards are thrown once for each time
    // the wall stands.
    if (isDestroyed || !other->gameObject()->CompareTag("Catcher")) return;
    if (LevelMap* map = GameController::Instance->levelManager->selectedLevelMap)
        map->Check(this, gameObject());
    isDestroyed = true;
    Burst();
}

void DestroyableBlock::Burst() {
    if (solid != nullptr) solid->SetEnabled(false);
    if (renderer_ != nullptr) renderer_->SetEnabled(false);
    const engine::Vector3 at = transform()->position();
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::Rigidbody2D* piece = pieces[i];
        const int k = static_cast<int>(i);
        if (i < pieceStarts.size()) {
            // z carries the board's angle, not a depth. Setting the pose again brings back boards
            // that tumbled away in an earlier burst.
            const engine::Vector3 p = pieceStarts[i];
            piece->transform()->SetLocalPose({p.x, p.y, 0.0f}, p.z);
        }
        piece->SetSimulated(true);
        if (auto* look = piece->GetComponentInChildren<engine::SpriteRenderer>()) look->SetEnabled(true);
        // The stopwatch last started when the board was enabled or thrown, so it is restarted to
        // give the board its full lifetime from this burst.
        if (auto* timer = piece->GetComponent<DestroyTimer>()) timer->Restart();
        // Boards fly 2 to 7 across and 3 to 9 up, with a spin of up to 720 either way. A Spread of
        // 0.5 in all three gives (4.5, 6) and no spin.
        piece->SetVelocity({2.0f + 5.0f * Spread(k, 1), 3.0f + 6.0f * Spread(k, 2)});
        piece->SetAngularVelocity(-720.0f + 1440.0f * Spread(k, 3));
    }
    if (burst != nullptr) burst->Play();
    HazardFx::PlayAt(scene(), breakSFX, at);
}

namespace {

DestroyableBlock::Def Read(const engine::JsonReader& entry) {
    DestroyableBlock::Def def;
    def.width = entry.OptInRange<float>("width", def.width, 0.4f, 6.0f);
    def.height = entry.OptInRange<float>("height", def.height, 0.4f, 6.0f);
    return def;
}

GroundMaterial CrateWood() {
    GroundMaterial m;
    m.fill = {0.75f, 0.54f, 0.29f};
    m.top = {0.85f, 0.66f, 0.4f};
    m.outline = {0.106f, 0.106f, 0.133f};
    m.detail = {0.56f, 0.38f, 0.2f};
    m.pattern = GroundMaterial::Pattern::Planks;
    return m;
}

engine::GameObject* Build(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                          const DestroyableBlock::Def& def) {
    engine::GameObject* root = HazardBuilder::Root(site, object, "Crates", "Ground", GameLayers::Ground);
    // A body of its own (standing still) so its catch zone below reports to it.
    root->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    auto* wall = root->AddComponent<engine::BoxCollider2D>();
    wall->size = {def.width, def.height};
    // Raised by half the height, so the wall stands on the object's origin instead of being
    // centred on it.
    wall->offset = {0.0f, def.height * 0.5f};
    wall->friction = 0.8f;
    auto* block = root->AddComponent<DestroyableBlock>();
    block->solid = wall;
    block->material = CrateWood();
    block->moveMaterial = block->material;
    // A little wider than the wall, so a bike's catcher meets it before the wheel does.
    engine::GameObject* catchZone = site.scene.CreateObject("Catch", root);
    catchZone->layer = GameLayers::Pickup;
    auto* zone = catchZone->AddComponent<engine::BoxCollider2D>();
    zone->isTrigger = true;
    zone->size = {def.width + 0.4f, def.height};
    zone->offset = {0.0f, def.height * 0.5f};
    // The count follows the wall's area: the default 1.0 by 1.6 gives 4 boards, and a 0.4 by 0.4
    // wall rounds to 0 and is lifted to 3.
    const int boards = std::max(3, static_cast<int>(std::lround(def.width * def.height * 2.5f)));
    for (int i = 0; i < boards; ++i) {
        engine::GameObject* board = site.scene.CreateObject("Board", root);
        board->layer = GameLayers::Dispose;
        // Centres stay within 40% of the width either side of the middle and between 15% and 85%
        // of the height. For the default wall that is x from -0.4 to 0.4 and y from 0.24 to 1.36.
        const float x = def.width * (Spread(i, 4) - 0.5f) * 0.8f;
        const float y = def.height * (0.15f + 0.7f * Spread(i, 5));
        const float angle = 180.0f * Spread(i, 6);
        board->transform().SetLocalPose({x, y, 0.0f}, angle);
        block->pieceStarts.push_back({x, y, angle});
        auto* body = board->AddComponent<engine::Rigidbody2D>();
        body->SetMass(0.3f);
        auto* shape = board->AddComponent<engine::BoxCollider2D>();
        shape->size = {0.55f, 0.12f};
        shape->bounciness = 0.3f;
        HazardBuilder::Look(site, board, "Look", "crate_plank", {0.0f, 0.0f}, 19);
        // Park replaces the default Destroy because pieces holds plain pointers to these boards
        // and a later burst throws the same ones again.
        board->AddComponent<DestroyTimer>()->ending = DestroyTimer::Ending::Park;
        body->SetSimulated(false);
        block->pieces.push_back(body);
    }
    block->burst = HazardBuilder::Effect(site, root, "CrateBurst", {0.0f, def.height * 0.5f});
    block->breakSFX = HazardBuilder::Clip(site, "crateBreak");
    return root;
}

}  // namespace

void DestroyableBlock::Register(LevelObjectRegistry& registry) {
    registry.Add<Def>("crates", {"width", "height"}, Read, Build);
}

}  // namespace game
