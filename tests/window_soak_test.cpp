// SPDX-License-Identifier: MIT
// Drives the real window through many seeded random user actions and checks after each one that
// no box is left open and that every result on screen belongs to the inputs on screen.
// TUBOLIN_SOAK_SEED and TUBOLIN_SOAK_ACTIONS replay or resize a run.

#include "appearance.h"
#include "calculate.h"
#include "fp_fault.h"
#include "main.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <random>

namespace {

const char* const kInputs[] = {"edDiam", "edSt", "edL"};
// Mostly digits, so that calculations succeed often enough to put results on screen.
const QString kTypedCharacters = QStringLiteral("01234567890123456789...+-eE, x");

QtMessageHandler testLogHandler = nullptr;

// The offscreen platform warns at every message box; thousands of those would hide the report.
void DropOffscreenNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains(QLatin1String("does not support propagateSizeHints")))
        testLogHandler(type, context, text);
}

enum class Action {
    Type,
    Backspace,
    Tab,
    Enter,
    PickMetal,
    ClickCalc,
    ClickAbout,
    ClickAlwaysOnTop,
    Count
};

} // namespace

class WindowSoakTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void randomActionsKeepResultsTrue();

private:
    template <class T> T* Child(const char* name) const {
        return window_->findChild<T*>(QString::fromLatin1(name));
    }
    QString Text(const char* name) const { return Child<QLineEdit>(name)->text(); }

    void Perform(Action action);
    void TypeInto(const char* input, QChar character);
    void FocusAndPress(QWidget* widget, Qt::Key key);
    void EnsureActive();
    QString BrokenInvariant() const;

    TfmMain* window_ = nullptr;
    std::mt19937 random_;
};

void WindowSoakTest::initTestCase() {
    LoadInterfaceFont();
}

void WindowSoakTest::randomActionsKeepResultsTrue() {
    const unsigned seed = qEnvironmentVariableIsSet("TUBOLIN_SOAK_SEED")
                              ? qEnvironmentVariableIntValue("TUBOLIN_SOAK_SEED")
                              : 20261216u; // fixed, so that a red run is replayed as it is
    const int actions = qEnvironmentVariableIsSet("TUBOLIN_SOAK_ACTIONS")
                            ? qEnvironmentVariableIntValue("TUBOLIN_SOAK_ACTIONS")
                            : 20000;
    random_.seed(seed);
    testLogHandler = qInstallMessageHandler(DropOffscreenNoise);
    const auto restoreLog = qScopeGuard([] { qInstallMessageHandler(testLogHandler); });

    TfmMain window;
    window_ = &window;
    window.show();
    EnsureActive();

    // Every box is closed with "OK" as soon as it opens.
    int boxesClosed = 0;
    QTimer boxCloser;
    boxCloser.setInterval(0);
    connect(&boxCloser, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (box->isVisible()) {
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                ++boxesClosed;
            }
        }
    });
    boxCloser.start();

    int totalsShown = 0; // actions after which a total was on screen to check
    std::uniform_int_distribution<int> pick(0, static_cast<int>(Action::Count) - 1);
    for (int i = 0; i < actions; ++i) {
        const auto action = static_cast<Action>(pick(random_));
        Perform(action);
        const QString where = QStringLiteral("seed %1, action %2 (kind %3): ")
                                  .arg(seed)
                                  .arg(i)
                                  .arg(static_cast<int>(action));
        if (QApplication::activeModalWidget())
            QFAIL(qPrintable(where + "a modal box stayed open"));
        const QString broken = BrokenInvariant();
        if (!broken.isEmpty())
            QFAIL(qPrintable(where + broken));
        if (!Text("edMass").isEmpty())
            ++totalsShown;
        EnsureActive();
    }
    qInfo("seed %u: %d actions, %d boxes closed, a total shown after %d", seed, actions,
          boxesClosed, totalsShown);
    QVERIFY(boxesClosed > 0);
    QVERIFY(totalsShown > 0);
}

void WindowSoakTest::Perform(Action action) {
    std::uniform_int_distribution<int> input(0, 2);
    std::uniform_int_distribution<qsizetype> character(0, kTypedCharacters.size() - 1);
    switch (action) {
    case Action::Type:
        TypeInto(kInputs[input(random_)], kTypedCharacters[character(random_)]);
        break;
    case Action::Backspace:
        FocusAndPress(Child<QLineEdit>(kInputs[input(random_)]), Qt::Key_Backspace);
        break;
    case Action::Tab:
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        break;
    case Action::Enter:
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        break;
    case Action::PickMetal:
        FocusAndPress(Child<QComboBox>("cbMetall"), random_() % 2 ? Qt::Key_Down : Qt::Key_Up);
        break;
    case Action::ClickCalc:
        QTest::mouseClick(Child<QPushButton>("btCalc"), Qt::LeftButton);
        break;
    case Action::ClickAbout:
        QTest::mouseClick(Child<QPushButton>("btAbout"), Qt::LeftButton);
        break;
    case Action::ClickAlwaysOnTop:
        QTest::mouseClick(Child<QPushButton>("btAlwaysOnTop"), Qt::LeftButton);
        break;
    case Action::Count:
        break;
    }
}

void WindowSoakTest::TypeInto(const char* input, QChar character) {
    auto* edit = Child<QLineEdit>(input);
    // Long garbage only makes errors; keep the fields short so that numbers come back.
    FocusAndPress(edit, edit->text().size() > 8 ? Qt::Key_Backspace : Qt::Key_unknown);
    if (edit->text().size() <= 8)
        QTest::keyClicks(edit, QString(character));
}

void WindowSoakTest::FocusAndPress(QWidget* widget, Qt::Key key) {
    widget->setFocus();
    if (key != Qt::Key_unknown)
        QTest::keyClick(widget, key);
}

// The offscreen platform does not re-activate the window after a modal box has closed.
void WindowSoakTest::EnsureActive() {
    if (QApplication::activeWindow() == window_)
        return;
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
}

// The mass per metre depends on diameter, wall and metal; the total on the length too.
QString WindowSoakTest::BrokenInvariant() const {
    const QByteArray diameter = Text("edDiam").toUtf8();
    const QByteArray wall = Text("edSt").toUtf8();
    const QByteArray length = Text("edL").toUtf8();
    const int metal = Child<QComboBox>("cbMetall")->currentIndex();
    const auto expected = [&](const QByteArray& lengthText) -> QString {
        try {
            const calc::Outcome outcome = calc::Calculate(
                {diameter.toStdString(), wall.toStdString(), lengthText.toStdString(), metal}, ".");
            if (const auto* results = std::get_if<calc::Results>(&outcome))
                return QString::fromStdString(lengthText.isEmpty() ? results->massPerMetre
                                                                   : results->totalMass);
            return QStringLiteral("<input error>");
        } catch (const calc::FloatFault&) {
            return QStringLiteral("<fault>");
        }
    };
    const QString perMetre = Text("edPogMass");
    if (!perMetre.isEmpty() && perMetre != expected({}))
        return QStringLiteral("per metre shows %1 for %2 / %3, metal %4")
            .arg(perMetre, diameter, wall)
            .arg(metal);
    const QString total = Text("edMass");
    if (!total.isEmpty() && (length.isEmpty() || total != expected(length)))
        return QStringLiteral("total shows %1 for %2 / %3 / %4, metal %5")
            .arg(total, diameter, wall, length)
            .arg(metal);
    return {};
}

QTEST_MAIN(WindowSoakTest)
#include "window_soak_test.moc"
