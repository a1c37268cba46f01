#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& s : state_) s = splitMix(x);
}

// xoshiro256**: small, fast and the same everywhere.
std::uint64_t Random::next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    const std::uint32_t bits = static_cast<std::uint32_t>(next() >> 40);
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::range(float minInclusive, float maxInclusive) {
    const float u = value();
    // The top draw is the upper bound itself: min + (max - min) × 1 can round just below it.
    if (u >= 1.0f) return maxInclusive;
    const float v = minInclusive + (maxInclusive - minInclusive) * u;
    // Rounding may step just outside; bounds given the wrong way round still give a value between them.
    const float low = std::min(minInclusive, maxInclusive), high = std::max(minInclusive, maxInclusive);
    return std::clamp(v, low, high);
}

}  // namespace platform
