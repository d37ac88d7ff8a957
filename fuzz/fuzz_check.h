// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A failed check is a finding: libFuzzer keeps the input that caused it.
inline void Require(const std::string& failure) {
    if (failure.empty())
        return;
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
}
