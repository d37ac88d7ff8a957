/*
 * Shows the program's modal boxes: both entry points pick an icon and a caption and pass them to
 * one helper, which returns only once the user has closed the box.
 */
#include "message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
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

QString WithFullStop(QString text) {
    // Compared by character code, so "failed" gains a full stop while "failed." and "failed!" stay
    // as they are; back() needs the check for empty text first.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    return text;
}

} // namespace

void ShowMessageBox(MessageKind kind, const QString& text) {
    if (kind == MessageKind::Error)
        ShowBox(QMessageBox::Critical, QStringLiteral("Error"), text);
    else
        ShowBox(QMessageBox::Information, QStringLiteral("Information"), text);
}

void ShowErrorReport(const QString& errorText) {
    ShowBox(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()),
            WithFullStop(errorText));
}

QString ApplicationTitle(const QString& programFilePath) {
    // For "TUBOLIN.1.exe" the section before the first full stop is "TUBOLIN", which becomes
    // "Tubolin".
    const QString name = QFileInfo(programFilePath).fileName().section(QLatin1Char('.'), 0, 0);
    return name.left(1) + name.mid(1).toLower();
}
