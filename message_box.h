#pragma once

#include <QString>

#include <exception>

enum class MessageKind { Error, Information };

// A modal box centred on the screen with one "OK" button, which is the default and answers Esc.
void ShowMessageBox(MessageKind kind, const QString& text);

// The program's report of an error that ended a handler: the application title as caption, the
// stop icon, the error's text.
void ShowErrorReport(const QString& errorText);

// The default application title: the program file's name cut at its first full stop, all but the
// first character in lower case.
QString ApplicationTitle(const QString& programFilePath);

// Runs a handler's body so that no exception reaches Qt's event loop.
template <class Body> void ReportErrorsOf(Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& error) {
        ShowErrorReport(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorReport(QStringLiteral("Unexpected error"));
    }
}
