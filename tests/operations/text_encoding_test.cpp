// A camera's 8-bit names made UTF-8 without losing a byte, and kept from steering a terminal.
#include "operations/text_encoding.h"

#include <gtest/gtest.h>

namespace operations {
namespace {

TEST(ToUtf8, KeepsUtf8AndReadsAnythingElseAsLatin1) {
    EXPECT_EQ(ToUtf8("Kestrel Optics"), "Kestrel Optics");
    EXPECT_EQ(ToUtf8("M\xC3\xBCller \xE2\x82\xAC"), "M\xC3\xBCller \xE2\x82\xAC");
    EXPECT_EQ(ToUtf8("M\xFCller"), "M\xC3\xBCller");
    EXPECT_EQ(ToUtf8("\xC3"), "\xC3\x83");                  // a cut sequence
    EXPECT_EQ(ToUtf8("\xC0\xAF"), "\xC3\x80\xC2\xAF");      // an overlong form
    EXPECT_EQ(ToUtf8("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xC2\x80");  // a surrogate
}

TEST(Printable, ShowsEveryControlCharacterAsAQuestionMark) {
    EXPECT_EQ(Printable("Cam\r\nIP\t1\x1B[2J\x7F"), "Cam??IP?1?[2J?");
    EXPECT_EQ(Printable("\xC2\x9B" "31m \xC2\xA0 \xC3\xBC"), "?31m \xC2\xA0 \xC3\xBC");
}

}  // namespace
}  // namespace operations
