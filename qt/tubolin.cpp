// SPDX-License-Identifier: MIT
#include "appearance.h"
#include "main.h"
#include "platform_choice.h"
#include "version.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Qt reads its platform from the environment when the application object is created.
    PreferXWayland();
    QApplication application(argc, argv);
    // Lets Wayland desktops match the window to its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(TUBOLIN_APP_ID));
    LoadInterfaceFont();
    QApplication::setWindowIcon(ApplicationIcon());
    return RunMainWindow([] { return std::make_unique<TfmMain>(); });
}
