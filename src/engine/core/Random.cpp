/*
 * Produces repeatable numbers from a 64-bit seed. Integer, float and vector draws all advance the
 * same state through NextU32, so their order matters when a run is repeated. The rejection loops
 * can use up several draws for one result.
 */
#include "engine/core/Random.hpp"

namespace engine {

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

namespace {
uint64_t SplitMix64(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30u)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27u)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31u);
}
}  // namespace

uint64_t Random::Derive(uint64_t seed, uint64_t stream) { return SplitMix64(seed ^ SplitMix64(stream)); }

uint32_t Random::NextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps a rotation of 0 from shifting by 32, which is undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    // Rejection keeps the draw unbiased for spans that don't divide 2^32.
    const uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    // The limit is a multiple of the span: for a span of 10 it is 4294967290, and the six values
    // from there up are redrawn.
    uint32_t r = NextU32();
    while (r >= limit) r = NextU32();
    return lo + static_cast<int>(r % span);
}

float Random::value() {
    // 24 bits keep every result exactly representable, and 1.0 is reachable.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vector2 Random::insideUnitCircle() {
    // Points outside the circle are redrawn, not pulled in, which keeps the spread even.
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
