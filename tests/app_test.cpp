// SPDX-License-Identifier: MIT
#include "announcements.h"
#include "build_id.h"
#include "decimal_symbol.h"
#include "error_report.h"
#include "form.h"
#include "fp_fault.h"
#include "handler.h"
#include "information.h"
#include "pipe_mass.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Checks the form's control table, the program's texts and the helpers around its window against
// values written out in full. Table-driven cases run as loops or parameterised suites, and the
// loops mostly stream their input into the message so that a failure names its case.
// ApplyInputError and ReportErrorsOf act through callbacks, so recording lambdas take the window's
// place and the tests compare what was recorded. MixedScriptWords is a checker with logic of its
// own, so it is tried on known words before it judges the program's texts.
TEST(Form, TabOrderVisitsTheInputsThenListThenResultsBackwards) {
    std::vector<std::string_view> names;
    for (const app::Control* control : app::TabOrder())
        names.push_back(control->name);
    const std::vector<std::string_view> expected = {"edDiam",    "edSt",    "edL",
                                                    "cbMetall",  "btCalc",  "edMass",
                                                    "edPogMass", "btAbout", "btAlwaysOnTop"};
    EXPECT_EQ(names, expected);
}

// A control may touch the right and bottom edges, because left + width is the first column outside
// it; hence <= and not <.
TEST(Form, EveryControlLiesInsideTheClientAreaUnderAUniqueName) {
    std::set<std::string_view> names;
    for (const app::Control* control : app::kControls) {
        const app::Rect& r = control->rect;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left + r.width <= app::kClientWidth &&
                    r.top + r.height <= app::kClientHeight)
            << control->name;
        // insert reports false for a name that is already in the set, so a duplicate fails here
        // under its own name.
        EXPECT_TRUE(names.insert(control->name).second) << control->name;
    }
}

TEST(Form, LabelsNameTheInputsAndResults) {
    const std::pair<const app::Control*, std::string_view> cases[] = {
        {&app::controls::edDiam, "Диаметр, мм"},
        {&app::controls::edSt, "Стенка, мм"},
        {&app::controls::edL, "Длина, м"},
        {&app::controls::cbMetall, "Тип металла"},
        {&app::controls::edPogMass, "Масса погонного м., кг"},
        {&app::controls::edMass, "Расчетная масса, кг"}};
    for (const auto& [control, text] : cases) {
        const app::Control* label = app::LabelOf(*control);
        // ASSERT rather than EXPECT, because the next line dereferences the label.
        ASSERT_NE(label, nullptr) << control->name;
        EXPECT_EQ(label->text, text);
    }
    // A button carries its own text, so the lookup has to give null for it and not some
    // neighbouring label.
    EXPECT_EQ(app::LabelOf(app::controls::btCalc), nullptr);
}

// A Latin letter among Cyrillic ones looks the same on screen, but screen readers spell it in
// English and a search for the word misses it.
bool IsLatinLetter(char32_t c) {
    // The second range adds the accented letters of Latin-1 and Latin Extended-A and -B, so that é
    // in a Cyrillic word is caught as well.
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= U'\u00C0' && c <= U'\u024F');
}
bool IsCyrillicLetter(char32_t c) {
    // The whole block rather than А to я, because Ё (U+0401) and ё (U+0451) lie outside that run.
    return c >= U'\u0400' && c <= U'\u04FF';
}

// The words (runs of letters) of `text` that mix the two alphabets.
std::vector<std::string> MixedScriptWords(std::string_view text) {
    std::vector<std::string> mixed;
    std::u32string word;
    bool latin = false;
    bool cyrillic = false;
    // The added space ends the last word. Without it, a mixed word at the very end of the text
    // would go unreported.
    for (char32_t c : app::DecodeUtf8(text) + U' ') {
        if (IsLatinLetter(c) || IsCyrillicLetter(c)) {
            word += c;
            latin = latin || IsLatinLetter(c);
            cyrillic = cyrillic || IsCyrillicLetter(c);
            continue;
        }
        // Reached at each character that is not a letter, digits included, so "x2" ends the word
        // "x". Between words both flags are false and nothing is added.
        if (latin && cyrillic)
            mixed.push_back(app::EncodeUtf8(word));
        word.clear();
        latin = cyrillic = false;
    }
    return mixed;
}

