/*
 * Parses an icon file held in memory and returns either its layout or, as text, the first reason
 * found to refuse it. ReadIcoLayout checks the directory, cuts out each entry's image and hands
 * both to ReadImage, which reads the bitmap header, works out where the transparency mask lies and
 * counts its bits. Lengths are checked before the bytes they cover are read, because the
 * little-endian helpers check no bounds. One refused image refuses the whole file.
 */
#include "tests/ui/resources/ico_layout.h"

#include <algorithm>

namespace resourcestest {
namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kBitmapHeaderSize = 40;
constexpr std::size_t kPaletteEntrySize = 4;

// Icon files are little-endian throughout; callers check the length first.
std::uint32_t ReadLe(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t width) {
    std::uint32_t value = 0;
    // Runs from the last byte to the first, so the first ends up least significant: 28 00 in hex
    // gives 0x0028, which is 40.
    for (std::size_t i = width; i > 0; --i) {
        value = (value << 8) | bytes[offset + i - 1];
    }
    return value;
}

std::uint16_t ReadLe16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(ReadLe(bytes, offset, 2));
}

std::uint32_t ReadLe32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return ReadLe(bytes, offset, 4);
}

// Bitmap rows are padded to whole groups of 4 bytes: 17 pixels at 1 bit take 4 bytes, 33 pixels
// take 8.
std::size_t RowStride(std::size_t width, std::size_t bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

std::variant<IcoImageLayout, std::string> ReadImage(std::span<const std::uint8_t> entry,
                                                    std::span<const std::uint8_t> image) {
    IcoImageLayout layout;
    // Kept as stored: a side of 256 pixels, which the icon format writes as 0, stays 0 here.
    layout.entryWidth = entry[0];
    layout.entryHeight = entry[1];
    layout.entryColourCount = entry[2];
    layout.entryBitCount = ReadLe16(entry, 6);

    if (image.size() < kBitmapHeaderSize) {
        return std::string("image shorter than its bitmap header");
    }
    if (ReadLe32(image, 0) != kBitmapHeaderSize) {
        return std::string("image is not a BITMAPINFOHEADER bitmap");
    }
    layout.bitmapWidth = static_cast<std::int32_t>(ReadLe32(image, 4));
    layout.bitmapHeight = static_cast<std::int32_t>(ReadLe32(image, 8));
    layout.bitCount = ReadLe16(image, 14);
    layout.compression = ReadLe32(image, 16);
    const std::uint32_t coloursUsed = ReadLe32(image, 32);
    // The height covers colour and mask rows and is halved below, so it must be even; positive
    // sizes keep the casts to size_t from wrapping.
    if (layout.bitmapWidth <= 0 || layout.bitmapHeight <= 0 || layout.bitmapHeight % 2 != 0 ||
        layout.bitCount == 0 || layout.bitCount > 32) {
        return std::string("implausible bitmap dimensions");
    }
    // A count of 0 means the full palette for the depth, such as 16 entries at 4 bits, and none
    // above 8 bits.
    layout.paletteEntries = coloursUsed != 0
                                ? coloursUsed
                                : (layout.bitCount <= 8 ? std::size_t{1} << layout.bitCount : 0);

    const auto width = static_cast<std::size_t>(layout.bitmapWidth);
    const auto rows = static_cast<std::size_t>(layout.bitmapHeight) / 2;
    // For 16 by 16 pixels at 32 bits the mask starts at 40 + 0 + 64 * 16 = 1064.
    const std::size_t maskOffset =
        kBitmapHeaderSize + layout.paletteEntries * kPaletteEntrySize +
        RowStride(width, static_cast<std::size_t>(layout.bitCount)) * rows;
    const std::size_t maskStride = RowStride(width, 1);
    if (image.size() < maskOffset + maskStride * rows) {
        return std::string("image shorter than its palette, colour rows and mask");
    }
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t maskByte = image[maskOffset + row * maskStride + x / 8];
            // The highest bit of a mask byte is its leftmost pixel.
            const bool maskedOut = ((maskByte >> (7 - x % 8)) & 1U) != 0;
            ++(maskedOut ? layout.maskedOutPixels : layout.shownPixels);
        }
    }
    return layout;
}

}  // namespace

std::variant<IcoLayout, std::string> ReadIcoLayout(std::span<const std::uint8_t> file) {
    if (file.size() < kDirectorySize) {
        return std::string("shorter than the icon directory");
    }
    if (ReadLe16(file, 0) != 0 || ReadLe16(file, 2) != 1) {
        return std::string("not an icon directory");
    }
    const std::size_t count = ReadLe16(file, 4);
    if (file.size() < kDirectorySize + count * kEntrySize) {
        return std::string("shorter than its directory entries");
    }

    IcoLayout layout;
    std::size_t end = kDirectorySize + count * kEntrySize;
    for (std::size_t i = 0; i < count; ++i) {
        const auto entry = file.subspan(kDirectorySize + i * kEntrySize, kEntrySize);
        const std::size_t size = ReadLe32(entry, 8);
        const std::size_t offset = ReadLe32(entry, 12);
        // Subtracting after the offset check avoids a sum that could overflow.
        if (offset > file.size() || size > file.size() - offset) {
            return std::string("an image reaches past the end of the file");
        }
        auto image = ReadImage(entry, file.subspan(offset, size));
        if (auto* reason = std::get_if<std::string>(&image)) {
            return *reason;
        }
        layout.images.push_back(std::get<IcoImageLayout>(image));
        // Images may lie in any order, so the furthest end counts, not the last entry's.
        end = std::max(end, offset + size);
    }
    layout.bytesAfterLastImage = file.size() - end;
    return layout;
}

}  // namespace resourcestest
