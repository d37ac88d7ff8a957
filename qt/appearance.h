// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

// Makes the bundled interface font the application's font. Loaded by path so that the look does
// not depend on the machine's default font and no font directories are scanned.
void LoadInterfaceFont();

// The 32 x 32, 16-colour pipe icon of the window and the taskbar.
QIcon ApplicationIcon();
