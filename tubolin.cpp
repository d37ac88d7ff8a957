#include "appearance.h"
#include "main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    LoadInterfaceFont();
    QApplication::setWindowIcon(ApplicationIcon());
    TfmMain window;
    window.show();
    return QApplication::exec();
}
