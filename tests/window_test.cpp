// SPDX-License-Identifier: MIT
#include "appearance.h"
#include "main.h"
#include "message_box.h"
#include "metal_item_delegate.h"
#include "res/tubolin.xpm"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// What a modal box showed before the test closed it.
struct SeenBox {
    // Set by the CloseNextBox timer; while it is false no box has been seen, so the other fields
    // still hold their defaults.
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Frame included and in screen coordinates, so that it can be compared with the screen's
    // available area.
    QRect geometry;
    bool linesFit = false;           // no line is wider than the text's room in the box
    std::function<void()> whileOpen; // runs while the box is still open
};

// The keypad's decimal key as the X server sends it, seen before the window handles it.
class KeypadDecimalWatch : public QObject {
public:
    // Compared with the native scan code and equal to the "91" that keypadDecimalTypesThePoint
    // passes to PressXKeys; the two must stay the same.
    static constexpr quint32 kKeycode = 91;
    struct Press {
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
    };
    // In order of arrival and with NumLock on or off, so last() is the latest press.
    QList<Press> presses;

protected:
    // Qt runs the filter installed last first, so the watch has to be installed after the window
    // is built to see a key ahead of filters already on the field. Returning false lets the press
    // go on to the field.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The physical key is matched, not key(), because its meaning changes: the same key
            // arrives as a comma with NumLock on and as Delete with it off.
            if (key->nativeScanCode() == kKeycode)
                presses.append({key->key(), key->text(), key->modifiers()});
        }
        return false;
    }
};

// Keys by their X keycodes, through the X server (XTEST) to the focused window, as a keyboard
// sends them; the layout decides what they mean.
bool PressXKeys(const QStringList& keys) {
    // Waits for xdotool to end; a missing program or a crash gives a negative value and so false.
    // The key events may still be queued for this process at that point, so callers follow up with
    // QTRY checks that run the event loop.
    return QProcess::execute(QStringLiteral("xdotool"),
                             QStringList{"key", "--delay", "20"} + keys) == 0;
}

// The frame's centre is the area's centre, give or take a pixel.
bool CentredWithinOnePixel(const QRect& frame, const QRect& area) {
    // Both centres are doubled to stay in whole numbers, so one pixel counts as 2. A frame 223
    // wide at x = 288 in an area 800 wide from 0 gives 576 + 223 - 800 = -1, which passes.
    const int dx = 2 * frame.x() + frame.width() - (2 * area.x() + area.width());
    const int dy = 2 * frame.y() + frame.height() - (2 * area.y() + area.height());
    return std::abs(dx) <= 2 && std::abs(dy) <= 2;
}

} // namespace

// Qt Test runs the private slots in the order of declaration, with init before and cleanup after
// each test and each data row, so no test inherits another's window. A slot ending in _data
// supplies the rows for the test of the same name.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void tabOrder();
    void typedCalculation();
    void enterInAnyInputCalculates_data();
    void enterInAnyInputCalculates();
    void inputErrors_data();
    void inputErrors();
    void wallSyntaxErrorKeepsFocusOnTheButton();
    void changeHandlers();
    void metalSetByCodeKeepsResults();
    void metalListDrawsItsOwnRows();
    void hintsOnExactlyThreeControls();
    void faultReportLeavesResults();
    void escapeDoesNotClose();
    void ctrlQCloses();
    void informationMessage();
    void alwaysOnTopToggle();
    void alwaysOnTopWithStainlessEmptiesResults();
    void accessibleNames();
    void accessibleFieldText();
    void iconIsTheXpmAsQtReadsIt();
    void decimalSymbolFromLocale();
    void keypadDecimalTypesThePoint();
    void failedStartIsReported_data();
    void failedStartIsReported();

