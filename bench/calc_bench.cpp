// SPDX-License-Identifier: MIT
#include "calculate.h"
#include "format_fixed.h"
#include "pipe_mass.h"
#include "read_decimal.h"

#include <benchmark/benchmark.h>

#include <string_view>

namespace {

// A 57 x 3.5 mm pipe, 12 m long, of carbon steel: about 4.62 kg a metre and 55.4 kg in all.
constexpr std::string_view kDiameter = "57";
constexpr std::string_view kWall = "3.5";
constexpr std::string_view kLength = "12";
constexpr long double kMassPerMetre = 4.6178L;
constexpr long double kTotalMass = 55.414L;

void ReadDecimal(benchmark::State& state, std::string_view text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        auto value = calc::ReadDecimal(text);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK_CAPTURE(ReadDecimal, integer, kDiameter);
BENCHMARK_CAPTURE(ReadDecimal, fraction, kWall);
BENCHMARK_CAPTURE(ReadDecimal, exponent, std::string_view("  1.25E+3"));

void CalcMass(benchmark::State& state) {
    long double d = 0.057L;
    long double s = 0.0035L;
    long double l = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(l);
        auto mass = calc::CalcMass(calc::kCarbonSteel, d, s, l);
        benchmark::DoNotOptimize(mass);
    }
}
BENCHMARK(CalcMass);

void FormatFixed(benchmark::State& state, long double value, int digits) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        auto text = calc::FormatFixed(value, 6, digits, ".");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK_CAPTURE(FormatFixed, mass_per_metre, kMassPerMetre, 2);
BENCHMARK_CAPTURE(FormatFixed, total_mass, kTotalMass, 1);
BENCHMARK_CAPTURE(FormatFixed, exponent_form, 1997580.4L, 1);

// The whole calculate command: three readings, the formula and two formattings.
void Calculate(benchmark::State& state) {
    calc::Inputs inputs{kDiameter, kWall, kLength, calc::kCarbonSteel};
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        auto outcome = calc::Calculate(inputs, ".");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(Calculate);

} // namespace
