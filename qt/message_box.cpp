// SPDX-License-Identifier: MIT
#include "message_box.h"

#include "error_report.h"
#include "form.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

// Without a parent a dialog centres itself on the screen rather than over the window.
void ShowBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok);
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

void ShowErrorReport(const std::string& errorText) {
    const std::string title =
        app::ApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
    ShowBox(QMessageBox::Critical, QString::fromStdString(title),
            QString::fromStdString(app::WithFullStop(errorText)));
}