// The probes come first because a checker that found nothing would let each text below pass. The
// list takes in all metals and all controls by itself, but a new message constant has to be added
// to it by hand.
TEST(Texts, NoWordMixesLatinAndCyrillicLetters) {
    // The check itself, on words that look alike on screen.
    const std::pair<std::string_view, std::vector<std::string>> probes[] = {
        {"Tubolin: метры -> кг, x2", {}},
        {"Tип", {"Tип"}},                    // a Latin T
        {"Pаscal и Tип", {"Pаscal", "Tип"}}, // a Cyrillic а in a Latin word
    };
    for (const auto& [text, mixed] : probes)
        EXPECT_EQ(MixedScriptWords(text), mixed) << text;

    // Kept in a variable because the vector below holds views, which would dangle if they pointed
    // into a temporary string.
    const std::string information = app::InformationText();
    std::vector<std::string_view> texts = {app::kCaption,
                                           app::kSetOnTopHint,
                                           app::kClearOnTopHint,
                                           app::kNoOnTopHint,
                                           app::kAboutAccessibleName,
                                           app::kOnTopAccessibleName,
                                           app::kErrorTitle,
                                           app::kInformationTitle,
                                           app::kOkText,
                                           app::kUnexpectedError,
                                           calc::kDiameterSyntaxError,
                                           calc::kWallSyntaxError,
                                           calc::kWallTooThickError,
                                           calc::kLengthSyntaxError,
                                           calc::kOverflowText,
                                           calc::kInvalidText,
                                           calc::kDivByZeroText,
                                           information};
    texts.insert(texts.end(), app::kMetals.begin(), app::kMetals.end());
    for (const app::Control* control : app::kControls) {
        texts.push_back(control->text);
        texts.push_back(control->hint);
    }
    for (std::string_view text : texts)
        EXPECT_EQ(MixedScriptWords(text), std::vector<std::string>{}) << text;
}

// Compares sets of names, so the order of the control table does not matter, while a hint added to
// or dropped from any control fails.
TEST(Form, HintsOnExactlyThreeControls) {
    std::set<std::string_view> hinted;
    for (const app::Control* control : app::kControls) {
        if (!control->hint.empty())
            hinted.insert(control->name);
    }
    EXPECT_EQ(hinted, (std::set<std::string_view>{"edL", "btAbout", "btAlwaysOnTop"}));
    EXPECT_EQ(app::controls::btAlwaysOnTop.hint, app::kSetOnTopHint);
}

// What a window does, in order, for a failed check.
struct InputErrorCase {
    // The message, the field to empty and the field to focus, in that order; Field::None means
    // that step is left out.
    calc::InputError error;
    std::vector<std::string> actions;
};

// The fixture shares its name with the function under test, so the call in the test body needs the
// app:: prefix.
class ApplyInputError : public testing::TestWithParam<InputErrorCase> {};

TEST_P(ApplyInputError, ShowsTheBoxThenEmptiesAndFocusesOnlyTheFieldsNamed) {
    std::vector<std::string> actions;
    // Builds a callback that logs a verb and the field's name, such as "empty edDiam". The verb is
    // captured by value because the parameter is gone by the time the callback runs; the log is
    // captured by reference so that all callbacks write to one list and their order shows.
    auto record = [&](std::string_view what) {
        return [&actions, what](const app::Control& field) {
            actions.push_back(std::string(what) + " " + std::string(field.name));
        };
    };
    app::ApplyInputError(
        GetParam().error,
        [&](std::string_view message) { actions.push_back("box " + std::string(message)); },
        record("empty"), record("focus"));
    EXPECT_EQ(actions, GetParam().actions);
}

