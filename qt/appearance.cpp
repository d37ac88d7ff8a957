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
constexpr const char* kFamily = "PT Sans";

// Adding a font file makes fontconfig parse all of it (a third of the start-up's font work), so the
// file is read only where fontconfig does not already list the family, as fonts-paratype has it.
QString InterfaceFamily() {
    const QString family = QString::fromLatin1(kFamily);
    if (QFontDatabase::hasFamily(family))
        return family;
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(TUBOLIN_FONT_FILE));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? family : families.first();
}

} // namespace

void LoadInterfaceFont() {
    QFont font(InterfaceFamily());
    font.setPixelSize(kFontPixelSize);
    QApplication::setFont(font);
}

QIcon ApplicationIcon() {
    return QIcon(QPixmap(tubolin_xpm));
}
