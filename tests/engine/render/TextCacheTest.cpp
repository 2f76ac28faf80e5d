/*
 * Exercises font lookup and the cache that turns strings into textures, on a software renderer so
 * that sizes and texture counts can be checked without a window. The fixture opens the regular
 * font, and each cache test then builds a cache with the capacity it needs. From there the cache's
 * counters for hits, textures made, textures alive and entries held show what was reused and what
 * was drawn anew.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <memory>
#include <string>

#include "engine/render/Font.hpp"
#include "engine/render/FontLocator.hpp"
#include "engine/render/TextCache.hpp"

using namespace engine;

TEST(FontLocator, FindsDejaVuOrSaysWhy) {
    const FontLocator::Match regular = FontLocator::Regular();
    ASSERT_TRUE(regular.found()) << regular.error;
    EXPECT_NE(regular.path.find("DejaVuSans"), std::string::npos) << regular.path;
    const FontLocator::Match bold = FontLocator::Bold();
    ASSERT_TRUE(bold.found()) << bold.error;
    EXPECT_NE(bold.path, regular.path);

    // fontconfig answers every query with something; a substitute is not a match.
    const FontLocator::Match missing =
        FontLocator::Find("Gearstorm Imaginary Sans", "Gearstorm Imaginary Sans");
    EXPECT_FALSE(missing.found());
    EXPECT_TRUE(missing.path.empty());
    EXPECT_NE(missing.error.find("Gearstorm Imaginary Sans"), std::string::npos) << missing.error;
}

namespace {

// Textures on the software renderer of a plain surface: no display needed.
class TextCacheTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body but TearDown still runs, so the raw pointers start
    // null and are tested before they are freed.
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        const FontLocator::Match match = FontLocator::Regular();
        ASSERT_TRUE(match.found()) << match.error;
        std::string error;
        font = Font::Open(match.path, error);
        ASSERT_NE(font, nullptr) << error;
    }
    void TearDown() override {
        // Order matters: the cache goes while the renderer its textures belong to still exists,
        // the font closes before TTF_Quit, and the renderer goes before the surface it draws into.
        cache.reset();
        font.reset();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
        TTF_Quit();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Font> font;
    std::unique_ptr<TextCache> cache;
};

}  // namespace

TEST_F(TextCacheTest, SteadyTextIsRasterisedOnce) {
    // Capacity 8 leaves room for the six entries made below, so nothing is evicted and `first` can
    // still be read near the end.
    cache = std::make_unique<TextCache>(renderer, font.get(), nullptr, 8);
    const TextCache::Entry& first = cache->Get("Lap 1/3", 32, false);
    ASSERT_NE(first.fill, nullptr);
    EXPECT_GT(first.fillSize.width, first.fillSize.height);
    for (int frame = 0; frame < 10; ++frame) cache->Get("Lap 1/3", 32, false);
    EXPECT_EQ(cache->texturesCreated(), 1);
    EXPECT_EQ(cache->hits(), 10);

    // Each of size, weight, outline and (for several lines) alignment is its own texture.
    cache->Get("Lap 1/3", 48, false);
    cache->Get("Lap 1/3", 32, true);  // no bold face given: drawn regular, cached apart
    const TextCache::Entry& ringed = cache->Get("Lap 1/3", 32, false, 2);
    ASSERT_NE(ringed.outline, nullptr);
    // An outline of 2 pixels adds 2 on the left and 2 on the right, hence 4.
    EXPECT_EQ(ringed.outlineSize.width, ringed.fillSize.width + 4);
    cache->Get("Lap 1/3", 32, false, 0, TextAlign::Right);  // one line: alignment does not matter
    EXPECT_EQ(cache->size(), 4u);
    const TextCache::Entry& two = cache->Get("Best\nlap", 32, false, 0, TextAlign::Center);
    EXPECT_GT(two.fillSize.height, first.fillSize.height * 3 / 2);
    cache->Get("Best\nlap", 32, false, 0, TextAlign::Right);
    EXPECT_EQ(cache->size(), 6u);
}

TEST_F(TextCacheTest, StaysWithinItsBoundDroppingTheLeastRecentlyUsed) {
    cache = std::make_unique<TextCache>(renderer, font.get(), nullptr, 4);
    // Twenty scores and one lap text pass through four slots. The lap text is touched after each
    // score, so what remains is that text and Score 17, 18 and 19.
    for (int i = 0; i < 20; ++i) {
        cache->Get("Score " + std::to_string(i), 24, false, 1);
        cache->Get("Lap 1/3", 24, false);  // used every frame, so never the oldest
    }
    EXPECT_EQ(cache->size(), 4u);
    EXPECT_EQ(cache->texturesLive(), 1 + 3 * 2);  // the lap text, and three outlined scores
    const int64_t created = cache->texturesCreated();
    cache->Get("Lap 1/3", 24, false);
    cache->Get("Score 19", 24, false, 1);
    EXPECT_EQ(cache->texturesCreated(), created);
    cache->Get("Score 0", 24, false, 1);  // long gone
    // Drawing Score 0 again costs two textures, its fill and its outline.
    EXPECT_EQ(cache->texturesCreated(), created + 2);

    cache->SetCapacity(1);
    EXPECT_EQ(cache->size(), 1u);
    cache->Clear();
    EXPECT_EQ(cache->texturesLive(), 0);
}

// 12.4 goes down to 12, 25 up to 26 and 66 up to 68, so the steps widen as text grows. The ends
// are clamped: 0.5 gives 4 and 1000 gives 256.
TEST(TextCacheSizes, RoundToACoarseLadder) {
    const struct {
        float pixels;
        int rasterised;
    } cases[] = {{0.5f, 4},   {12.4f, 12}, {24.0f, 24}, {25.0f, 26},
                 {41.2f, 42}, {64.0f, 64}, {66.0f, 68}, {1000.0f, 256}};
    for (const auto& c : cases) EXPECT_EQ(TextCache::QuantizePixels(c.pixels), c.rasterised) << c.pixels;
    // A slow zoom across 40..41 pixels reuses one texture.
    EXPECT_EQ(TextCache::QuantizePixels(40.2f), TextCache::QuantizePixels(40.9f));
}
