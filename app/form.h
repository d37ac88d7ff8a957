// SPDX-License-Identifier: MIT
#pragma once

// The window as both editions build it: its settings, the seventeen controls with their places,
// texts and hints, and the texts the handlers show. Places are in pixels at 96 dpi; each edition
// scales them by its own resolution.

#include "calculate.h"

#include <array>
#include <string_view>

namespace app {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

enum class ControlKind { Label, Edit, ComboBox, Button };

struct Control {
    std::string_view name{};
    ControlKind kind = ControlKind::Label;
    Rect rect{};
    std::string_view text{};
    std::string_view hint{};     // empty: no hint
    int tabOrder = -1;           // -1: takes no focus
    std::string_view labelFor{}; // a label names this control for screen readers
    bool underlined = false;
    bool readOnly = false;
    bool isDefault = false; // pressed by Enter outside another button
};

inline constexpr int kDesignDpi = 96;
inline constexpr int kClientWidth = 223;
inline constexpr int kClientHeight = 206;
inline constexpr std::string_view kCaption = "метры -> кг";

// 8 points, 11 pixels at 96 dpi.
inline constexpr int kFontPoints = 8;
inline constexpr int kFontPixels = 11;

inline constexpr std::array<std::string_view, 2> kMetals = {"углеродистая сталь",
                                                            "нержавеющая сталь"};
inline constexpr int kMetalItemHeight = 16;
inline constexpr int kMetalTextIndent = 2;

inline constexpr std::string_view kSetOnTopHint = "Установить \"Всегда наверху\"";
inline constexpr std::string_view kClearOnTopHint = "Снять \"Всегда наверху\"";
// Where the platform offers no window that stays above the others (most web browsers).
inline constexpr std::string_view kNoOnTopHint = "Этот браузер не может держать окно поверх других";

// Read out instead of "question mark" and "vertical line".
inline constexpr std::string_view kAboutAccessibleName = "Информация о расчете";
inline constexpr std::string_view kOnTopAccessibleName = "Всегда наверху";

// What the keypad's decimal key types into an input field, whatever the layout: the Russian one
// makes that key a comma, which the reading refuses. The comma key itself still types a comma.
inline constexpr char kKeypadDecimalText[] = ".";

inline constexpr std::string_view kErrorTitle = "Error";
inline constexpr std::string_view kInformationTitle = "Information";
inline constexpr std::string_view kOkText = "OK";
inline constexpr std::string_view kUnexpectedError = "Unexpected error";

namespace controls {
using enum ControlKind;
// clang-format off
inline constexpr Control lbPlease{.name = "lbPlease", .kind = Label, .rect = {8, 8, 149, 13}, .text = "Исходные данные для трубы:", .underlined = true};
inline constexpr Control lbMetall{.name = "lbMetall", .kind = Label, .rect = {8, 35, 65, 13}, .text = "Тип металла", .labelFor = "cbMetall"};
inline constexpr Control lbDiam{.name = "lbDiam", .kind = Label, .rect = {8, 57, 68, 13}, .text = "Диаметр, мм", .labelFor = "edDiam"};
inline constexpr Control lbSt{.name = "lbSt", .kind = Label, .rect = {8, 83, 58, 13}, .text = "Стенка, мм", .labelFor = "edSt"};
inline constexpr Control lbL{.name = "lbL", .kind = Label, .rect = {8, 107, 47, 13}, .text = "Длина, м", .labelFor = "edL"};
inline constexpr Control edDiam{.name = "edDiam", .kind = Edit, .rect = {136, 56, 81, 21}, .tabOrder = 0};
inline constexpr Control edSt{.name = "edSt", .kind = Edit, .rect = {136, 80, 81, 21}, .tabOrder = 1};
inline constexpr Control edL{.name = "edL", .kind = Edit, .rect = {136, 104, 81, 21}, .hint = "Необязательный параметр", .tabOrder = 2};
inline constexpr Control cbMetall{.name = "cbMetall", .kind = ComboBox, .rect = {88, 32, 129, 22}, .tabOrder = 3};
inline constexpr Control btCalc{.name = "btCalc", .kind = Button, .rect = {88, 131, 113, 24}, .text = "Расчет", .tabOrder = 4, .isDefault = true};
inline constexpr Control lbMass{.name = "lbMass", .kind = Label, .rect = {8, 187, 105, 13}, .text = "Расчетная масса, кг", .labelFor = "edMass"};
inline constexpr Control edMass{.name = "edMass", .kind = Edit, .rect = {136, 184, 81, 21}, .tabOrder = 5, .readOnly = true};
inline constexpr Control lbPogMass{.name = "lbPogMass", .kind = Label, .rect = {8, 163, 119, 13}, .text = "Масса погонного м., кг", .labelFor = "edPogMass"};
inline constexpr Control edPogMass{.name = "edPogMass", .kind = Edit, .rect = {136, 160, 81, 21}, .tabOrder = 6, .readOnly = true};
inline constexpr Control lbResults{.name = "lbResults", .kind = Label, .rect = {8, 136, 63, 13}, .text = "Результаты:", .underlined = true};
inline constexpr Control btAbout{.name = "btAbout", .kind = Button, .rect = {203, 131, 14, 24}, .text = "?", .hint = "Информация о расчете", .tabOrder = 7};
inline constexpr Control btAlwaysOnTop{.name = "btAlwaysOnTop", .kind = Button, .rect = {187, 0, 16, 15}, .text = "|", .hint = kSetOnTopHint, .tabOrder = 8};
// clang-format on
} // namespace controls

// In the window's declaration order.
inline constexpr std::array<const Control*, 17> kControls = {
    &controls::lbPlease,     &controls::lbMetall,  &controls::lbDiam,    &controls::lbSt,
    &controls::lbL,          &controls::edDiam,    &controls::edSt,      &controls::edL,
    &controls::cbMetall,     &controls::btCalc,    &controls::lbMass,    &controls::edMass,
    &controls::lbPogMass,    &controls::edPogMass, &controls::lbResults, &controls::btAbout,
    &controls::btAlwaysOnTop};

// The controls that take the focus, in tab order: the metal list after the three inputs although
// it sits above them, the total before the mass per metre although it sits below it.
std::array<const Control*, 9> TabOrder();

// The label that names `control`, or nullptr.
const Control* LabelOf(const Control& control);

// The edit that holds an input the calculate command names, or nullptr for Field::None.
const Control* InputControl(calc::Field field);

} // namespace app
