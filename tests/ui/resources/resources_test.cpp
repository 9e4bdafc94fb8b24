/*
 * Checks the application icon in its two forms: the copy compiled in, which Qt opens at
 * kVantrelIconPath, and the files in the resources directory. The IconResource tests need a
 * QGuiApplication and registered resources, which the fixture sets up once for the suite. The
 * IcoFile tests need neither: they pass raw file bytes to ReadIcoLayout, which gives back a layout
 * or the reason for refusing. CompiledInBytesAreTheIcoFile joins the two halves, so what the
 * layout test finds in the file holds for the compiled-in copy too.
 */
#include "ui/resources/resources.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "tests/ui/resources/ico_layout.h"

namespace {

const std::string kResourcesDir = VANTREL_RESOURCES_DIR;

// A file that cannot be opened gives an empty vector and no error, so a caller that loops over the
// bytes has to check for emptiness first.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct AlphaCounts {
    int transparent = 0;
    int opaque = 0;
};

// A pixel with alpha 1 to 254 enters neither count, so the two add up to the pixel count only when
// no pixel is partly transparent.
AlphaCounts CountAlpha(const QImage& image) {
    AlphaCounts counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = image.pixelColor(x, y).alpha();
            counts.transparent += alpha == 0 ? 1 : 0;
            counts.opaque += alpha == 255 ? 1 : 0;
        }
    }
    return counts;
}

class IconResource : public testing::Test {
protected:
    static void SetUpTestSuite() {
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
        InitVantrelResources();
    }
    // Destroys the application here and not during static destruction, while argc_ and argv_ still
    // exist.
    static void TearDownTestSuite() { application_.reset(); }

private:
    // QGuiApplication keeps references to argc and argv, so these are statics that outlive it and
    // not locals of SetUpTestSuite.
    static inline char programName_[] = "resources_tests";
    static inline char* argv_[] = {programName_, nullptr};
    static inline int argc_ = 1;
    static inline std::unique_ptr<QGuiApplication> application_;
};

TEST_F(IconResource, LoadsAsOne32By32ImageWithTransparentPixels) {
    const QImage icon(kVantrelIconPath);
    ASSERT_FALSE(icon.isNull()) << "no image at " << kVantrelIconPath;
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_TRUE(icon.hasAlphaChannel());

    const AlphaCounts alpha = CountAlpha(icon);
    EXPECT_GT(alpha.transparent, 0);
    EXPECT_GT(alpha.opaque, 0);
    EXPECT_EQ(alpha.transparent + alpha.opaque, 32 * 32) << "a 1-bit mask leaves no partial alpha";
}

TEST_F(IconResource, WindowIconOffersOnly32By32AndReducesTo16By16) {
    const QIcon icon(kVantrelIconPath);
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
}

TEST_F(IconResource, ThemePngShowsTheSamePixelsAsTheIcon) {
    const QImage themeIcon(QString::fromStdString(kResourcesDir + "/vantrel.png"));
    ASSERT_FALSE(themeIcon.isNull());
    // QImage compares unequal when the formats differ, so both sides are brought to one format to
    // compare pixels alone.
    EXPECT_EQ(themeIcon.convertToFormat(QImage::Format_ARGB32),
              QImage(kVantrelIconPath).convertToFormat(QImage::Format_ARGB32));
}

TEST_F(IconResource, CompiledInBytesAreTheIcoFile) {
    QFile compiledIn(kVantrelIconPath);
    ASSERT_TRUE(compiledIn.open(QIODevice::ReadOnly));
    const QByteArray bytes = compiledIn.readAll();
    const std::vector<std::uint8_t> compiled(bytes.begin(), bytes.end());
    EXPECT_EQ(compiled, ReadFileBytes(kResourcesDir + "/vantrel.ico"));
}

TEST(IcoFile, HoldsExactlyOne32By32ImageWith256ColourPaletteAndMask) {
    const auto read = resourcestest::ReadIcoLayout(ReadFileBytes(kResourcesDir + "/vantrel.ico"));
    const auto* reason = std::get_if<std::string>(&read);
    // The message dereferences reason only when the assertion fails, which is when it points at a
    // string.
    ASSERT_EQ(reason, nullptr) << *reason;
    const auto& layout = std::get<resourcestest::IcoLayout>(read);

    ASSERT_EQ(layout.images.size(), 1U);
    EXPECT_EQ(layout.bytesAfterLastImage, 0U);
    const resourcestest::IcoImageLayout& image = layout.images.front();
    EXPECT_EQ(image.entryWidth, 32);
    EXPECT_EQ(image.entryHeight, 32);
    EXPECT_EQ(image.entryColourCount, 0) << "0 stands for 256 colours";
    EXPECT_EQ(image.entryBitCount, 8);
    EXPECT_EQ(image.bitmapWidth, 32);
    EXPECT_EQ(image.bitmapHeight, 64) << "colour rows and mask rows";
    EXPECT_EQ(image.bitCount, 8);
    EXPECT_EQ(image.compression, 0U);
    EXPECT_EQ(image.paletteEntries, 256U);
    EXPECT_GT(image.maskedOutPixels, 0U);
    EXPECT_GT(image.shownPixels, 0U);
}

TEST(IcoFile, EveryTruncationIsRefusedRatherThanReadPastItsEnd) {
    const std::vector<std::uint8_t> file = ReadFileBytes(kResourcesDir + "/vantrel.ico");
    ASSERT_FALSE(file.empty());
    // Runs from the empty input up to one byte short of the file; the full length is left out
    // because it must be accepted.
    for (std::size_t length = 0; length < file.size(); ++length) {
        // A copy of exactly `length` bytes, so that the sanitizer sees any read beyond it.
        const std::vector<std::uint8_t> truncated(
            file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_TRUE(std::holds_alternative<std::string>(resourcestest::ReadIcoLayout(truncated)))
            << "accepted " << length << " of " << file.size() << " bytes";
    }
}

}  // namespace
