// SPDX-License-Identifier: MIT
#include "information.h"

#include "build_id.h"

namespace app {
namespace {

constexpr int kSeparatorLength = 130;
constexpr const char* kGap = "\r\n\r\n";

} // namespace

void DashLine(int count, std::string& line) {
    for (int i = 0; i < count; ++i)
        line += '-';
}

std::string InformationText() {
    std::string separator1;
    std::string separator2;
    DashLine(kSeparatorLength, separator1);
    DashLine(kSeparatorLength, separator2);
    std::string text = "tubolin. Версия " TUBOLIN_VERSION_LABEL;
    text += kGap;
    text += "Калькулятор для расчета массы погонного метра стальных труб";
    text += kGap;
    text += separator1;
    text += kGap;
    text += "Введите диаметр, стенку, длину (не обязательно) и нажмите кнопку расчет.";
    text += kGap;
    text += separator2;
    text += kGap;
    text += "Масса расчитывается по формуле:";
    text += kGap;
    // The ring area needs the quarter: without it the line would promise four times the mass the
    // program shows.
    text += "масса = плотность * Pi * длина * (нар.диам.^2 - вн.диам.^2) / 4";
    text += kGap;
    text += "где: ^2 - квадрат; Pi - 3.14; плотность зависит от типа металла.";
    return text;
}

} // namespace app
