/*
 * Tests the PDF text front end in two parts: splitLines, which cuts a string into trimmed lines,
 * and PdfSource, which opens a file (checking passwords and copy permission) and gives each page
 * as a layout whose lines are read back in reading order. The PDFs are built with makeTextPdf, and
 * encrypted copies are made by running qpdf; all files live in the fixture's TempDir. Every open
 * goes through the fixture's open helper, which checks the status, whether a source was returned
 * and the failure message together.
 */
#include "pdf_builder.h"
#include "pdf_text.h"
#include "reading_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Converter;
using namespace TestFixtures;

namespace {

// Converts each ICU line to UTF-8 so gtest can compare and print the results as std::string;
// toUTF8String appends to the fresh string and returns it, and push_back copies it.
std::vector<std::string> utf8Lines(const std::vector<icu::UnicodeString>& lines) {
    std::vector<std::string> out;
    for (const icu::UnicodeString& line : lines) {
        std::string text;
        out.push_back(line.toUTF8String(text));
    }
    return out;
}

// The page's text lines in reading order, as UTF-8.
std::vector<std::string> readingLines(const Layout::PageLayout& page) {
    std::vector<std::string> out;
    for (const std::u16string& line : Layout::readingOrderLines(page)) {
        std::string text;
        // The length is given explicitly and narrowed to ICU's int32_t length type, so the whole
        // u16string is converted.
        icu::UnicodeString(line.data(), static_cast<int32_t>(line.size())).toUTF8String(text);
        out.push_back(text);
    }
    return out;
}

TEST(SplitLinesTest, LineEndsBlanksAndFormFeeds) {
    struct Case {
        const char16_t* text;
        std::vector<std::string> lines;
    };
    // CR, CRLF and LF each end a line. Trailing tabs and spaces, including U+3000, are dropped,
    // but leading spaces stay. A blank line between lines is kept while blanks at the end vanish,
    // and a form feed before a newline adds no line of its own.
    const std::vector<Case> cases = {
        {u"", {}},
        {u"one", {"one"}},
        {u"one\ntwo\n", {"one", "two"}},
        {u"one\r\ntwo\rthree", {"one", "two", "three"}},
        {u"a  \t\n\nb\u3000\n\n\n", {"a", "", "b"}},
        {u"  lead kept\n", {"  lead kept"}},
        {u"page\f\nnext", {"page", "next"}},
    };
    for (const Case& c : cases) {
        // The input is printed as UTF-8 so a failing case can be told apart.
        SCOPED_TRACE(testing::PrintToString(utf8Lines({icu::UnicodeString(c.text)})));
        EXPECT_EQ(utf8Lines(splitLines(icu::UnicodeString(c.text))), c.lines);
    }
}

class PdfSourceTest : public testing::Test {
protected:
    void SetUp() override {
        plain = dir.file("plain.pdf");
        // Three pages; the empty middle one is there to show that a page without lines reports no
        // text layer.
        writeFile(plain, makeTextPdf({{"First line", "日本語の行"}, {}, {"Third page"}}));
    }

    // The status starts as Opened, so a failure case only passes if PdfSource::open sets it. A
    // source must come back exactly when Opened is expected, and every failure message must name
    // the path.
    std::unique_ptr<PdfSource> open(const std::string& path, const std::string& password,
                                    OpenStatus expected) {
        OpenStatus status = OpenStatus::Opened;
        std::string message;
        auto source = PdfSource::open(path, password, status, message);
        EXPECT_EQ(status, expected) << message;
        EXPECT_EQ(source != nullptr, expected == OpenStatus::Opened);
        if (expected != OpenStatus::Opened) {
            EXPECT_NE(message.find(path), std::string::npos) << message;
        }
        return source;
    }

    TempDir dir;
    std::string plain;
};

TEST_F(PdfSourceTest, PagesInOrderWithTheirLines) {
    const auto source = open(plain, "", OpenStatus::Opened);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->pageCount(), 3);
    const Layout::PageLayout first = source->page(0, false);
    EXPECT_EQ(readingLines(first), (std::vector<std::string>{"First line", "日本語の行"}));
    EXPECT_TRUE(first.hasTextLayer);
    EXPECT_FALSE(first.vertical);
    EXPECT_EQ(first.index, 0);
    // The pages made by makeTextPdf here are 612 by 792 points.
    EXPECT_DOUBLE_EQ(first.width, 612);
    EXPECT_DOUBLE_EQ(first.height, 792);
    const Layout::PageLayout empty = source->page(1, false);
    EXPECT_TRUE(readingLines(empty).empty());
    EXPECT_FALSE(empty.hasTextLayer);
    EXPECT_EQ(readingLines(source->page(2, false)), (std::vector<std::string>{"Third page"}));
}

