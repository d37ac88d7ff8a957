// SPDX-License-Identifier: MIT
#pragma once

// The calculate command without a window: reads the three input texts, checks them in order and
// either names the first failing check or gives the two result texts. Windows, tools and tests all
// run the command through here.

#include "extended.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace calc {

enum class Field { None, Diameter, Wall, Length };

struct Inputs {
    std::string_view diameterMm;
    std::string_view wallMm;
    std::string_view lengthM; // empty: no length
    std::int32_t metal = 0;
};

// Show `message` as an error, then empty `emptied` and move the focus to `focus` (None: leave it).
struct InputError {
    std::string_view message;
    Field emptied = Field::None;
    Field focus = Field::None;

    bool operator==(const InputError&) const = default;
};

struct Results {
    std::string massPerMetre;
    std::string totalMass; // empty when no length, or a length of zero, was given

    bool operator==(const Results&) const = default;
};

using Outcome = std::variant<InputError, Results>;

template <class T> using MassFormulaIn = T (*)(std::int32_t metal, T d, T s, T l);
using MassFormula = MassFormulaIn<Number>;

inline constexpr std::string_view kDiameterSyntaxError = "Синтаксическая ошибка ввода диаметра !";
inline constexpr std::string_view kWallSyntaxError = "Синтаксическая ошибка ввода стенки !";
inline constexpr std::string_view kWallTooThickError =
    "Стенка не может быть больше половины диаметра !";
inline constexpr std::string_view kLengthSyntaxError = "Синтаксическая ошибка ввода длины !";

// Throws FloatFault when reading or computing overflows or turns invalid; nothing is to be
// changed then.
Outcome Calculate(const Inputs& inputs, std::string_view decimalSymbol);
Outcome Calculate(const Inputs& inputs, std::string_view decimalSymbol, MassFormula massFormula);

// The command in one number type: calc::Extended, or long double where it is the x87 format.
template <class T>
Outcome CalculateIn(const Inputs& inputs, std::string_view decimalSymbol,
                    MassFormulaIn<T> massFormula);

} // namespace calc
