// Reads the directory and bitmap headers of an .ico file, refusing any file too short for what
// its headers claim, so that a test can say exactly what the file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace resourcestest {

struct IcoImageLayout {
    // From the directory entry.
    int entryWidth = 0;
    int entryHeight = 0;
    int entryColourCount = 0;
    int entryBitCount = 0;
    // From the image's BITMAPINFOHEADER.
    std::int32_t bitmapWidth = 0;
    std::int32_t bitmapHeight = 0;  // colour rows and mask rows together
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::size_t paletteEntries = 0;
    std::size_t maskedOutPixels = 0;  // AND-mask bits set: transparent
    std::size_t shownPixels = 0;
};

struct IcoLayout {
    std::vector<IcoImageLayout> images;
    std::size_t bytesAfterLastImage = 0;
};

// The layout, or the reason the bytes are not a well-formed icon file.
std::variant<IcoLayout, std::string> ReadIcoLayout(std::span<const std::uint8_t> file);

}  // namespace resourcestest
