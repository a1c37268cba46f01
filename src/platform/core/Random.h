#pragma once
// The one seedable random source of the engine. Integer ranges exclude their upper bound; float ranges
// include both bounds. The sequence for a seed is the same on every platform.

#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    float value();

private:
    std::uint64_t next();
    std::uint64_t state_[4] = {};
};

}  // namespace platform
