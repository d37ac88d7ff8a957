// SPDX-License-Identifier: MIT
#include "message_box.h"

#include "centring.h"
#include "error_report.h"
#include "form.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

// Qt centres a dialog by a guess of the frame; this one asks the window manager. The box settles
// its size only in its own showEvent.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        CentreOnScreen(this);
    }
};

void ShowBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
    CentredMessageBox box(icon, title, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

} // namespace

void ShowMessageBox(MessageKind kind, const QString& text) {
    if (kind == MessageKind::Error)
        ShowBox(QMessageBox::Critical, QString::fromUtf8(app::kErrorTitle), text);
    else
        ShowBox(QMessageBox::Information, QString::fromUtf8(app::kInformationTitle), text);
}

void ShowErrorReport(std::string_view errorText) {
    const std::string title =
        app::ApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
    ShowBox(QMessageBox::Critical, QString::fromStdString(title),
            QString::fromStdString(app::WithFullStop(std::string(errorText))));
}
