#include <platform/ansi_code_page.h>

#include <gtest/gtest.h>

namespace {

using namespace Platform;

std::string Hex(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : bytes) {
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 15]);
    }
    return out;
}

// The bytes Windows writes for these characters in code page 932.
TEST(AnsiCodePageTest, CharactersAreWrittenAsWindowsWritesThem) {
    struct Case {
        const char* text;
        const char* hex;
    };
    const Case cases[] = {
        {"abc 123", "61626320313233"},
        {"日本語", "93fa967b8cea"},
        {"①", "8740"},
        {"㈱", "878a"},
        {"髙", "fbfc"},
        {"～", "8160"}, // fullwidth tilde, as Windows types it
        {"〜", "8160"}, // wave dash, as Linux input methods type it
        {"−", "817c"},  // minus sign
        {"‖", "8161"},  // double vertical line
        {"£", "8192"},
        {"ｱ", "b1"},     // half-width katakana: one byte
        {"\\~", "5c7e"}, // the ASCII bytes stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const AnsiConversion converted = toAnsiCodePage(c.text);
        EXPECT_TRUE(converted.ok()) << converted.unwritable;
        EXPECT_EQ(Hex(converted.bytes), c.hex);
    }
}

TEST(AnsiCodePageTest, TheFirstCharacterItCannotWriteIsNamed) {
    for (const auto& [text, bad] : std::vector<std::pair<std::string, std::string>>{
             {"café", "é"}, {"abc😀", "😀"}, {"𠀋x", "𠀋"}, {std::string("a\xff", 2), "\xff"}}) {
        SCOPED_TRACE(text);
        const AnsiConversion converted = toAnsiCodePage(text);
        EXPECT_FALSE(converted.ok());
        EXPECT_EQ(converted.unwritable, bad);
        EXPECT_TRUE(converted.bytes.empty());
    }
}

TEST(AnsiCodePageTest, BytesReadBackAsWindowsReadsThem) {
    EXPECT_EQ(fromAnsiCodePage("\x93\xfa\x96\x7b\x8c\xea"), "日本語");
    EXPECT_EQ(fromAnsiCodePage("\x81\x60"), "～");
    EXPECT_EQ(fromAnsiCodePage("\xee\xe0"), "髙"); // the NEC-selected form reads the same
    EXPECT_EQ(fromAnsiCodePage(""), "");
    EXPECT_EQ(fromAnsiCodePage("\x81"), std::nullopt);     // a lead byte alone
    EXPECT_EQ(fromAnsiCodePage("\x85\x40"), std::nullopt); // an undefined pair
}

TEST(AnsiCodePageTest, PasswordCandidatesCoverTheFormsOfEachHandler) {
    // ASCII: one form for all.
    EXPECT_EQ(pdfPasswordCandidates("secret"), std::vector<std::string>{"secret"});
    // Japanese: the stored bytes, then UTF-8; PDFDocEncoding has no such characters.
    EXPECT_EQ(pdfPasswordCandidates("\x93\xfa\x96\x7b"),
              (std::vector<std::string>{"\x93\xfa\x96\x7b", "日本"}));
    // Latin-1 signs code page 932 has: the bytes, UTF-8 and PDFDocEncoding.
    const std::string stored = toAnsiCodePage("§±×÷°£").bytes;
    EXPECT_EQ(pdfPasswordCandidates(stored),
              (std::vector<std::string>{stored, "§±×÷°￡", "\xa7\xb1\xd7\xf7\xb0\xa3"}));
    // Bytes that are no code page 932 are still tried as they are.
    EXPECT_EQ(pdfPasswordCandidates("\x81"), std::vector<std::string>{"\x81"});
}

} // namespace
