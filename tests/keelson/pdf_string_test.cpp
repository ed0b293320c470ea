/*
 * Checks PDFString's flags: the encoding decides the PDFDoc and Unicode flags, while string type
 * and noEdit are set by the caller. It also checks conversion to big-endian UTF-16 headed by an FE
 * FF mark, and serialisation as a literal or hexadecimal string object. written captures writeTo
 * output so the tests compare exact bytes.
 */
#include "keelson/PDFString.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using Keelson::PDFString;
using Encoding = Keelson::PDFString::Encoding;

namespace {

std::string written(const PDFString& string) {
    std::ostringstream out;
    string.writeTo(out);
    return out.str();
}

TEST(PDFStringTest, FlagsFollowTheEncodingAndTheCallersChoice) {
    PDFString doc("abc", Encoding::PDFDoc);
    EXPECT_TRUE(doc.isPDFDocEncoding());
    EXPECT_FALSE(doc.isPDFUnicodeEncoding());
    // Both caller flags start false; a true string type selects the hexadecimal form tested
    // further down.
    EXPECT_FALSE(doc.getStringType());
    EXPECT_FALSE(doc.isNoEdit());
    doc.putStringType(true);
    doc.putNoEdit(true);
    EXPECT_TRUE(doc.getStringType());
    EXPECT_TRUE(doc.isNoEdit());

    EXPECT_TRUE(PDFString("", Encoding::UnicodeBigEndian).isPDFUnicodeEncoding());
    EXPECT_TRUE(PDFString("", Encoding::UnicodeLittleEndian).isPDFUnicodeEncoding());
    EXPECT_FALSE(PDFString("", Encoding::Raw).isPDFUnicodeEncoding());
    EXPECT_FALSE(PDFString("", Encoding::Raw).isPDFDocEncoding());
}

TEST(PDFStringTest, BigEndianFormStartsWithTheByteOrderMark) {
    struct Case {
        const char* name;
        std::string bytes;
        Encoding encoding;
        std::string bigEndian;
    };
    // A big-endian text with its mark is unchanged, and one without a mark gets FE FF prepended. A
    // little-endian text has its FF FE mark replaced and each byte pair swapped, for example 41 00
    // becomes 00 41. A PDFDoc text is left alone even when it begins with FF FE.
    const std::vector<Case> cases = {
        {"big endian kept", std::string("\xFE\xFF\x00\x41", 4), Encoding::UnicodeBigEndian,
         std::string("\xFE\xFF\x00\x41", 4)},
        {"mark added", std::string("\x65\xE5", 2), Encoding::UnicodeBigEndian,
         std::string("\xFE\xFF\x65\xE5", 4)},
        {"little endian swapped", std::string("\xFF\xFE\x41\x00\xE5\x65", 6),
         Encoding::UnicodeLittleEndian, std::string("\xFE\xFF\x00\x41\x65\xE5", 6)},
        {"little endian without mark", std::string("\x41\x00", 2), Encoding::UnicodeLittleEndian,
         std::string("\xFE\xFF\x00\x41", 4)},
        {"single-byte text untouched",
         "\xFF\xFE"
         "ab",
         Encoding::PDFDoc,
         "\xFF\xFE"
         "ab"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PDFString string(testCase.bytes, testCase.encoding);
        EXPECT_EQ(string.getBigEndianUniStr(), testCase.bigEndian);
        // The conversion is stored in the object, so getString and getLenth afterwards return the
        // converted bytes.
        EXPECT_EQ(std::string(string.getString(), static_cast<std::size_t>(string.getLenth())),
                  testCase.bigEndian);
        // A second request changes nothing more.
        EXPECT_EQ(string.getBigEndianUniStr(), testCase.bigEndian);
    }
}

TEST(PDFStringTest, WrittenAsAnObjectInLiteralOrHexadecimalForm) {
    PDFString literal(std::string("a(b)\\c\n\x01\xE9", 9), Encoding::PDFDoc);
    // The literal form escapes parentheses and backslash with a backslash. Newline and byte 0x01
    // are written as three-digit octal (\012, \001), and byte 0xE9 passes through unchanged.
    EXPECT_EQ(written(literal), "(a\\(b\\)\\\\c\\012\\001\xE9)");
    PDFString hex(std::string("\x00\x41\xFF", 3), Encoding::Raw);
    hex.putStringType(true);
    // The hexadecimal form writes two uppercase digits per byte, including the zero byte.
    EXPECT_EQ(written(hex), "<0041FF>");
    EXPECT_EQ(written(PDFString()), "()");
}

} // namespace
