// SPDX-License-Identifier: MIT
// The calculation on typical inputs, in each number type: calc::Extended, and the x87 unit where
// it exists.
#include "calculate.h"
#include "format_fixed.h"
#include "pipe_mass.h"
#include "read_decimal.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

using calc::Extended;

// A 57 x 3.5 mm pipe, 12 m long, of carbon steel: about 4.62 kg a metre and 55.4 kg in all.
constexpr std::string_view kDiameter = "57";
constexpr std::string_view kWall = "3.5";
constexpr std::string_view kLength = "12";

template <class T> T Read(std::string_view text) {
    return *calc::ReadDecimalIn<T>(text);
}

template <class T> void ReadDecimal(benchmark::State& state, std::string_view text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        auto value = calc::ReadDecimalIn<T>(text);
        benchmark::DoNotOptimize(value);
    }
}

template <class T> void CalcMass(benchmark::State& state) {
    T d = Read<T>("0.057");
    T s = Read<T>("0.0035");
    T l = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(l);
        auto mass = calc::CalcMassIn<T>(calc::kCarbonSteel, d, s, l);
        benchmark::DoNotOptimize(mass);
    }
}

template <class T> void FormatFixed(benchmark::State& state, std::string_view text, int digits) {
    T value = Read<T>(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        auto text = calc::FormatFixedIn<T>(value, 6, digits, ".");
        benchmark::DoNotOptimize(text);
    }
}

// The whole calculate command: three readings, the formula and two formattings.
template <class T> void Calculate(benchmark::State& state) {
    calc::Inputs inputs{kDiameter, kWall, kLength, calc::kCarbonSteel};
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        auto outcome = calc::CalculateIn<T>(inputs, ".", &calc::CalcMassIn<T>);
        benchmark::DoNotOptimize(outcome);
    }
}

// The same list for each type, named "<type>/<benchmark>".
template <class T> void Register(const std::string& type) {
    const auto add = [&](const std::string& name, auto function, auto... arguments) {
        benchmark::RegisterBenchmark((type + "/" + name).c_str(), function, arguments...);
    };
    add("ReadDecimal/integer", ReadDecimal<T>, kDiameter);
    add("ReadDecimal/fraction", ReadDecimal<T>, kWall);
    add("ReadDecimal/exponent", ReadDecimal<T>, std::string_view("  1.25E+3"));
    add("CalcMass", CalcMass<T>);
    add("FormatFixed/mass_per_metre", FormatFixed<T>, std::string_view("4.6178"), 2);
    add("FormatFixed/total_mass", FormatFixed<T>, std::string_view("55.414"), 1);
    add("FormatFixed/exponent_form", FormatFixed<T>, std::string_view("1997580.4"), 1);
    add("FormatFixed/far_out", FormatFixed<T>, std::string_view("1.234e-4000"), 1);
    add("Calculate", Calculate<T>);
}

const bool registered = [] {
#ifdef TUBOLIN_HAVE_X87
    Register<long double>("x87");
#endif
    Register<Extended>("software");
    return true;
}();

} // namespace
