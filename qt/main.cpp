// SPDX-License-Identifier: MIT
#include "main.h"

#include "accessible_line_edit.h"
#include "announcements.h"
#include "calculate.h"
#include "centring.h"
#include "decimal_symbol.h"
#include "error_report.h"
#include "form.h"
#include "handler.h"
#include "information.h"
#include "message_box.h"
#include "metal_item_delegate.h"
#include "pipe_mass.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QWindow>

#include <type_traits>
#include <variant>

TfmMain* fmMain = nullptr;

namespace {

std::string_view AsView(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The keypad's decimal key with NumLock on: KP_Separator under layouts that make it a comma
// (Russian), KP_Decimal elsewhere. With NumLock off it is Delete, and shortcuts keep their keys.
bool IsKeypadDecimal(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held =
        key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return key.modifiers().testFlag(Qt::KeypadModifier) && !held &&
           (key.key() == Qt::Key_Comma || key.key() == Qt::Key_Period);
}

// An invisible notification: screen readers speak a notification as it is shown (Orca 43 has no
// other way to hear an application speak without moving the focus; Qt 6.4 sends no AT-SPI
// announcement). It has no size, takes no focus and is drawn nowhere.
class Announcement : public QWidget {
    Q_OBJECT

public:
    explicit Announcement(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("announcement"));
        setGeometry(0, 0, 0, 0);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
};

// The metal list as screen readers see it: named by its label, its value the chosen steel. Qt 6.4
// gives AT-SPI neither a value nor a selection for a combo box, and Orca reads a list's value
// from its text, so the chosen steel is its text.
class AccessibleMetalList : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleMetalList(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? Chosen() : QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        return state;
    }

    QString text(int start, int end) const override { return Chosen().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Chosen().size()); }
    // One run of plain text: Orca splits what it reads by these runs.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    QString Chosen() const { return static_cast<QComboBox*>(widget())->currentText(); }
};

QAccessibleInterface* AccessibleOf(const QString& className, QObject* object) {
    if (!object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("Announcement"))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (className == QLatin1String("MetalComboBox"))
        return new AccessibleMetalList(widget);
    if (className == QLatin1String("QLineEdit"))
        return new AccessibleLineEdit(static_cast<QLineEdit*>(widget));
    return nullptr;
}

} // namespace

TfmMain::TfmMain(QWidget* parent) : QDialog(parent) {
    // Before any control exists: Qt keeps the first accessible object it makes for each.
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(AccessibleOf);
        return true;
    }();
    (void)accessibleFactoryInstalled;
    CreateControls();
    // Hints show even while another application is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    ReadDecimalSymbol();
    SetupAccessibility();
    SetupShortcuts();
    SetupKeypadDecimal();
    ConnectHandlers();
    FormCreate();
    // Last: a constructor that throws runs no destructor, which would leave fmMain dangling.
    fmMain = this;
}

TfmMain::~TfmMain() {
    if (fmMain == this)
        fmMain = nullptr;
}

template <class Widget> Widget* TfmMain::Create(const app::Control& control) {
    auto* widget = new Widget(this);
    widget->setObjectName(QString::fromUtf8(control.name));
    const app::Rect& r = control.rect;
    widget->setGeometry(r.left, r.top, r.width, r.height);
    widget->setToolTip(QString::fromUtf8(control.hint));
    if (control.underlined) {
        QFont underlined;
        underlined.setUnderline(true);
        widget->setFont(underlined);
    }
    if constexpr (requires { widget->setText(QString()); })
        widget->setText(QString::fromUtf8(control.text));
    if constexpr (std::is_same_v<Widget, QLineEdit>)
        widget->setReadOnly(control.readOnly);
    if constexpr (std::is_same_v<Widget, QPushButton>)
        widget->setDefault(control.isDefault);
    return widget;
}

