// SPDX-License-Identifier: MIT
// Writes the window icon out as a PNG for the 32 x 32 slot of the icon theme, so that the desktop
// shows exactly the pixels the window carries.
#include "res/tubolin.xpm"

#include <QImage>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QImage image(tubolin_xpm);
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