private:
    // Finds a control by object name and type. A missing name or a wrong type ends the whole run
    // in qFatal, so callers use the result without a null check.
    template <class T> T* Child(const char* name) const {
        T* child = window_->findChild<T*>(QString::fromLatin1(name));
        if (!child)
            qFatal("no control %s", name);
        return child;
    }
    QLineEdit* Edit(const char* name) const { return Child<QLineEdit>(name); }
    QString Text(const char* name) const { return Edit(name)->text(); }
    // Without a focused widget this is an empty string, so a comparison fails with a readable
    // message and no null pointer is followed.
    QString FocusName() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    // Keys go to the focused widget, as a user's would.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A null widget makes Qt Test pick the focused one; the cast is needed because keyClick
        // also has an overload for QWindow and a bare nullptr would be ambiguous.
        QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
    }
    static void Type(const QString& text) {
        QTest::keyClicks(static_cast<QWidget*>(nullptr), text);
    }

    void Activate();
    void TypeInto(const char* name, const QString& text);
    void Calculate57();
    void CloseNextBox(SeenBox& seen, Qt::Key key = Qt::Key_unknown);
    void ExpectBoxClosed(const SeenBox& seen);

    // Made anew by init and released by cleanup; failedStartIsReported releases it earlier, which
    // cleanup tolerates.
    std::unique_ptr<TfmMain> window_;
    // Owned here, without a Qt parent, and null between tests. Its callback holds a reference to a
    // SeenBox on the test's stack, so the timer must not go on running after the test has ended.
    QTimer* boxCloser_ = nullptr;
};

// Runs once, ahead of the first init, so the font is loaded before any window is built.
void WindowTest::initTestCase() {
    LoadInterfaceFont();
}

void WindowTest::init() {
    window_ = std::make_unique<TfmMain>();
    window_->show();
    Activate();
}

void WindowTest::cleanup() {
    // The timer goes first, since a test in which no box opened leaves it running. Deleting a null
    // pointer does nothing, so tests that expect no box need no special case.
    delete boxCloser_;
    boxCloser_ = nullptr;
    window_.reset();
}