using calc::Field;
// The wall's syntax error is the row with a field to empty and none to focus, which keeps the two
// steps independent of each other.
const InputErrorCase kInputErrors[] = {
    {{"d !", Field::Diameter, Field::Diameter}, {"box d !", "empty edDiam", "focus edDiam"}},
    {{"s !", Field::Wall, Field::None}, {"box s !", "empty edSt"}},
    {{"l !", Field::Length, Field::Length}, {"box l !", "empty edL", "focus edL"}},
    // Named by no check today; a window must neither dereference nor pass on a missing field.
    {{"n !", Field::None, Field::None}, {"box n !"}},
    {{"f !", Field::None, Field::Wall}, {"box f !", "focus edSt"}}};
INSTANTIATE_TEST_SUITE_P(Fields, ApplyInputError, testing::ValuesIn(kInputErrors));

// A body that returns gives no report, a standard exception gives its what() text, and anything
// else thrown, here an int, gives the general message. None of them may escape ReportErrorsOf.
TEST(ReportErrorsOf, HandsTheFaultsTextToTheReportOnce) {
    const struct {
        const char* what;
        void (*body)();
        std::vector<std::string> reports;
    } cases[] = {{"no fault", [] {}, {}},
                 {"standard",
                  [] { throw std::overflow_error("Floating point overflow"); },
                  {"Floating point overflow"}},
                 {"other", [] { throw 7; }, {std::string(app::kUnexpectedError)}}};
    for (const auto& c : cases) {
        // A fresh list for each case, so a fault reported twice shows up as an extra element.
        std::vector<std::string> reports;
        app::ReportErrorsOf([&](std::string_view text) { reports.emplace_back(text); }, c.body);
        EXPECT_EQ(reports, c.reports) << c.what;
    }
}

// The line is extended in place and keeps what it held; a count of zero or below adds nothing.
TEST(Information, DashLineAppendsHyphens) {
    std::string line = "x";
    app::DashLine(3, line);
    EXPECT_EQ(line, "x---");
    app::DashLine(0, line);
    app::DashLine(-5, line);
    EXPECT_EQ(line, "x---");
}

TEST(Information, TextHasEightBlocksSplitBySevenGaps) {
    const std::string text = app::InformationText();
    std::vector<std::string> blocks;
    std::size_t start = 0;
    // Cuts at each empty line, which is two CR LF pairs and so 4 bytes long. A doubled gap would
    // show up as an empty block. The last block has no gap behind it and is added after the loop.
    for (std::size_t gap; (gap = text.find("\r\n\r\n", start)) != std::string::npos;
         start = gap + 4)
        blocks.push_back(text.substr(start, gap - start));
    blocks.push_back(text.substr(start));
    const std::string separator(130, '-');
    const std::vector<std::string> expected = {
        "tubolin. Версия " TUBOLIN_VERSION_LABEL,
        "Калькулятор для расчета массы погонного метра стальных труб",
        separator,
        "Введите диаметр, стенку, длину (не обязательно) и нажмите кнопку расчет.",
        separator,
        "Масса расчитывается по формуле:",
        "масса = плотность * Pi * длина * (нар.диам.^2 - вн.диам.^2) / 4",
        "где: ^2 - квадрат; Pi - 3.14; плотность зависит от типа металла."};
    EXPECT_EQ(blocks, expected);
}

struct TitleCase {
    const char* path;
    const char* title;
};

class ApplicationTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, CutsAtTheFirstFullStopAndLowersTheRest) {
    EXPECT_EQ(app::ApplicationTitle(GetParam().path), GetParam().title);
}

// Directories go first, then all from the first full stop on: "Pipe.Calc.exe" leaves "Pipe". The
// first letter keeps its case, so "tubolin" stays as it is, and the letters after it are lowered
// in Cyrillic too. A backslash is expected to separate directories on Windows alone, since
// elsewhere it is an ordinary character in a file name.
constexpr TitleCase kTitles[] = {{"/usr/bin/tubolin", "tubolin"},
                                 {"/opt/Pipe.Calc.exe", "Pipe"},
                                 {"ТРУБА.EXE", "Труба"},
                                 {"/x/ЁЖИК", "Ёжик"},
#ifdef _WIN32
                                 {"C:\\Programs\\TUBOLIN.EXE", "Tubolin"},
#endif
                                 {"C:/Programs/TUBOLIN.EXE", "Tubolin"}};