QLabel* TfmMain::CreateLabel(const app::Control& control) {
    auto* label = Create<QLabel>(control);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void TfmMain::CreateControls() {
    setWindowTitle(QString::fromUtf8(app::kCaption));
    setFixedSize(app::kClientWidth, app::kClientHeight);
    namespace form = app::controls;
    lbPlease = CreateLabel(form::lbPlease);
    lbMetall = CreateLabel(form::lbMetall);
    lbDiam = CreateLabel(form::lbDiam);
    lbSt = CreateLabel(form::lbSt);
    lbL = CreateLabel(form::lbL);
    edDiam = Create<QLineEdit>(form::edDiam);
    edSt = Create<QLineEdit>(form::edSt);
    edL = Create<QLineEdit>(form::edL);
    cbMetall = Create<MetalComboBox>(form::cbMetall);
    for (std::string_view metal : app::kMetals)
        cbMetall->addItem(QString::fromUtf8(metal));
    btCalc = Create<QPushButton>(form::btCalc);
    lbMass = CreateLabel(form::lbMass);
    edMass = Create<QLineEdit>(form::edMass);
    lbPogMass = CreateLabel(form::lbPogMass);
    edPogMass = Create<QLineEdit>(form::edPogMass);
    lbResults = CreateLabel(form::lbResults);
    btAbout = Create<QPushButton>(form::btAbout);
    btAlwaysOnTop = Create<QPushButton>(form::btAlwaysOnTop);

    for (const app::Control* control : app::kControls) {
        if (!control->labelFor.empty())
            findChild<QLabel*>(QString::fromUtf8(control->name))
                ->setBuddy(findChild<QWidget*>(QString::fromUtf8(control->labelFor)));
    }
    SetTabOrder();
}

void TfmMain::SetTabOrder() {
    QWidget* previous = nullptr;
    for (const app::Control* control : app::TabOrder()) {
        auto* widget = findChild<QWidget*>(QString::fromUtf8(control->name));
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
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
    announcement_ = new Announcement(this);
    cbMetall->setAccessibleName(lbMetall->text());
    // A change by the keys is told: Orca 43 ignores a combo box's own change events.
    connect(cbMetall, &QComboBox::currentIndexChanged, this, [this] {
        if (cbMetall->hasFocus())
            Announce(cbMetall->currentText().toStdString());
    });
    // "|" is a toggle: pressed while the window stays on top.
    btAlwaysOnTop->setCheckable(true);
    btAbout->setAccessibleName(QString::fromUtf8(app::kAboutAccessibleName));
    btAbout->setAccessibleDescription(btAbout->toolTip());
    btAlwaysOnTop->setAccessibleName(QString::fromUtf8(app::kOnTopAccessibleName));
    btAlwaysOnTop->setAccessibleDescription(btAlwaysOnTop->toolTip());
}

void TfmMain::SetupShortcuts() {
    // Fixed keys: the platform's standard bindings for Quit and Help differ between desktops.
    connect(new QShortcut(Qt::CTRL | Qt::Key_Q, this), &QShortcut::activated, this,
            &QWidget::close);
    connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this, &TfmMain::btAboutClick);
}

// The inputs take the point from the keypad whatever the layout makes of that key, since the
// reading refuses a comma; the comma key still types a comma.
void TfmMain::SetupKeypadDecimal() {
    for (QLineEdit* input : {edDiam, edSt, edL})
        input->installEventFilter(this);
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && IsKeypadDecimal(*static_cast<QKeyEvent*>(event))) {
        if (auto* input = qobject_cast<QLineEdit*>(watched)) {
            input->insert(QString::fromLatin1(app::kKeypadDecimalText));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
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

// Only the first show: after that the window stays where the user put it, also when restored from
// the taskbar.
void TfmMain::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!placed_) {
        CentreOnScreen(this);
        placed_ = true;
    }
}

void TfmMain::ReadDecimalSymbol() {
    decimalSymbol_ = app::DecimalSymbolFrom(QLocale::system().decimalPoint().toStdString());
}

calc::Number TfmMain::CalcMass(std::int32_t metal, calc::Number d, calc::Number s, calc::Number l) {
    return calc::CalcMass(metal, d, s, l);
}

// Each handler runs its whole body through the general error report: a fault ends the handler and
// the window goes on.
void TfmMain::btCalcClick() {
    app::ReportErrorsOf(ShowErrorReport, [this] {
        const QByteArray diameter = edDiam->text().toUtf8();
        const QByteArray wall = edSt->text().toUtf8();
        const QByteArray length = edL->text().toUtf8();
        const calc::Inputs inputs{AsView(diameter), AsView(wall), AsView(length),
                                  cbMetall->currentIndex()};
        const calc::Outcome outcome = calc::Calculate(inputs, decimalSymbol_, &TfmMain::CalcMass);
        std::visit(
            app::Overloaded{[this](const calc::InputError& error) { ApplyInputError(error); },
                            [this](const calc::Results& results) { ApplyResults(results); }},
            outcome);
    });
}

void TfmMain::ApplyInputError(const calc::InputError& error) {
    app::ApplyInputError(
        error,
        [](std::string_view message) {
            ShowMessageBox(MessageKind::Error, QString::fromUtf8(message));
        },
        [this](const app::Control& field) { InputField(field)->clear(); },
        [this](const app::Control& field) { InputField(field)->setFocus(); });
}

// The results are three and four Tabs away, and the focus stays where it is: they are announced.
void TfmMain::ApplyResults(const calc::Results& results) {
    edPogMass->setText(QString::fromStdString(results.massPerMetre));
    edMass->setText(QString::fromStdString(results.totalMass));
    Announce(app::result_announcement(results.massPerMetre, results.totalMass));
}

// Shown anew for each sentence, so that a screen reader hears each one, the same one again too.
void TfmMain::Announce(const std::string& sentence) {
    announcement_->hide();
    announcement_->setAccessibleName(QString::fromStdString(sentence));
    announcement_->show();
}

QLineEdit* TfmMain::InputField(const app::Control& input) const {
    return findChild<QLineEdit*>(QString::fromUtf8(input.name));
}

void TfmMain::EmptyResults() {
    edPogMass->clear();
    edMass->clear();
}

void TfmMain::cbMetallChange() {
    app::ReportErrorsOf(ShowErrorReport, [this] { EmptyResults(); });
}

void TfmMain::edDiamChange() {
    app::ReportErrorsOf(ShowErrorReport, [this] { EmptyResults(); });
}

void TfmMain::edStChange() {
    app::ReportErrorsOf(ShowErrorReport, [this] { EmptyResults(); });
}

// The mass of one metre does not depend on the length.
void TfmMain::edLChange() {
    app::ReportErrorsOf(ShowErrorReport, [this] { edMass->clear(); });
}

void TfmMain::btAboutClick() {
    app::ReportErrorsOf(ShowErrorReport, [] {
        ShowMessageBox(MessageKind::Information, QString::fromStdString(app::InformationText()));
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
    const QString hint = QString::fromUtf8(onTop ? app::kClearOnTopHint : app::kSetOnTopHint);
    btAlwaysOnTop->setToolTip(hint);
    btAlwaysOnTop->setAccessibleDescription(hint);
    // A native Wayland window cannot stay on top: there the button is never pressed.
    btAlwaysOnTop->setChecked(onTop && QGuiApplication::platformName() != QLatin1String("wayland"));
}

void TfmMain::btAlwaysOnTopClick() {
    app::ReportErrorsOf(ShowErrorReport, [this] {
        fmMain->SetAlwaysOnTop(!fmMain->IsAlwaysOnTop());
        // Results computed for another metal must not stay beside carbon steel.
        if (cbMetall->currentIndex() != calc::kCarbonSteel)
            EmptyResults();
        cbMetall->setCurrentIndex(calc::kCarbonSteel);
        edDiam->setFocus();
        // The list changed without a word, and the focus left the button.
        Announce(app::on_top_announcement(IsAlwaysOnTop(), calc::kCarbonSteel));
    });
}

// A window that cannot be made ends the program, after the report has said why.
int RunMainWindow(const std::function<std::unique_ptr<QWidget>()>& makeWindow) {
    std::unique_ptr<QWidget> window;
    app::ReportErrorsOf(ShowErrorReport, [&] { window = makeWindow(); });
    if (!window)
        return app::kFailedStartStatus;
    window->show();
    return QApplication::exec();
}

#include "main.moc"