TEST_F(PdfSourceTest, VerticalWritingIsDetected) {
    const std::string vertical = dir.file("vertical.pdf");
    writeFile(vertical, makeTextPdf({{"縦書きの文章です", "二行目"}}, Writing::Vertical));
    const auto source = open(vertical, "", OpenStatus::Opened);
    ASSERT_TRUE(source);
    const Layout::PageLayout page = source->page(0, false);
    EXPECT_TRUE(page.vertical);
    EXPECT_EQ(readingLines(page), (std::vector<std::string>{"縦書きの文章です", "二行目"}));
}

TEST_F(PdfSourceTest, OpenStatuses) {
    const std::string locked = dir.file("locked.pdf");
    // Three encrypted copies of plain: one needing the user password, one opening with an empty
    // user password but forbidding extraction, and one with an empty user password that only
    // restricts printing.
    qpdfEncrypt(plain, locked, "user", "owner", {});
    const std::string noCopy = dir.file("nocopy.pdf");
    qpdfEncrypt(plain, noCopy, "", "owner", {"--extract=n"});
    const std::string openToAll = dir.file("open-to-all.pdf");
    qpdfEncrypt(plain, openToAll, "", "owner", {"--print=none"});
    writeFile(dir.file("text.pdf"), "not a pdf at all");
    std::filesystem::create_directory(dir.file("folder"));

    // A missing path and a directory are both Unreadable; a readable file that is not a PDF is
    // NotPdf.
    open(dir.file("missing.pdf"), "", OpenStatus::Unreadable);
    open(dir.file("folder"), "", OpenStatus::Unreadable);
    open(dir.file("text.pdf"), "", OpenStatus::NotPdf);
    open(locked, "", OpenStatus::WrongPassword);
    open(locked, "nope", OpenStatus::WrongPassword);
    EXPECT_EQ(open(locked, "user", OpenStatus::Opened)->pageCount(), 3);
    open(locked, "owner", OpenStatus::Opened);
    // With an empty user password any other password still opens the file, so "user" does not give
    // WrongPassword here; only the owner password lifts the copy restriction.
    open(noCopy, "", OpenStatus::CopyForbidden);
    open(noCopy, "user", OpenStatus::CopyForbidden);
    open(noCopy, "owner", OpenStatus::Opened);
    // Only printing is restricted, so even a wrong password opens the file.
    open(openToAll, "", OpenStatus::Opened);
    open(openToAll, "wrong", OpenStatus::Opened);
}

// The password comes from the store as code page 932 bytes; the document may want it as
// UTF-8 (AES-256), as PDFDocEncoding or as those bytes (older handlers).
TEST_F(PdfSourceTest, AStoredCodePage932PasswordOpensEveryHandlersForm) {
    const std::string japaneseUser = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x8c\xae"; // 日本語の鍵
    const std::string latinOwner = "\x81\x98\x81\x7d\x81\x7e";                   // §±×
    struct Case {
        const char* name;
        std::vector<std::string> qpdfArguments;
        std::string password; // as stored
        OpenStatus withIt;
    };
    // Each case encrypts plain with the password written in the form that handler expects, and the
    // stored form must open it. The third case passes the raw bytes to qpdf through
    // --password-mode=bytes, and the last case expects WrongPassword.
    const std::vector<Case> cases = {
        {"Japanese user password, AES-256",
         {"--encrypt", "日本語の鍵", "owner", "256"},
         japaneseUser,
         OpenStatus::Opened},
        {"Latin-1 owner password of a copy-protected AES-128 file",
         {"--encrypt", "", "§±×", "128", "--use-aes=y", "--extract=n"},
         latinOwner,
         OpenStatus::Opened},
        {"code page 932 bytes, AES-128",
         {"--password-mode=bytes", "--encrypt", japaneseUser, "owner", "128", "--use-aes=y"},
         japaneseUser,
         OpenStatus::Opened},
        {"a wrong Japanese password",
         {"--encrypt", "日本語の鍵", "owner", "256"},
         "\x82\xa0",
         OpenStatus::WrongPassword},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Numbering the output file gives each case a fresh file.
        const std::string path = dir.file("encrypted-" + std::to_string(++number) + ".pdf");
        std::vector<std::string> arguments = c.qpdfArguments;
        // "--" ends qpdf's options before the input and output paths.
        arguments.insert(arguments.end(), {"--", plain, path});
        runQpdf(arguments);
        const auto source = open(path, c.password, c.withIt);
        // No source comes back on failure, so the page count is only checked when the file opened.
        if (source) {
            EXPECT_EQ(source->pageCount(), 3);
        }
    }
}

} // namespace
