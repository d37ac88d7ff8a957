#pragma once

#include "ui_main.h"

#include <QDialog>

#include <cstdint>
#include <string>

namespace calc {
struct InputError;
struct Results;
enum class Field;
} // namespace calc

// The one window. A dialog, so that Enter in an input presses the default button "Расчет" and Enter
// on a focused button presses that button. It keeps no data of its own beyond the decimal symbol:
// inputs and results live in the controls.
class TfmMain : public QDialog, private Ui::TfmMain {
    Q_OBJECT

public:
    explicit TfmMain(QWidget* parent = nullptr);
    ~TfmMain() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void ConnectHandlers();

    void btCalcClick();
    void cbMetallChange();
    void edDiamChange();
    void edStChange();
    void edLChange();
    void btAboutClick();
    void btAlwaysOnTopClick();

    static long double CalcMass(std::int32_t metal, long double d, long double s, long double l);
    static void DashLine(int count, QString& line);

    void SetupAccessibility();
    void SetupShortcuts();
    bool IsAlwaysOnTop() const;
    void SetAlwaysOnTop(bool onTop);

    void ApplyInputError(const calc::InputError& error);
    void ApplyResults(const calc::Results& results);
    void EmptyResults();
    QLineEdit* InputField(calc::Field field) const;
    void ReadDecimalSymbol();

    std::string decimalSymbol_ = ".";
};

extern TfmMain* fmMain;
