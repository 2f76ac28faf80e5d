/*
 * Finds or builds the textures for a piece of text. A list ordered by use owns the strings and
 * textures, and a hash map leads from a key to its list node. A hit moves the node to the front; a
 * miss adds one there, rasterises it, then evicts from the back. Map keys view strings inside the
 * nodes, so a map entry has to go before its node does.
 */
#include "engine/render/TextCache.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Font.hpp"

namespace engine {

size_t TextCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string_view>()(k.text);
    const size_t extra = static_cast<size_t>(k.pixelSize) * 1315423911u ^
                         static_cast<size_t>(k.outline) << 20 ^ static_cast<size_t>(k.bold) << 28 ^
                         static_cast<size_t>(k.align) << 30;
    return h ^ (extra + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

TextCache::TextCache(SDL_Renderer* renderer, Font* regular, Font* bold, size_t capacity)
    : renderer_(renderer), regular_(regular), bold_(bold), capacity_(std::max<size_t>(capacity, 1)) {
    // One spare slot, because Get inserts before it evicts.
    entries_.reserve(capacity_ + 1);
}

TextCache::~TextCache() { Clear(); }

int TextCache::QuantizePixels(float pixels) {
    const float px = std::clamp(pixels, 4.0f, 256.0f);
    if (px <= 24.0f) return static_cast<int>(std::lround(px));
    if (px <= 64.0f) return static_cast<int>(std::lround(px / 2.0f)) * 2;
    return static_cast<int>(std::lround(px / 4.0f)) * 4;
}

void TextCache::Destroy(Entry& entry) {
    for (SDL_Texture** t : {&entry.fill, &entry.outline}) {
        if (*t == nullptr) continue;
        SDL_DestroyTexture(*t);
        *t = nullptr;
        --texturesLive_;
    }
}

void TextCache::Clear() {
    for (Node& n : lru_) Destroy(n.entry);
    entries_.clear();
    lru_.clear();
}

void TextCache::SetCapacity(size_t capacity) {
    capacity_ = std::max<size_t>(capacity, 1);
    EvictToCapacity();
}

void TextCache::EvictToCapacity() {
    while (lru_.size() > capacity_) {
        Node& victim = lru_.back();
        // Must precede pop_back: erasing hashes and compares the key, whose text lives in the
        // victim.
        entries_.erase(victim.key);
        Destroy(victim.entry);
        lru_.pop_back();
    }
}

SDL_Texture* TextCache::MakeTexture(Font& font, std::string_view text, int pixelSize, int outline,
                                    TextAlign align, SizeI& size) {
    SDL_Surface* surface = font.Render(text, pixelSize, outline, align);
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // Read before the surface is freed, and set even if texture creation failed.
    size = {surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    ++texturesCreated_;
    ++texturesLive_;
    return texture;
}

const TextCache::Entry& TextCache::Get(std::string_view text, int pixelSize, bool bold, int outlinePixels,
                                       TextAlign align) {
    // Alignment only changes how the lines of a multi-line text sit against each other.
    const int alignKey = text.find('\n') == std::string_view::npos ? 0 : static_cast<int>(align) + 1;
    const Key probe{text, pixelSize, std::max(outlinePixels, 0), bold, alignKey};
    if (auto it = entries_.find(probe); it != entries_.end()) {
        ++hits_;
        // Splicing relinks the node without moving it, so the iterator in the map stays valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->entry;
    }
    ++misses_;
    Font* font = bold && bold_ != nullptr ? bold_ : regular_;
    lru_.push_front(Node{std::string(text), {}, {}});
    Node& node = lru_.front();
    node.key = probe;
    // The probe views the caller's characters, which may not outlive this call, so the stored key
    // is pointed at the node's own copy.
    node.key.text = node.text;
    node.entry.pixelSize = pixelSize;
    node.entry.outlinePixels = probe.outline;
    if (font != nullptr && !text.empty()) {
        node.entry.fill = MakeTexture(*font, text, pixelSize, 0, align, node.entry.fillSize);
        if (probe.outline > 0) {
            node.entry.outline =
                MakeTexture(*font, text, pixelSize, probe.outline, align, node.entry.outlineSize);
        }
    }
    entries_.emplace(node.key, lru_.begin());
    // Capacity is at least 1, so the new front entry survives. The returned reference lasts until
    // a later eviction or Clear.
    EvictToCapacity();
    return lru_.front().entry;
}

SizeI TextCache::Measure(std::string_view text, int pixelSize, bool bold) {
    // A miss here rasterises and caches the text, so a later Get with the same key and no outline
    // is a hit.
    return Get(text, pixelSize, bold).fillSize;
}

}  // namespace engine
