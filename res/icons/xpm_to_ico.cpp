// SPDX-License-Identifier: MIT
// Writes the program's icon file for Windows from the XPM picture: the 32 x 32 image as drawn,
// plus 16, 48 and 256 pixels for current shells, every size in 16 colours with a transparency
// mask. Built and run on the build machine, so it needs nothing beyond the standard library.

#include "res/tubolin.xpm"

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Turns the XPM array compiled into the tool into the bytes of one icon file. ReadXpm decodes it
// into a Picture, whose index and transparency vectors run in parallel with one entry per pixel;
// Resized derives the other sizes with the palette unchanged, and IconImage encodes each through
// Put16 and Put32. main encodes the images before it writes the directory, because the directory
// holds their lengths and offsets. Exceptions from any step end in main as a message and exit
// status 1.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indexes;       // palette index per pixel, row by row
    std::vector<bool> transparent;           // per pixel
    std::array<std::uint32_t, 16> palette{}; // 0x00RRGGBB
};

// An XPM array holds the header string, then one string per colour, then one per row of pixels, so
// pixel row y is string 1 + colours + y.
Picture ReadXpm() {
    std::istringstream header(tubolin_xpm[0]);
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;
    header >> width >> height >> colours >> charsPerPixel;
    if (charsPerPixel != 1 || colours > 17)
        throw std::runtime_error("unexpected XPM header");
    Picture picture{width, height, {}, {}, {}};
    std::map<char, int> indexOf;
    int next = 1; // entry 0 stays black, under the transparent pixels
    for (int i = 1; i <= colours; ++i) {
        const std::string line = tubolin_xpm[i];
        // The colour is the text after the last space: a line ending in "c #C0C0C0" gives
        // "#C0C0C0", and the number is read as hexadecimal after the # is dropped.
        const std::string value = line.substr(line.rfind(' ') + 1);
        if (value == "None") {
            indexOf[line[0]] = -1;
            continue;
        }
        // Entries 1 to 15 can be handed out, so a sixteenth opaque colour stops the run before it
        // could index past the palette.
        if (next == 16)
            throw std::runtime_error("more than 16 colours");
        picture.palette[static_cast<std::size_t>(next)] =
            static_cast<std::uint32_t>(std::stoul(value.substr(1), nullptr, 16));
        indexOf[line[0]] = next++;
    }
    for (int y = 0; y < height; ++y) {
        const std::string row = tubolin_xpm[1 + colours + y];
        for (int x = 0; x < width; ++x) {
            // Both at() calls throw on a row that is too short or a character with no colour line,
            // so a damaged picture yields an error and no icon.
            const int index = indexOf.at(row.at(static_cast<std::size_t>(x)));
            // Windows ANDs the screen with the mask and XORs the colour in, so a transparent pixel
            // has to be black to leave the background unchanged.
            picture.indexes.push_back(static_cast<std::uint8_t>(index < 0 ? 0 : index));
            picture.transparent.push_back(index < 0);
        }
    }
    return picture;
}

// Nearest neighbour keeps the 16 colours and the hard edges of the drawing.
Picture Resized(const Picture& source, int size) {
    Picture result{size, size, {}, {}, source.palette};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at the centre of the target pixel. From 32 to 48 pixels, x = 0, 1, 2, 3 take
            // source columns 0, 1, 1, 2, and x = 47 takes 95 * 32 / 96 = 31, still inside the
            // picture.
            const int sx = (2 * x + 1) * source.width / (2 * size);
            const int sy = (2 * y + 1) * source.height / (2 * size);
            const auto at = static_cast<std::size_t>(sy * source.width + sx);
            result.indexes.push_back(source.indexes[at]);
            result.transparent.push_back(source.transparent[at]);
        }
    }
    return result;
}

// Low byte first, as the icon format requires: 0x1234 becomes 34 12.
void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A BITMAPINFOHEADER, the palette, the 4-bit image and the 1-bit mask, rows bottom up.
std::vector<std::uint8_t> IconImage(const Picture& picture) {
    // Bitmap rows are padded to whole 32-bit words. A width of 48 gives 24 bytes of colour and 8
    // of mask; a width of 16 still needs 4 mask bytes for its 16 bits.
    const int colourRow = (picture.width * 4 + 31) / 32 * 4;
    const int maskRow = (picture.width + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(picture.width));
    Put32(out, static_cast<std::uint32_t>(picture.height * 2)); // image and mask
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>((colourRow + maskRow) * picture.height));
    // The resolution and colour count fields; a zero count means the full 16 entries of a 4-bit
    // image.
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    for (std::uint32_t rgb : picture.palette)
        Put32(out, rgb); // stored as blue, green, red, 0
    for (int y = picture.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(colourRow));
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t index =
                picture.indexes[static_cast<std::size_t>(y * picture.width + x)];
            // The left pixel of a pair takes the high half of the byte: indexes 3 and 10 give
            // 0x3A. The row starts zeroed, so OR is enough.
            row[static_cast<std::size_t>(x / 2)] |=
                x % 2 ? index : static_cast<std::uint8_t>(index << 4);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(maskRow));
        for (int x = 0; x < picture.width; ++x) {
            // A set bit means transparent, and the leftmost pixel has the top bit: x = 10 sets
            // 0x20 in byte 1.
            if (picture.transparent[static_cast<std::size_t>(y * picture.width + x)])
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: xpm_to_ico OUTPUT.ico\n";
        return 2;
    }
    try {
        const Picture original = ReadXpm();
        std::vector<std::vector<std::uint8_t>> images;
        std::vector<int> sizes = {32, 16, 48, 256};
        for (int size : sizes)
            images.push_back(
                IconImage(size == original.width ? original : Resized(original, size)));

        std::vector<std::uint8_t> file;
        Put16(file, 0);
        Put16(file, 1); // an icon
        Put16(file, static_cast<unsigned>(images.size()));
        // The image data starts after the 6-byte header and one 16-byte entry per image, at 70 for
        // four images. The images must then follow in directory order for the running offsets to
        // hold.
        std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
        for (std::size_t i = 0; i < images.size(); ++i) {
            file.push_back(static_cast<std::uint8_t>(sizes[i] % 256)); // 0 stands for 256
            file.push_back(static_cast<std::uint8_t>(sizes[i] % 256));
            file.push_back(16);
            file.push_back(0);
            Put16(file, 1);
            Put16(file, 4);
            Put32(file, static_cast<std::uint32_t>(images[i].size()));
            Put32(file, offset);
            offset += static_cast<std::uint32_t>(images[i].size());
        }
        for (const auto& image : images)
            file.insert(file.end(), image.begin(), image.end());
        std::ofstream(argv[1], std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "xpm_to_ico: " << error.what() << '\n';
        return 1;
    }
}
