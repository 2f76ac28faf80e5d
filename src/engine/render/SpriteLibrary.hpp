#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/ContentError.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

// Owns sprites by name so renderers can share them through plain pointers. A pointer
// stays valid for the library's life: adding a sprite under a taken name swaps the art
// in place, so renderers pointing at it show the new one.
class SpriteLibrary {
public:
    const Sprite* Add(std::string name, Sprite sprite);
    const Sprite* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    size_t size() const { return sprites_.size(); }
    // Every sprite's mesh made now (see Sprite::Tessellate), so no frame has to.
    void Tessellate() const;

    // A {"sprites": {...}} document (see SpriteLoader.hpp). All or nothing: a bad file
    // adds no sprite.
    std::optional<ContentError> LoadFile(const std::filesystem::path& path);
    std::optional<ContentError> LoadText(std::string_view json, const std::string& fileName);

private:
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace engine
