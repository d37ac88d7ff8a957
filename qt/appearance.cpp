// SPDX-License-Identifier: MIT
#include "appearance.h"

#include "res/tubolin.xpm"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPixmap>

namespace {

// The window is laid out for an 11-pixel font (8 points at 96 dpi).
constexpr int kFontPixelSize = 11;
constexpr const char* kFallbackFamily = "PT Sans";

} // namespace

void LoadInterfaceFont() {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(TUBOLIN_FONT_FILE));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QFont font(families.isEmpty() ? QString::fromLatin1(kFallbackFamily) : families.first());
    font.setPixelSize(kFontPixelSize);
    QApplication::setFont(font);
}

QIcon ApplicationIcon() {
    return QIcon(QPixmap(tubolin_xpm));
}
