#include "main.h"

#include "calculate.h"
#include "message_box.h"
#include "metal_item_delegate.h"
#include "pipe_mass.h"
#include "version.h"

#include <QKeyEvent>
#include <QLocale>
#include <QShortcut>
#include <QWindow>

#include <variant>

TfmMain* fmMain = nullptr;

namespace {

const QString kSetOnTopHint = QStringLiteral("Установить \"Всегда наверху\"");
const QString kClearOnTopHint = QStringLiteral("Снять \"Всегда наверху\"");
constexpr int kSeparatorLength = 130;

template <class... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };

std::string_view AsView(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

TfmMain::TfmMain(QWidget* parent) : QDialog(parent) {
    fmMain = this;
    setupUi(this);
    cbMetall->setItemDelegate(new MetalItemDelegate(cbMetall));
    // Hints show even while another application is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    ReadDecimalSymbol();
    SetupAccessibility();
    SetupShortcuts();
    ConnectHandlers();
    FormCreate();
}

TfmMain::~TfmMain() {
    if (fmMain == this)
        fmMain = nullptr;
}

void TfmMain::ConnectHandlers() {
    connect(btCalc, &QPushButton::clicked, this, &TfmMain::btCalcClick);
    connect(cbMetall, &QComboBox::activated, this, &TfmMain::cbMetallChange);
    connect(edDiam, &QLineEdit::textChanged, this, &TfmMain::edDiamChange);
    connect(edSt, &QLineEdit::textChanged, this, &TfmMain::edStChange);
    connect(edL, &QLineEdit::textChanged, this, &TfmMain::edLChange);
    connect(btAbout, &QPushButton::clicked, this, &TfmMain::btAboutClick);
    connect(btAlwaysOnTop, &QPushButton::clicked, this, &TfmMain::btAlwaysOnTopClick);
}

// The inputs and results are named by their labels (buddies in the form); the two tiny buttons
// would otherwise be read out as "question mark" and "vertical line".
void TfmMain::SetupAccessibility() {
    btAbout->setAccessibleName(btAbout->toolTip());
    btAbout->setAccessibleDescription(btAbout->toolTip());
    btAlwaysOnTop->setAccessibleName(QStringLiteral("Всегда наверху"));
    btAlwaysOnTop->setAccessibleDescription(btAlwaysOnTop->toolTip());
}

void TfmMain::SetupShortcuts() {
    // Fixed keys: the platform's standard bindings for Quit and Help differ between desktops.
    connect(new QShortcut(Qt::CTRL | Qt::Key_Q, this), &QShortcut::activated, this,
            &QWidget::close);
    connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this, &TfmMain::btAboutClick);
}

void TfmMain::FormCreate() {
    // A plain top-level window with system menu, minimize and close; the fixed size leaves nothing
    // to maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    cbMetall->setCurrentIndex(calc::kCarbonSteel);
}

void TfmMain::keyPressEvent(QKeyEvent* event) {
    // A dialog would close on Esc; this window is the whole program.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        ReadDecimalSymbol();
    QDialog::changeEvent(event);
}

void TfmMain::ReadDecimalSymbol() {
    const QList<uint> decimalPoint = QLocale::system().decimalPoint().toUcs4();
    decimalSymbol_ =
        decimalPoint.isEmpty()
            ? std::string(".")
            : QString::fromUcs4(reinterpret_cast<const char32_t*>(decimalPoint.data()), 1)
                  .toStdString();
}

long double TfmMain::CalcMass(std::int32_t metal, long double d, long double s, long double l) {
    return calc::CalcMass(metal, d, s, l);
}

