// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QLabel>
#include <QWidget>

// The least a Qt Widgets window showing text costs, with the toolkit's default settings: the floor
// that the start-up of tubolin is measured against. Same size and same first line as its window.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(223, 206);
    QLabel label(QStringLiteral("Исходные данные для трубы:"), &window);
    label.move(8, 8);
    window.show();
    return QApplication::exec();
}
