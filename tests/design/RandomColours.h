#pragma once

#include "check/CssColour.h"

#include <cstdint>
#include <random>

namespace kelvora {

// Colours from a fixed seed, the same on every machine: the raw output of the engine, whose
// sequence the standard fixes, cut into channels.
class RandomColours {
public:
    explicit RandomColours(std::uint32_t seed) : engine_(seed) {}

    RgbColour Next()
    {
        const std::uint32_t bits = engine_();
        return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                static_cast<std::uint8_t>(bits >> 16)};
    }

private:
    std::mt19937 engine_;
};

}  // namespace kelvora
