// SPDX-License-Identifier: MIT
#include "appearance.h"

#include "form.h"

#include "res/tubolin.xpm"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kFamily = "PT Sans";

// Adding a font file makes fontconfig parse all of it (a third of the start-up's font work), so the
// file is read only where fontconfig does not already list the family, as fonts-paratype has it.
QString InterfaceFamily() {
    const QString family = QString::fromLatin1(kFamily);
    // Not hasFamily(): it runs fontconfig's whole substitution for the name, which costs as much
    // again as the font's own matching.
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return family;
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(TUBOLIN_FONT_FILE));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? family : families.first();
}

// A colour of the form "#RRGGBB" or "None"; nothing for any other.
std::optional<QRgb> XpmColour(const char* line) {
    const char* value = std::strstr(line, " c ");
    if (!value)
        return std::nullopt;
    value += 3;
    if (std::strcmp(value, "None") == 0)
        return QRgb{0};
    if (value[0] != '#' || std::strlen(value) != 7 ||
        std::strspn(value + 1, "0123456789abcdefABCDEF") != 6)
        return std::nullopt;
    return 0xFF000000u | static_cast<QRgb>(std::strtoul(value + 1, nullptr, 16));
}

// Qt's general XPM reader costs more than all the rest of the icon's way to the window manager.
// The icon has one character per pixel and plain colours; anything else is left to that reader.
std::optional<QImage> DecodePlainXpm(const char* const xpm[]) {
    int width = 0;
    int height = 0;
    int colours = 0;
    int charsPerPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &charsPerPixel) != 4 ||
        charsPerPixel != 1 || width <= 0 || height <= 0 || colours <= 0)
        return std::nullopt;
    std::array<std::optional<QRgb>, 256> palette{};
    for (int i = 1; i <= colours; ++i) {
        const std::optional<QRgb> colour = XpmColour(xpm[i]);
        if (!colour)
            return std::nullopt;
        palette[static_cast<unsigned char>(xpm[i][0])] = colour;
    }
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const char* row = xpm[1 + colours + y];
        if (std::strlen(row) != static_cast<std::size_t>(width))
            return std::nullopt;
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::optional<QRgb>& colour = palette[static_cast<unsigned char>(row[x])];
            if (!colour)
                return std::nullopt;
            pixels[x] = *colour;
        }
    }
    return image;
}

} // namespace

void LoadInterfaceFont() {
    QFont font(InterfaceFamily());
    // Pixels, not points: the window is laid out for this size at any resolution.
    font.setPixelSize(app::kFontPixels);
    QApplication::setFont(font);
}

QIcon ApplicationIcon() {
    const std::optional<QImage> plain = DecodePlainXpm(tubolin_xpm);
    return QIcon(plain ? QPixmap::fromImage(*plain) : QPixmap(tubolin_xpm));
}
