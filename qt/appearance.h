// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

// Makes PT Sans the application's font, so that the look does not depend on the machine's default
// font: the family fontconfig lists, or else the font file by its path.
void LoadInterfaceFont();

// The 32 x 32, 16-colour pipe icon of the window and the taskbar.
QIcon ApplicationIcon();
