/*
 * Makes "block" entries in level data into game objects. Register hands the registry two
 * functions: Read turns an entry into a Def, and Build turns that Def into a solid box that looks
 * like the chapter's ground.
 */
#include "game/flow/Block.hpp"

#include "engine/content/JsonReader.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameLayers.hpp"
#include "game/flow/Ground.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/flow/LevelObjectRegistry.hpp"

namespace game {

namespace {

Block::Def Read(const engine::JsonReader& entry) {
    Block::Def def;
    // The default goes in as the fallback, so an entry with neither field gives a block 2 wide and
    // 1 high.
    def.width = entry.OptInRange<float>("width", def.width, 0.3f, 30.0f);
    def.height = entry.OptInRange<float>("height", def.height, 0.3f, 20.0f);
    return def;
}

engine::GameObject* Build(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                          const Block::Def& def) {
    engine::GameObject* go = site.scene.CreateObject("Block", site.round);
    go->transform().SetLocalPosition({object.position.x, object.position.y, 0.0f});
    go->tag = "Ground";
    go->layer = GameLayers::Ground;
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->size = {def.width, def.height};
    // Raising the box by half its height puts the object's position at the bottom centre: height 1
    // at y 2 covers y 2 to 3.
    box->offset = {0.0f, def.height * 0.5f};
    box->friction = 0.8f;
    auto* look = go->AddComponent<Ground>();
    look->material = LevelBuilder::ChapterMaterial(LevelBuilder::ChapterOf(site.content, site.chapter));
    look->moveMaterial = look->material;
    look->seed = static_cast<uint32_t>(object.position.x * 31.0f) + 5u;
    go->AddComponent<Block>();
    return go;
}

}  // namespace

void Block::Register(LevelObjectRegistry& registry) {
    registry.Add<Def>("block", {"width", "height"}, Read, Build);
}

}  // namespace game
