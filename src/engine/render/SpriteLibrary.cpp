/*
 * Keeps sprites on the heap under their names, and fills itself from parsed documents by passing
 * each loaded sprite through Add.
 */
#include "engine/render/SpriteLibrary.hpp"

#include "engine/render/SpriteLoader.hpp"

namespace engine {

const Sprite* SpriteLibrary::Add(std::string name, Sprite sprite) {
    auto it = sprites_.find(name);
    // Assigning into the existing object keeps its address, so pointers handed out earlier stay
    // good.
    if (it != sprites_.end()) {
        *it->second = std::move(sprite);
        return it->second.get();
    }
    auto owned = std::make_unique<Sprite>(std::move(sprite));
    // Taken before ownership moves into the map; the move leaves the sprite where it is.
    const Sprite* raw = owned.get();
    sprites_.emplace(std::move(name), std::move(owned));
    return raw;
}

const Sprite* SpriteLibrary::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it != sprites_.end() ? it->second.get() : nullptr;
}

std::optional<ContentError> SpriteLibrary::LoadFile(const std::filesystem::path& path) {
    Result<SpriteLoader::NamedSprites> loaded = SpriteLoader::LoadLibraryFile(path);
    if (!loaded) return loaded.error();
    // Reached once the whole document has parsed, so a failed load leaves the library as it was.
    // Names already present are replaced.
    for (auto& [name, sprite] : loaded.value()) Add(name, std::move(sprite));
    return std::nullopt;
}

std::optional<ContentError> SpriteLibrary::LoadText(std::string_view json, const std::string& fileName) {
    Result<SpriteLoader::NamedSprites> loaded = SpriteLoader::ParseLibraryText(json, fileName);
    if (!loaded) return loaded.error();
    for (auto& [name, sprite] : loaded.value()) Add(name, std::move(sprite));
    return std::nullopt;
}

void SpriteLibrary::Tessellate() const {
    for (const auto& [name, sprite] : sprites_) sprite->Tessellate();
}

}  // namespace engine
