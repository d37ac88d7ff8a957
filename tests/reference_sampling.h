// SPDX-License-Identifier: MIT
#pragma once

// Seeds, sample counts and failure reports for the randomized reference tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

// The sanitizer build lowers this: its samples run several times slower.
#ifndef TUBOLIN_REFERENCE_SAMPLES
#define TUBOLIN_REFERENCE_SAMPLES 1000000
#endif

namespace reference {

using Random = std::mt19937_64;

inline constexpr int kSamples = TUBOLIN_REFERENCE_SAMPLES;

// Fixed, so that every run checks the same samples; TUBOLIN_REFERENCE_SEED picks others.
inline std::uint64_t Seed() {
    const char* text = std::getenv("TUBOLIN_REFERENCE_SEED");
    return text ? std::strtoull(text, nullptr, 0) : 20240601;
}

inline int Uniform(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

inline bool OneIn(Random& random, int n) {
    return Uniform(random, 1, n) == 1;
}

// Reports the first few failures with the seed: one fault tends to fail thousands of samples.
class FailureLog {
public:
    explicit FailureLog(std::optional<std::uint64_t> seed = std::nullopt) : seed_(seed) {}
    FailureLog(const FailureLog&) = delete;
    FailureLog& operator=(const FailureLog&) = delete;
    ~FailureLog() {
        if (count_ > kShown)
            ADD_FAILURE() << count_ << " failures in all" << SeedNote();
    }

    void Add(const std::string& failure) {
        if (!failure.empty() && ++count_ <= kShown)
            ADD_FAILURE() << failure << SeedNote();
    }

private:
    std::string SeedNote() const { return seed_ ? " (seed " + std::to_string(*seed_) + ")" : ""; }

    static constexpr int kShown = 10;
    std::optional<std::uint64_t> seed_;
    int count_ = 0;
};

} // namespace reference
