#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/SizeI.hpp"
#include "engine/render/TextStyle.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Font;

// Rendered strings as textures, keyed by (text, pixel size, bold, outline, alignment)
// and bounded by a least-recently-used limit: a steady frame whose texts do not change
// creates no texture. Glyphs are rasterised white and tinted when drawn, so colour is not
// part of the key; sizes are rounded to a coarse ladder (QuantizePixels) and scaled the
// last few percent, so a zooming camera does not rasterise a new texture every frame.
class TextCache {
public:
    struct Entry {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;  // the fattened glyphs, when an outline was asked for
        SizeI fillSize;
        SizeI outlineSize;
        int outlinePixels = 0;
        int pixelSize = 0;
    };

    TextCache(SDL_Renderer* renderer, Font* regular, Font* bold, size_t capacity = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Rasterises on a miss (evicting the entry used longest ago when full). Entries with
    // no texture mean the text could not be rendered; they are kept so it is not retried
    // every frame.
    const Entry& Get(std::string_view text, int pixelSize, bool bold, int outlinePixels = 0,
                     TextAlign align = TextAlign::Left);
    // Size of the rendered text box.
    SizeI Measure(std::string_view text, int pixelSize, bool bold);

    void SetCapacity(size_t capacity);
    size_t capacity() const { return capacity_; }
    size_t size() const { return entries_.size(); }
    void Clear();

    int64_t hits() const { return hits_; }
    int64_t misses() const { return misses_; }
    int64_t texturesCreated() const { return texturesCreated_; }
    int64_t texturesLive() const { return texturesLive_; }

    // The size text of `pixels` is rasterised at.
    static int QuantizePixels(float pixels);

private:
    struct Key {
        std::string_view text;
        int pixelSize = 0;
        int outline = 0;
        bool bold = false;
        int align = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Node {
        std::string text;  // owns what the key's view points at; list nodes never move
        Key key;
        Entry entry;
    };

    SDL_Texture* MakeTexture(Font& font, std::string_view text, int pixelSize, int outline, TextAlign align,
                             SizeI& size);
    void Destroy(Entry& entry);
    void EvictToCapacity();

    SDL_Renderer* renderer_;
    Font* regular_;
    Font* bold_;
    size_t capacity_;
    std::list<Node> lru_;  // most recently used first
    std::unordered_map<Key, std::list<Node>::iterator, KeyHash> entries_;
    Entry missing_;
    int64_t hits_ = 0;
    int64_t misses_ = 0;
    int64_t texturesCreated_ = 0;
    int64_t texturesLive_ = 0;
};

}  // namespace engine