void TfmMain::btCalcClick() {
    ReportErrorsOf([this] {
        const QByteArray diameter = edDiam->text().toUtf8();
        const QByteArray wall = edSt->text().toUtf8();
        const QByteArray length = edL->text().toUtf8();
        const calc::Inputs inputs{AsView(diameter), AsView(wall), AsView(length),
                                  cbMetall->currentIndex()};
        const calc::Outcome outcome = calc::Calculate(inputs, decimalSymbol_, &TfmMain::CalcMass);
        std::visit(Overloaded{[this](const calc::InputError& error) { ApplyInputError(error); },
                              [this](const calc::Results& results) { ApplyResults(results); }},
                   outcome);
    });
}

void TfmMain::ApplyInputError(const calc::InputError& error) {
    ShowMessageBox(MessageKind::Error, QString::fromUtf8(error.message));
    // Only now, after the box: emptying runs the change handlers, which empty stale results.
    InputField(error.emptied)->clear();
    if (QLineEdit* focus = InputField(error.focus))
        focus->setFocus();
}

void TfmMain::ApplyResults(const calc::Results& results) {
    edPogMass->setText(QString::fromStdString(results.massPerMetre));
    edMass->setText(QString::fromStdString(results.totalMass));
}

QLineEdit* TfmMain::InputField(calc::Field field) const {
    switch (field) {
    case calc::Field::Diameter:
        return edDiam;
    case calc::Field::Wall:
        return edSt;
    case calc::Field::Length:
        return edL;
    case calc::Field::None:
        break;
    }
    return nullptr;
}

void TfmMain::EmptyResults() {
    edPogMass->clear();
    edMass->clear();
}

void TfmMain::cbMetallChange() {
    EmptyResults();
}

void TfmMain::edDiamChange() {
    EmptyResults();
}

void TfmMain::edStChange() {
    EmptyResults();
}

// The mass of one metre does not depend on the length.
void TfmMain::edLChange() {
    edMass->clear();
}

void TfmMain::DashLine(int count, QString& line) {
    for (int i = 0; i < count; ++i)
        line += QLatin1Char('-');
}

void TfmMain::btAboutClick() {
    ReportErrorsOf([] {
        const QString lineBreak = QStringLiteral("\r\n");
        const QString gap = lineBreak + lineBreak;
        QString separator1;
        QString separator2;
        DashLine(kSeparatorLength, separator1);
        DashLine(kSeparatorLength, separator2);
        const QString text =
            QStringLiteral("tubolin. Версия " TUBOLIN_VERSION) + gap +
            QStringLiteral("Калькулятор для расчета массы погонного метра стальных труб") + gap +
            separator1 + gap +
            QStringLiteral(
                "Введите диаметр, стенку, длину (не обязательно) и нажмите кнопку расчет.") +
            gap + separator2 + gap + QStringLiteral("Масса расчитывается по формуле:") + gap +
            // The ring area needs the quarter: without it the line would promise four times the
            // mass the program shows.
            QStringLiteral("масса = плотность * Pi * длина * (нар.диам.^2 - вн.диам.^2) / 4") +
            gap +
            QStringLiteral("где: ^2 - квадрат; Pi - 3.14; плотность зависит от типа металла.");
        ShowMessageBox(MessageKind::Information, text);
    });
}

bool TfmMain::IsAlwaysOnTop() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// setWindowFlags() would re-create the native window, hiding it and dropping the focus; changing
// the flags of the existing window only toggles the window manager's "above" state.
void TfmMain::SetAlwaysOnTop(bool onTop) {
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlags(flags);
    const QString& hint = onTop ? kClearOnTopHint : kSetOnTopHint;
    btAlwaysOnTop->setToolTip(hint);
    btAlwaysOnTop->setAccessibleDescription(hint);
}

void TfmMain::btAlwaysOnTopClick() {
    ReportErrorsOf([this] {
        fmMain->SetAlwaysOnTop(!fmMain->IsAlwaysOnTop());
        // Results computed for another metal must not stay beside carbon steel.
        if (cbMetall->currentIndex() != calc::kCarbonSteel)
            EmptyResults();
        cbMetall->setCurrentIndex(calc::kCarbonSteel);
        edDiam->setFocus();
    });
}
