#pragma once
// The generators' source of chance: one fixed engine, so that a seed always
// gives the same data.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace tachosynth {

class SynthRandom {
public:
    explicit SynthRandom(std::uint32_t seed) : engine_(seed) {}

    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }
    // 0 to below - 1; 0 when below is 0.
    std::uint32_t Random(std::uint32_t below) { return below ? Next() % below : 0; }
    // n decimal digits.
    std::string Digits(std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + Random(10)));
        return s;
    }

private:
    std::mt19937 engine_;
};

}  // namespace tachosynth
