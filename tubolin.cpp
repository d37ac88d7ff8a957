#include "appearance.h"
#include "main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Lets Wayland desktops match the window to its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tubolin.Tubolin"));
    LoadInterfaceFont();
    QApplication::setWindowIcon(ApplicationIcon());
    TfmMain window;
    window.show();
    return QApplication::exec();
}
