// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string_view>

enum class MessageKind { Error, Information };

// A modal box centred on the screen with one "OK" button, which is the default and answers Esc.
void ShowMessageBox(MessageKind kind, const QString& text);

// The program's report of an error that ended a handler: the application title as caption, the
// stop icon, the error's text (UTF-8).
void ShowErrorReport(std::string_view errorText);
