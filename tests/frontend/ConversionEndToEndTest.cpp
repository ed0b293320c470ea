// The whole run with the real toolkit and the real converter programs of the build tree: PDF
// files made at test time, encrypted by the qpdf command line, converted into real outputs.

#include "ConversionFixture.h"

#include "hostile_pdf.h"
#include "resources/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace ConversionTest {
namespace {

class ConversionEndToEndTest : public ConversionFixture {
protected:
    // Every test here runs the real converter programs rather than scripted ones.
    void SetUp() override { UseRealConverters(); }

    // Plain byte search, so it also finds the UTF-16 form and the format markers.
    static bool Contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(ConversionEndToEndTest, EveryFormatFromOneRealPdf) {
    const std::string source = MakePdf("minutes.pdf", "Quarterly minutes");
    struct Case {
        int format;
        const char* output;
        std::string marker; // proves the format: RTF, the compound file of a workbook, plain text
        std::string text;   // the document's word as the format stores it
    };
    // The length is given explicitly because the string holds NUL bytes. Built from the literal
    // alone it would stop at the first NUL and hold only "Q". Nine characters at 2 bytes each make
    // 18.
    const std::string utf16 = std::string("Q\0u\0a\0r\0t\0e\0r\0l\0y\0", 18);
    const std::vector<Case> cases = {{0, "minutes.doc", "{\\rtf1", "Quarterly"},
                                     {1, "minutes.jtd", "{\\rtf1", "Quarterly"},
                                     {2, "minutes.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", utf16},
                                     {3, "minutes.txt", "Quarterly minutes", "Quarterly"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // Each format is a separate run with the same source file; the last line must be the
        // completion message.
        const DropResult result = RunOnce(Options().Format(c.format), {source});
        EXPECT_EQ(result.lines.back(), kDone);
        const std::string written = TestFixtures::readFile(file(c.output));
        // On failure, the start of the written file is printed to show what was produced instead.
        EXPECT_TRUE(Contains(written, c.marker)) << written.substr(0, 200);
        EXPECT_TRUE(Contains(written, c.text)) << written.substr(0, 400);
    }
}

// The five answers are consumed across the files in order. locked.pdf takes an open password and
// then an editing password. restricted.pdf has an empty user password, so "wrong" and then "boss"
// go to its editing password. The cancel ends cancelled.pdf without output, and open.pdf needs no
// prompt. A separator goes between files but not after the last.
TEST_F(ConversionEndToEndTest, EncryptedPdfsConvertWithThePasswordsTyped) {
    const std::vector<std::string> paths = {
        MakeEncryptedPdf("locked.pdf", "Locked report", "user", "owner", {"--modify=none"}),
        MakeEncryptedPdf("restricted.pdf", "Restricted report", "", "boss", {"--extract=n"}),
        MakeEncryptedPdf("cancelled.pdf", "Never converted", "user2", "owner2", {}),
        MakePdf("open.pdf", "Open report")};
    QueuePrompt(TypePassword("user"));  // opens the document
    QueuePrompt(TypePassword("owner")); // then its editing password
    QueuePrompt(TypePassword("wrong")); // asked again
    QueuePrompt(TypePassword("boss"));
    QueuePrompt(CancelPrompt());
    const DropResult result = RunOnce(Options(), paths);
    EXPECT_EQ(
        result.lines,
        (std::vector<std::string>{
            "変換元ファイル：locked.pdf", "変換先ファイル：locked.txt", kDone, Separator(),
            "変換元ファイル：restricted.pdf", "変換先ファイル：restricted.txt", kDone, Separator(),
            "変換元ファイル：cancelled.pdf", "変換先ファイル：cancelled.txt", kCancelled,
            Separator(), "変換元ファイル：open.pdf", "変換先ファイル：open.txt", kDone}));
    EXPECT_TRUE(Contains(TestFixtures::readFile(file("locked.txt")), "Locked report"));
    EXPECT_TRUE(Contains(TestFixtures::readFile(file("restricted.txt")), "Restricted report"));
    EXPECT_FALSE(TestFixtures::fileExists(file("cancelled.txt")));
    EXPECT_TRUE(Contains(TestFixtures::readFile(file("open.txt")), "Open report"));
    // After the run the stored password field holds 33 zero bytes, so none of the typed passwords
    // remain in it.
    EXPECT_EQ(StoredPasswordField(), std::string(33, '\0'));
}

// Japanese passwords of up to 16 characters, typed in the prompt, open an AES-256 document
// (UTF-8) and an older one (PDFDocEncoding for Latin-1 signs) in the toolkit and the converter.
TEST_F(ConversionEndToEndTest, JapaneseAndLatinPasswordsOpenEveryHandler) {
    // Sixteen characters, 48 bytes in UTF-8.
    const std::string sixteen = "あいうえおかきくけこさしすせそた";
    const std::string japanese =
        MakeEncryptedPdf("japanese.pdf", "Japanese locked", sixteen, "owner-pw", {});
    const std::string plain = MakePdf("plain-latin.pdf", "Latin locked");
    const std::string latin = file("latin.pdf");
    // Encrypts the plain file into latin.pdf with Latin-1 user and owner passwords, a 128-bit key
    // and AES.
    TestFixtures::runQpdf(
        {"--encrypt", "§±×÷°", "owner-°", "128", "--use-aes=y", "--", plain, latin});
    QueuePrompt(TypePassword(sixteen));
    QueuePrompt(TypePassword("§±×÷°"));
    const DropResult result = RunOnce(Options(), {japanese, latin});
    // Index 2 is the first file's result line. At least seven lines are needed for two files plus
    // the separator between them.
    ASSERT_GE(result.lines.size(), 7u);
    EXPECT_EQ(result.lines[2], kDone);
    EXPECT_EQ(result.lines.back(), kDone);
    EXPECT_TRUE(Contains(TestFixtures::readFile(file("japanese.txt")), "Japanese locked"));
    EXPECT_TRUE(Contains(TestFixtures::readFile(file("latin.txt")), "Latin locked"));
    EXPECT_EQ(StoredPasswordField(), std::string(33, '\0'));
}

TEST_F(ConversionEndToEndTest, FolderTextFileAndPdfNamedTxtDroppedTogether) {
    const std::string folder = file("a folder");
    // mkdir returns 0 on success; the test cannot go on without the folder.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string notes = MakeFile("notes.txt", "plain notes, not a PDF\n");
    const std::string disguised =
        MakeFile("disguised.txt", TestFixtures::makeTextPdf({{"Disguised document"}}));
    // The folder and the plain text file are skipped without any lines. disguised.txt is
    // recognised as a PDF by its content and converted to .doc because the format is 0.
    const DropResult result = RunOnce(Options().Format(0), {folder, notes, disguised});
    EXPECT_EQ(result.lines, (std::vector<std::string>{"変換元ファイル：disguised.txt",
                                                      "変換先ファイル：disguised.doc", kDone}));
    EXPECT_TRUE(Contains(TestFixtures::readFile(file("disguised.doc")), "Disguised document"));
    EXPECT_FALSE(TestFixtures::fileExists(file("notes.doc")));
}

TEST_F(ConversionEndToEndTest, PdfBehindA128ByteHeader) {
    // 128 zero bytes come before the PDF data, and the run must still find and convert the
    // document.
    const std::string source = MakeFile(
        "macbinary.pdf", std::string(128, '\0') + TestFixtures::makeTextPdf({{"Behind a header"}}));
    const DropResult result = RunOnce(Options(), {source});
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(result.lines[0], "変換元ファイル：macbinary.pdf");
    EXPECT_EQ(result.lines[2], kDone);
    EXPECT_TRUE(Contains(TestFixtures::readFile(file("macbinary.txt")), "Behind a header"));
}

TEST_F(ConversionEndToEndTest, AJapaneseNamedFileIntoAChosenFolder) {
    const std::string out = file("出力先");
    ASSERT_EQ(::mkdir(out.c_str(), 0700), 0);
    const std::string source = MakePdf("報告書.pdf", "Japanese name");
    // The folder is given with a trailing slash, and the output keeps the source's Japanese base
    // name.
    const DropResult result = RunOnce(Options().Folder(out + "/"), {source});
    EXPECT_EQ(result.lines, (std::vector<std::string>{"変換元ファイル：報告書.pdf",
                                                      "変換先ファイル：報告書.txt", kDone}));
    EXPECT_TRUE(Contains(TestFixtures::readFile(out + "/報告書.txt"), "Japanese name"));
}

TEST_F(ConversionEndToEndTest, AHostileDocumentEndsInAnErrorAndTheRunGoesOn) {
    // The converters inherit the limit: one second of processor time instead of minutes.
    ::setenv("DROPVERTER_CONVERTER_CPU_SECONDS", "1", 1);
    const std::string hostile =
        MakeFile("hostile.pdf", TestFixtures::makeBusyPagePdf(std::size_t{1} << 30));
    const std::string next = MakePdf("next.pdf", "After the hostile one");
    // The hostile file ends in an error line with status 8. The run still writes a separator and
    // converts the next file.
    const DropResult result = RunOnce(Options(), {hostile, next});
    ::unsetenv("DROPVERTER_CONVERTER_CPU_SECONDS");
    EXPECT_EQ(result.lines, (std::vector<std::string>{
                                "変換元ファイル：hostile.pdf", "変換先ファイル：hostile.txt",
                                "変換エラー（Status ： 8）", Separator(),
                                "変換元ファイル：next.pdf", "変換先ファイル：next.txt", kDone}));
    EXPECT_FALSE(TestFixtures::fileExists(file("hostile.txt")));
    EXPECT_TRUE(Contains(TestFixtures::readFile(file("next.txt")), "After the hostile one"));
}

TEST_F(ConversionEndToEndTest, AQueuedFileReplacedByAPipeCannotHangTheRun) {
    const std::string first = MakeEncryptedPdf("first.pdf", "First document", "user", "owner", {});
    const std::string second = MakePdf("second.pdf", "Replaced by a pipe");
    const std::string third = MakePdf("third.pdf", "Third document");
    // While the first file's password is asked for, the second one becomes a pipe.
    QueuePrompt([&](fw::CDialog& prompt) {
        std::filesystem::remove(second);
        EXPECT_EQ(::mkfifo(second.c_str(), 0600), 0);
        TypePassword("user")(prompt);
    });
    const DropResult result = RunOnce(Options(), {first, second, third});
    EXPECT_EQ(result.lines,
              (std::vector<std::string>{
                  "変換元ファイル：first.pdf", "変換先ファイル：first.txt", kDone, Separator(),
                  "変換元ファイル：second.pdf", "変換先ファイル：second.txt", kCancelled,
                  Separator(), "変換元ファイル：third.pdf", "変換先ファイル：third.txt", kDone}));
    EXPECT_FALSE(TestFixtures::fileExists(file("second.txt")));
    EXPECT_TRUE(Contains(TestFixtures::readFile(file("third.txt")), "Third document"));
}

} // namespace
} // namespace ConversionTest