INSTANTIATE_TEST_SUITE_P(Paths, ApplicationTitle, testing::ValuesIn(kTitles));

// The last character is compared by its code with the full stop, 0x2E. The digit 7 (0x37) and
// Cyrillic letters lie above it and get a stop; the hyphen (0x2D) and the space (0x20) lie below
// and do not, nor does a full stop itself. Empty text stays empty.
TEST(WithFullStop, OnlyAfterACharacterAboveTheFullStop) {
    EXPECT_EQ(app::WithFullStop("Floating point overflow"), "Floating point overflow.");
    EXPECT_EQ(app::WithFullStop("code 7"), "code 7.");
    EXPECT_EQ(app::WithFullStop("ошибка"), "ошибка.");
    EXPECT_EQ(app::WithFullStop("done."), "done.");
    EXPECT_EQ(app::WithFullStop("what -"), "what -");
    EXPECT_EQ(app::WithFullStop("ends in a space "), "ends in a space ");
    EXPECT_EQ(app::WithFullStop(""), "");
}

// Takes the first whole character, not the first byte. Empty text or a malformed first byte falls
// back to the full stop; the comma after \xFF is not searched for.
TEST(DecimalSymbol, FirstCharacterOrFullStop) {
    EXPECT_EQ(app::DecimalSymbolFrom(","), ",");
    EXPECT_EQ(app::DecimalSymbolFrom("."), ".");
    EXPECT_EQ(app::DecimalSymbolFrom(",."), ",");
    EXPECT_EQ(app::DecimalSymbolFrom("٫"), "٫"); // Arabic decimal separator, two bytes
    EXPECT_EQ(app::DecimalSymbolFrom(""), ".");
    EXPECT_EQ(app::DecimalSymbolFrom("\xFF,"), ".");
}

TEST(Utf8, RoundTripsAndReplacesMalformedBytes) {
    // The last character lies beyond U+FFFF, so the round trip covers a four-byte sequence as well
    // as the two-byte Cyrillic ones.
    const std::string text = "метры -> кг 𝄞";
    EXPECT_EQ(app::EncodeUtf8(app::DecodeUtf8(text)), text);
    // Each malformed byte gives its own U+FFFD. The literal is split because a b directly after
    // \xAF would be read as a further hexadecimal digit.
    EXPECT_EQ(app::DecodeUtf8("a\xC0\xAF"
                              "b"),
              U"a\uFFFD\uFFFDb");                                      // overlong
    EXPECT_EQ(app::DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD"); // a surrogate
    EXPECT_EQ(app::DecodeUtf8("\xD0"), U"\uFFFD");                     // cut short
}

// An empty total drops its label and the semicolon too. The numbers are passed on as text, so the
// decimal symbol stays as the caller wrote it.
TEST(Announcements, ResultsAfterTheirLabelsTheTotalOnlyWhenShown) {
    EXPECT_EQ(app::result_announcement("4,62", "55,4"),
              "Масса погонного м., кг 4,62; Расчетная масса, кг 55,4");
    EXPECT_EQ(app::result_announcement("2.47", ""), "Масса погонного м., кг 2.47");
}

// The metal index is checked at both ends: 2 and -1 throw rather than read outside the list of
// names.
TEST(Announcements, OnTopStateWithTheMetalSelected) {
    EXPECT_EQ(app::on_top_announcement(true, calc::kCarbonSteel),
              "Всегда наверху: включено. углеродистая сталь");
    EXPECT_EQ(app::on_top_announcement(false, calc::kStainlessSteel),
              "Всегда наверху: выключено. нержавеющая сталь");
    EXPECT_THROW(app::on_top_announcement(true, 2), std::out_of_range);
    EXPECT_THROW(app::on_top_announcement(true, -1), std::out_of_range);
}

} // namespace
