// SPDX-License-Identifier: MIT
#pragma once

#include "extended.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {
struct Control;
}

namespace calc {
struct InputError;
struct Results;
} // namespace calc

// The one window. A dialog, so that Enter in an input presses the default button "Расчет" and Enter
// on a focused button presses that button. It keeps no data of its own beyond the decimal symbol:
// inputs and results live in the controls.
class TfmMain : public QDialog {
    Q_OBJECT

public:
    explicit TfmMain(QWidget* parent = nullptr);
    ~TfmMain() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    template <class Widget> Widget* Create(const app::Control& control);
    QLabel* CreateLabel(const app::Control& control);
    void SetTabOrder();
    void FormCreate();
    void ConnectHandlers();

    void btCalcClick();
    void cbMetallChange();
    void edDiamChange();
    void edStChange();
    void edLChange();
    void btAboutClick();
    void btAlwaysOnTopClick();

    static calc::Number CalcMass(std::int32_t metal, calc::Number d, calc::Number s,
                                 calc::Number l);

    void SetupAccessibility();
    void Announce(const std::string& sentence);
    void SetupShortcuts();
    void SetupKeypadDecimal();
    bool IsAlwaysOnTop() const;
    void SetAlwaysOnTop(bool onTop);

    void ApplyInputError(const calc::InputError& error);
    void ApplyResults(const calc::Results& results);
    void EmptyResults();
    QLineEdit* InputField(const app::Control& input) const;
    void ReadDecimalSymbol();

    QLabel* lbPlease = nullptr;
    QLabel* lbMetall = nullptr;
    QLabel* lbDiam = nullptr;
    QLabel* lbSt = nullptr;
    QLabel* lbL = nullptr;
    QLineEdit* edDiam = nullptr;
    QLineEdit* edSt = nullptr;
    QLineEdit* edL = nullptr;
    QComboBox* cbMetall = nullptr;
    QPushButton* btCalc = nullptr;
    QLabel* lbMass = nullptr;
    QLineEdit* edMass = nullptr;
    QLabel* lbPogMass = nullptr;
    QLineEdit* edPogMass = nullptr;
    QLabel* lbResults = nullptr;
    QPushButton* btAbout = nullptr;
    QPushButton* btAlwaysOnTop = nullptr;
    // Not a control of the form: what the window tells a screen reader without moving the focus.
    QWidget* announcement_ = nullptr;

    std::string decimalSymbol_ = ".";
    bool placed_ = false;
};

extern TfmMain* fmMain;

// The program after its application object: makes the window with `makeWindow`, shows it and runs
// the loop until it closes; returns the program's exit status.
int RunMainWindow(const std::function<std::unique_ptr<QWidget>()>& makeWindow);