// The offscreen platform does not re-activate the window after a modal box has closed.
void WindowTest::Activate() {
    // Typed keys and focus checks depend on an active window, so this waits until activation has
    // really happened. A failed check in a helper marks the test as failed but returns only from
    // the helper.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

// Inserts at the cursor and does not replace what is there: setFocus without a reason selects
// nothing, unlike arriving by Tab. Typing "0" into a field that holds "57" therefore gives "570".
void WindowTest::TypeInto(const char* name, const QString& text) {
    QLineEdit* edit = Edit(name);
    edit->setFocus();
    // Type sends its keys to whatever has the focus, so they would land in another control if the
    // focus had not arrived yet.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    Type(text);
}

// Expects a fresh window with the focus in edDiam and goes on by Tab alone, leaving the focus in
// edL. By the formula in the information message, 57 x 3.5 has a bore of 50 and a section of (3249
// - 2500) * 3.14 / 4, about 588 square mm; 4.62 kg per metre times 12 m gives 55.4. The results
// are compared with a point, so this helper suits only a locale that writes one.
void WindowTest::Calculate57() {
    TypeInto("edDiam", "57");
    Press(Qt::Key_Tab);
    Type("3.5");
    Press(Qt::Key_Tab);
    Type("12");
    Press(Qt::Key_Return);
    QCOMPARE(Text("edPogMass"), QString("4.62"));
    QCOMPARE(Text("edMass"), QString("55.4"));
}

// Closes the next modal message box with a click on "OK" or with the given key.
void WindowTest::CloseNextBox(SeenBox& seen, Qt::Key key) {
    // Call this before the action that opens the box: a modal box runs its own event loop inside
    // that action, and only a timer already started can act there. The SeenBox must live until the
    // box is closed. An earlier closer is dropped, so one is active at a time.
    delete boxCloser_;
    boxCloser_ = new QTimer;
    boxCloser_->setInterval(10);
    connect(boxCloser_, &QTimer::timeout, this, [this, &seen, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Not open or not yet on screen: the next tick, 10 ms later, tries again.
        if (!box || !box->isVisible())
            return;
        // Stopped before the box is touched, so one call handles exactly one box and the callback
        // cannot run again while whileOpen or the click is at work.
        boxCloser_->stop();
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.geometry = box->frameGeometry();
        // The object name that QMessageBox gives to the label holding its text.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // Without the label the result stays false, and the && below then stops before the null
        // pointer is used.
        seen.linesFit = label != nullptr;
        for (const QString& line : seen.text.split(QStringLiteral("\r\n")))
            seen.linesFit = seen.linesFit && label->fontMetrics().horizontalAdvance(line) <=
                                                 label->contentsRect().width();
        // Runs after the fields above are filled and before the closing click, so it can read both
        // them and the state of the window behind the box.
        if (seen.whileOpen)
            seen.whileOpen();
        // Qt::Key_unknown, the default, stands for a mouse click on "OK".
        if (key == Qt::Key_unknown)
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        else
            QTest::keyClick(box, key);
    });
    boxCloser_->start();
}

// Call after the action that opened the box has returned. It tells a box that never came from one
// still open, then makes the window active again so that later focus checks and keys work.
void WindowTest::ExpectBoxClosed(const SeenBox& seen) {
    QVERIFY(seen.shown);
    QVERIFY(!QApplication::activeModalWidget());
    Activate();
}

void WindowTest::startState() {
    QCOMPARE(FocusName(), QString("edDiam"));
    QCOMPARE(Child<QComboBox>("cbMetall")->currentIndex(), 0);
    QCOMPARE(Child<QComboBox>("cbMetall")->currentText(), QString("углеродистая сталь"));
    QCOMPARE(Text("edPogMass"), QString());
    QCOMPARE(Text("edMass"), QString());
    QCOMPARE(window_->windowTitle(), QString("метры -> кг"));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(window_->minimumSize(), QSize(223, 206));
    QCOMPARE(window_->maximumSize(), QSize(223, 206));
    QVERIFY(!window_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(window_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(Edit("edPogMass")->isReadOnly());
    QVERIFY(Edit("edMass")->isReadOnly());
    QCOMPARE(Child<QLabel>("lbMetall")->text(), QString("Тип металла"));
    QVERIFY2(
        CentredWithinOnePixel(window_->frameGeometry(), window_->screen()->availableGeometry()),
        "the window is centred on the screen");
}

void WindowTest::tabOrder() {
    // One full round from the starting focus in edDiam, which therefore comes last. The read-only
    // results are stops too, the total before the mass per metre.
    const QStringList expected = {"edSt",      "edL",     "cbMetall",      "btCalc", "edMass",
                                  "edPogMass", "btAbout", "btAlwaysOnTop", "edDiam"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        Press(Qt::Key_Tab);
        visited << FocusName();
    }
    QCOMPARE(visited, expected);
}

void WindowTest::typedCalculation() {
    Calculate57();
}

// Each row is named after the control that has the focus when Enter is pressed; the list and a
// read-only result are among them.
void WindowTest::enterInAnyInputCalculates_data() {
    QTest::addColumn<QString>("focus");
    for (const char* name : {"edDiam", "edSt", "edL", "cbMetall", "edPogMass"})
        QTest::newRow(name) << name;
}

void WindowTest::enterInAnyInputCalculates() {
    QFETCH(QString, focus);
    // A wall of exactly half the diameter is the thickest accepted, a solid bar: 20 * 20 * 3.14 /
    // 4 is about 314 square mm, or 2.47 kg per metre. The row "wall too thick" in inputErrors_data
    // takes the other side of this limit.
    Edit("edDiam")->setText("20");
    Edit("edSt")->setText("10");
    QWidget* target = window_->findChild<QWidget*>(focus);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    // The keypad's Enter; other tests press Qt::Key_Return, which Qt reports as a different key.
    Press(Qt::Key_Enter);
    QCOMPARE(Text("edPogMass"), QString("2.47"));
    // The length was left empty, which is allowed and gives no total.
    QCOMPARE(Text("edMass"), QString());
}

void WindowTest::inputErrors_data() {
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("wall");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("focusAfter");
    // Enter is pressed in edL, so "edL" as the focus afterwards means "not moved".
    QTest::newRow("diameter") << "57,0"
                              << "3.5"
                              << ""
                              << "Синтаксическая ошибка ввода диаметра !"
                              << "edDiam"
                              << "edDiam";
    // The only row in which the field at fault is emptied without receiving the focus.
    QTest::newRow("wall syntax") << "57"
                                 << "3,5"
                                 << ""
                                 << "Синтаксическая ошибка ввода стенки !"
                                 << "edSt"
                                 << "edL";
    // Just over half of 20: the number itself is well formed, so this reaches the check of the
    // wall against the diameter.
    QTest::newRow("wall too thick") << "20"
                                    << "10.0001"
                                    << ""
                                    << "Стенка не может быть больше половины диаметра !"
                                    << "edSt"
                                    << "edSt";
    // Blanks are not an empty length: an empty field is accepted as "no length", three spaces are
    // a syntax error.
    QTest::newRow("length") << "57"
                            << "3.5"
                            << "   "
                            << "Синтаксическая ошибка ввода длины !"
                            << "edL"
                            << "edL";
}

void WindowTest::inputErrors() {
    QFETCH(QString, diameter);
    QFETCH(QString, wall);
    QFETCH(QString, length);
    QFETCH(QString, message);
    QFETCH(QString, emptied);
    QFETCH(QString, focusAfter);
    Edit("edDiam")->setText(diameter);
    Edit("edSt")->setText(wall);
    // Comes last because it also puts the focus in edL, where Return is pressed; an empty length
    // types nothing but still moves the focus.
    TypeInto("edL", length);
    const QString badText = Text(emptied.toLatin1());
    QString textWhileOpen;
    SeenBox seen;
    // Called by the closer while Return is still being handled, so it catches the field's text
    // before the program goes on after the box.
    seen.whileOpen = [&] { textWhileOpen = Text(emptied.toLatin1()); };
    CloseNextBox(seen, Qt::Key_Escape); // "OK" also answers Esc
    Press(Qt::Key_Return);
    ExpectBoxClosed(seen);

    QCOMPARE(seen.title, QString("Error"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.text, message);
    QCOMPARE(textWhileOpen, badText); // emptied only once the box is gone
    QCOMPARE(Text(emptied.toLatin1()), QString());
    QCOMPARE(FocusName(), focusAfter);
    QCOMPARE(Text("edPogMass"), QString());
    QVERIFY2(CentredWithinOnePixel(seen.geometry, window_->screen()->availableGeometry()),
             "the box is centred on the screen");
}

// The counterpart of the "wall syntax" row with the mouse: the click gives the button the focus,
// and the error leaves it there.
void WindowTest::wallSyntaxErrorKeepsFocusOnTheButton() {
    Edit("edDiam")->setText("57");
    Edit("edSt")->setText("x");
    SeenBox seen;
    CloseNextBox(seen);
    QPushButton* calculate = Child<QPushButton>("btCalc");
    QTest::mouseClick(calculate, Qt::LeftButton);
    ExpectBoxClosed(seen);
    QCOMPARE(seen.text, QString("Синтаксическая ошибка ввода стенки !"));
    QCOMPARE(Text("edSt"), QString());
    QCOMPARE(FocusName(), QString("btCalc"));
}

void WindowTest::changeHandlers() {
    Calculate57();
    // Turns "12" into "1". The mass per metre does not depend on the length, so only the total
    // goes.
    Press(Qt::Key_Backspace); // still in edL
    QCOMPARE(Text("edPogMass"), QString("4.62"));
    QCOMPARE(Text("edMass"), QString());

    Press(Qt::Key_Return);
    // Makes the diameter "570"; it counts for both results, so both go.
    TypeInto("edDiam", "0");
    QCOMPARE(Text("edPogMass"), QString());
    QCOMPARE(Text("edMass"), QString());

    Edit("edDiam")->setText("57");
    Press(Qt::Key_Return);
    // Turns "3.5" into "3.50", the same thickness, and the result still goes: the change of text
    // counts, not the change of value.
    TypeInto("edSt", "0");
    QCOMPARE(Text("edPogMass"), QString());

    // The user's pick of a metal, here with the keyboard on the closed list.
    Edit("edSt")->setText("3.5");
    Press(Qt::Key_Return);
    QCOMPARE(Text("edPogMass"), QString("4.62"));
    auto* metal = Child<QComboBox>("cbMetall");
    metal->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), metal);
    // On a closed list the Down key picks the next entry as a user would, so QComboBox emits
    // activated as well as currentIndexChanged.
    Press(Qt::Key_Down);
    QCOMPARE(metal->currentIndex(), 1);
    QCOMPARE(Text("edPogMass"), QString());
    QCOMPARE(Text("edMass"), QString());
    Press(Qt::Key_Return);
    QCOMPARE(Text("edPogMass"), QString("4.56"));
    // The total has one decimal where the mass per metre has two, so 4.56 kg for 1 m reads 4.6.
    QCOMPARE(Text("edMass"), QString("4.6")); // the length is "1" since the Backspace
}

void WindowTest::metalSetByCodeKeepsResults() {
    Calculate57();
    // A change by code emits currentIndexChanged but not activated. The results must survive it,
    // in contrast to the pick by key in changeHandlers.
    Child<QComboBox>("cbMetall")->setCurrentIndex(1);
    QCOMPARE(Text("edPogMass"), QString("4.62"));
}

// The list's rows are drawn by the program, 16 pixels high, from the first time it opens.
void WindowTest::metalListDrawsItsOwnRows() {
    auto* list = Child<QComboBox>("cbMetall");
    list->showPopup();
    // The view is asked for its delegate and row heights only once the list is really open.
    QTRY_VERIFY(list->view()->isVisible());
    // The cast gives null for a delegate of another class, which fails the check.
    QVERIFY(qobject_cast<MetalItemDelegate*>(list->view()->itemDelegate()));
    for (int row = 0; row < list->count(); ++row)
        QCOMPARE(list->view()->sizeHintForRow(row), 16);
    list->hidePopup();
}

void WindowTest::hintsOnExactlyThreeControls() {
    // Collected from all child widgets and compared as a whole, so an extra hint fails the test
    // just as a missing or changed one does.
    QMap<QString, QString> hints;
    for (QWidget* widget : window_->findChildren<QWidget*>())
        if (!widget->toolTip().isEmpty())
            hints[widget->objectName()] = widget->toolTip();
    const QMap<QString, QString> expected = {{"edL", "Необязательный параметр"},
                                             {"btAbout", "Информация о расчете"},
                                             {"btAlwaysOnTop", "Установить \"Всегда наверху\""}};
    QCOMPARE(hints, expected);
    // With this attribute Qt shows the hints even while the window is inactive.
    QVERIFY(window_->testAttribute(Qt::WA_AlwaysShowToolTips));
}

void WindowTest::faultReportLeavesResults() {
    TypeInto("edDiam", "57");
    TypeInto("edSt", "3.5");
    Press(Qt::Key_Return);
    QCOMPARE(Text("edPogMass"), QString("4.62"));
    // The length itself still fits an 80-bit long double, whose largest value is about 1.19e4932;
    // multiplied by some 4.62 kg per metre it does not.
    TypeInto("edL", "1e4932"); // the total overflows
    SeenBox seen;
    CloseNextBox(seen);
    Press(Qt::Key_Return);
    ExpectBoxClosed(seen);
    // Input errors are titled "Error" and empty a field. A fault has this other title and leaves
    // the inputs, the mass per metre and the focus as they were.
    QCOMPARE(seen.title, QString("window_test"));
    QCOMPARE(seen.text, QString("Floating point overflow."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(Text("edPogMass"), QString("4.62"));
    QCOMPARE(Text("edL"), QString("1e4932"));
    QCOMPARE(FocusName(), QString("edL"));
}

void WindowTest::escapeDoesNotClose() {
    Press(Qt::Key_Escape);
    QVERIFY(window_->isVisible());
    // The object must survive its own closing, because window_ owns it and the next line still
    // asks it; it must not be set to delete itself on close.
    window_->close(); // the title bar's close still works
    QVERIFY(!window_->isVisible());
}

void WindowTest::ctrlQCloses() {
    Press(Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!window_->isVisible());
}

void WindowTest::informationMessage() {
    TypeInto("edDiam", "57");
    TypeInto("edSt", "3.5");
    Press(Qt::Key_Return);
    Child<QPushButton>("btAbout")->setFocus();
    // Return has to reach this button; in an input field it would start a calculation instead.
    QTRY_COMPARE(FocusName(), QString("btAbout"));

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_F1}) { // Enter on the focused button, and F1
        // New for each key, so that "shown" from the first pass cannot vouch for the second.
        SeenBox seen;
        CloseNextBox(seen);
        Press(key);
        ExpectBoxClosed(seen);
        QCOMPARE(seen.title, QString("Information"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        QVERIFY2(seen.linesFit, "a separator line is clipped");

        const QString separator(130, QLatin1Char('-'));
        const QString gap = "\r\n\r\n";
        const QStringList pieces = seen.text.split(gap);
        // Eight pieces are joined by seven gaps of two line breaks each. The count of 14 below
        // therefore also proves that no piece has a line break inside it.
        QCOMPARE(pieces.size(), 8);
        // Only the start of the first piece is fixed here; the other seven are compared word for
        // word.
        QVERIFY(pieces[0].startsWith("tubolin. "));
        QVERIFY(!pieces[0].contains('\n'));
        const QStringList rest = {
            "Калькулятор для расчета массы погонного метра стальных труб",
            separator,
            "Введите диаметр, стенку, длину (не обязательно) и нажмите кнопку расчет.",
            separator,
            "Масса расчитывается по формуле:",
            "масса = плотность * Pi * длина * (нар.диам.^2 - вн.диам.^2) / 4",
            "где: ^2 - квадрат; Pi - 3.14; плотность зависит от типа металла."};
        QCOMPARE(pieces.mid(1), rest);
        QCOMPARE(seen.text.count("\r\n"), 14);
        QVERIFY(!seen.text.endsWith('\n'));

        // Neither way of opening the box may touch the inputs, the result, the metal or the focus.
        QCOMPARE(Text("edDiam"), QString("57"));
        QCOMPARE(Text("edPogMass"), QString("4.62"));
        QCOMPARE(Child<QComboBox>("cbMetall")->currentIndex(), 0);
        QCOMPARE(FocusName(), QString("btAbout"));
    }
}

void WindowTest::alwaysOnTopToggle() {
    Calculate57();
    auto* toggle = Child<QPushButton>("btAlwaysOnTop");
    const QString hints[] = {"Снять \"Всегда наверху\"", "Установить \"Всегда наверху\""};
    // Two clicks, on and then off. The hint names what the next click will do, so while the window
    // is on top it offers to take that off.
    for (bool onTop : {true, false}) {
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        QCOMPARE(toggle->toolTip(), hints[onTop ? 0 : 1]);
        QCOMPARE(toggle->text(), QString("|"));
        // QWidget::setWindowFlags hides a visible window, so a switch made that way has to show it
        // again.
        QVERIFY(window_->isVisible());
        QTRY_COMPARE(FocusName(), QString("edDiam"));
        QCOMPARE(Child<QComboBox>("cbMetall")->currentIndex(), 0);
        QCOMPARE(Text("edDiam"), QString("57"));
        QCOMPARE(Text("edSt"), QString("3.5"));
        QCOMPARE(Text("edL"), QString("12"));
        QCOMPARE(Text("edPogMass"), QString("4.62")); // carbon steel already: results stay
        QCOMPARE(Text("edMass"), QString("55.4"));
    }
}

void WindowTest::alwaysOnTopWithStainlessEmptiesResults() {
    auto* metal = Child<QComboBox>("cbMetall");
    // Set by code, before there are any results. The toggle puts the metal back to entry 0, so the
    // 4.56 worked out for entry 1 would no longer match the choice on screen and has to go; the
    // inputs stay.
    metal->setCurrentIndex(1);
    TypeInto("edDiam", "57");
    TypeInto("edSt", "3.5");
    TypeInto("edL", "12");
    Press(Qt::Key_Return);
    QCOMPARE(Text("edPogMass"), QString("4.56"));
    QTest::mouseClick(Child<QPushButton>("btAlwaysOnTop"), Qt::LeftButton);
    QCOMPARE(metal->currentIndex(), 0);
    QCOMPARE(Text("edPogMass"), QString());
    QCOMPARE(Text("edMass"), QString());
    QCOMPARE(Text("edL"), QString("12"));
}

void WindowTest::accessibleNames() {
    const auto name = [this](const char* control) {
        // Looked up as a plain QWidget because line edits, buttons and the list all pass through
        // here.
        QWidget* widget = window_->findChild<QWidget*>(QString::fromLatin1(control));
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    const auto description = [this](const char* control) {
        QWidget* widget = window_->findChild<QWidget*>(QString::fromLatin1(control));
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    };
    QCOMPARE(name("edDiam"), QString("Диаметр, мм"));
    QCOMPARE(name("edSt"), QString("Стенка, мм"));
    QCOMPARE(name("edL"), QString("Длина, м"));
    // On Linux a list is named by its entry and announced with the label it is labelled by.
    QAccessibleInterface* metal =
        QAccessible::queryAccessibleInterface(Child<QComboBox>("cbMetall"));
    // Each entry pairs a related object with the kind of relation; exactly one label may be tied
    // to the list.
    const auto labels = metal->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), QString("Тип металла"));
    QCOMPARE(name("edPogMass"), QString("Масса погонного м., кг"));
    QCOMPARE(name("edMass"), QString("Расчетная масса, кг"));
    QCOMPARE(name("btAbout"), QString("Информация о расчете"));
    QCOMPARE(name("btAlwaysOnTop"), QString("Всегда наверху"));
    QCOMPARE(description("btAlwaysOnTop"), QString("Установить \"Всегда наверху\""));
    QTest::mouseClick(Child<QPushButton>("btAlwaysOnTop"), Qt::LeftButton);
    // The description has to follow the hint when the button is toggled, or a screen reader would
    // announce the wrong action.
    QCOMPARE(description("btAlwaysOnTop"), QString("Снять \"Всегда наверху\""));
}

// What a screen reader reads of a field taking the focus by Tab: its whole value as one run of
// text and one line, also from the caret after the last character, and that value selected.
void WindowTest::accessibleFieldText() {
    // Fills the two read-only results too, so that each field below has a value to read.
    Calculate57();
    const struct {
        const char* name;
        QString value;
        bool readOnly;
    } fields[] = {{"edDiam", "57", false}, {"edMass", "55.4", true}, {"edPogMass", "4.62", true}};
    for (const auto& field : fields) {
        QLineEdit* edit = Edit(field.name);
        // The reason matters: QLineEdit selects its whole text when reached by Tab, and the
        // selection checks below rely on that.
        edit->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        const int length = static_cast<int>(field.value.size());
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QCOMPARE(accessible->text(QAccessible::Value), field.value);
        QCOMPARE(bool(accessible->state().readOnly), field.readOnly);
        QCOMPARE(bool(accessible->state().editable), !field.readOnly);
        // A read-only field must offer no editing interface at all, in addition to reporting the
        // state.
        QCOMPARE(accessible->editableTextInterface() == nullptr, field.readOnly);
        for (int offset = 0; offset < length; ++offset) {
            int start = -1, end = -1;
            // Each character must report the whole value as its run: for "55.4" the offsets 0 to 3
            // all give 0 and 4.
            text->attributes(offset, &start, &end);
            QCOMPARE(std::pair(start, end), std::pair(0, length));
        }
        int start = -1, end = -1;
        // The offset equal to the length is the caret behind the last character, where no
        // character stands; the answer must still be the whole line.
        QCOMPARE(text->textAtOffset(length, QAccessible::LineBoundary, &start, &end), field.value);
        QCOMPARE(std::pair(start, end), std::pair(0, length));
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, length));
    }
}

// Run by ctest once in the C locale and once in a Russian one, which writes a comma.
// The icon is decoded by the program's own reader; Qt's general one is the reference.
void WindowTest::iconIsTheXpmAsQtReadsIt() {
    // QImage counts images of different pixel formats as unequal, so both sides are brought to the
    // same one first.
    const QImage expected = QImage(tubolin_xpm).convertToFormat(QImage::Format_ARGB32);
    const QImage icon =
        ApplicationIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon, expected);
}

void WindowTest::decimalSymbolFromLocale() {
    // Only the output follows the locale: the wall is typed with a point in either case, and
    // without the variable a point is expected in the results too.
    const QString expected = qEnvironmentVariable("TUBOLIN_EXPECTED_DECIMAL", ".");
    TypeInto("edDiam", "57");
    TypeInto("edSt", "3.5");
    TypeInto("edL", "12");
    Press(Qt::Key_Return);
    QCOMPARE(Text("edPogMass"), "4" + expected + "62");
    QCOMPARE(Text("edMass"), "55" + expected + "4");
}

// Under the Russian layout with NumLock on (tests/russian-keyboard), where the keypad's decimal
// key types a comma, as the watch asserts first: the inputs take a point from it, Enter gives the
// results in the locale's writing, the comma key keeps its comma, and with NumLock off the key
// stays Delete.
void WindowTest::keypadDecimalTypesThePoint() {
    // Other platforms have no X server to send keycodes through.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X keyboard; ctest runs it as window_keypad_ru");
    KeypadDecimalWatch watch;
    for (const char* input : {"edDiam", "edSt", "edL"})
        Edit(input)->installEventFilter(&watch);
    const QString decimal = qEnvironmentVariable("TUBOLIN_EXPECTED_DECIMAL", ".");
    // XTEST keys go to whichever window has the focus in X, so nothing may be sent before this one
    // has it.
    QTRY_COMPARE(FocusName(), QString("edDiam"));

    // Keypad 5 7, Tab, keypad 3 . 5, Tab, keypad 1 . 5, keypad Enter.
    SeenBox error; // a comma in the wall would stop the calculation with this box
    // Without a closer an unexpected error box would hold its event loop open; this way the wait
    // below ends and the test reports the box's text.
    CloseNextBox(error);
    QVERIFY(PressXKeys({"84", "79", "23", "89", "91", "84", "23", "87", "91", "84", "104"}));
    QTRY_VERIFY(!Text("edPogMass").isEmpty() || error.shown);
    QVERIFY2(!error.shown, qPrintable(error.text));
    QCOMPARE(Text("edPogMass"), "4" + decimal + "62");
    // One press for the wall and one for the length.
    QCOMPARE(watch.presses.size(), 2);
    for (const KeypadDecimalWatch::Press& press : watch.presses) {
        // The watch sees a comma while the field ends up with a point, which proves that the
        // program makes the change and not the layout. The keypad modifier sets this press apart
        // from the ordinary comma key.
        QCOMPARE(press.key, int(Qt::Key_Comma));
        QCOMPARE(press.text, QString(","));
        QVERIFY(press.modifiers.testFlag(Qt::KeypadModifier));
    }
    QCOMPARE(Text("edDiam"), QString("57"));
    QCOMPARE(Text("edSt"), QString("3.5"));
    QCOMPARE(Text("edL"), QString("1.5"));
    // 4.62 kg per metre times 1.5 m is 6.93, shown with one decimal.
    QCOMPARE(Text("edMass"), "6" + decimal + "9");

    // The comma key (Shift and the key right of Ю) types a comma as before.
    QVERIFY(PressXKeys({"shift+61"}));
    QTRY_COMPARE(Text("edL"), QString("1.5,"));
    // The extra comma changed the length, so the total is gone.
    QCOMPARE(Text("edMass"), QString());

    // NumLock off: Delete, here of the character after the cursor.
    QVERIFY(PressXKeys({"77", "Home", "91", "77"}));
    QTRY_COMPARE(Text("edL"), QString(".5,"));
    QCOMPARE(watch.presses.last().key, int(Qt::Key_Delete));
}

// Throws when the window under construction is given its title, as the system's refusal of a
// resource would: an exception from inside the constructor, whose destructor then never runs.
class RefuseWindows : public QObject {
public:
    // Installed on the application, so it sees the events of all widgets. The class check lets the
    // error report's own box take its title undisturbed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // setWindowTitle delivers this event before it returns, so the exception travels up
        // through the code that set the title.
        if (event->type() == QEvent::WindowTitleChange && watched->inherits("TfmMain"))
            throw std::runtime_error("Out of system resources");
        return false;
    }
};

void WindowTest::failedStartIsReported_data() {
    QTest::addColumn<bool>("insideConstruction");
    QTest::newRow("after the window is made") << false;
    QTest::newRow("while the window is made") << true;
}

// The window cannot be made: the general error report says why, the program ends with a failure
// status and no window left, and fmMain names no window.
void WindowTest::failedStartIsReported() {
    QFETCH(bool, insideConstruction);
    // The window made by init would otherwise still be visible and spoil the checks at the end.
    window_.reset();
    SeenBox seen;
    // The report opens inside RunMainWindow, which could not return without someone to close the
    // box.
    CloseNextBox(seen);
    RefuseWindows refuse;
    if (insideConstruction)
        qApp->installEventFilter(&refuse);
    // In the first row the window is complete and is destroyed as the exception leaves the lambda;
    // in the second the constructor throws and the line after it is never reached. The return type
    // is spelled out because the lambda returns nothing it could be deduced from.
    const int status = RunMainWindow([]() -> std::unique_ptr<QWidget> {
        auto window = std::make_unique<TfmMain>();
        throw std::runtime_error("Out of system resources");
    });
    // Removing a filter that was not installed does nothing, so both rows share this line.
    qApp->removeEventFilter(&refuse);
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QString("window_test"));
    // The report adds the full stop; the exception's text has none.
    QCOMPARE(seen.text, QString("Out of system resources."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(status, 1);
    QVERIFY(!fmMain);
    // Hidden top-level widgets may remain; only a visible one fails the test.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

// Supplies main with a QApplication. The moc output is included after it because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
