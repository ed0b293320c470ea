// The whole run with the real toolkit and the real converter programs of the build tree: PDF
// files made at test time, encrypted by the qpdf command line, converted into real outputs.

#include "ConversionFixture.h"

#include "resources/Resources.h"

namespace ConversionTest {
namespace {

class ConversionEndToEndTest : public ConversionFixture {
protected:
    void SetUp() override { UseRealConverters(); }

    static bool Contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(ConversionEndToEndTest, EveryFormatFromOneRealPdf) {
    const std::string source = MakePdf("minutes.pdf", "Quarterly minutes");
    struct Case {
        int format;
        const char* output;
        const char* marker; // proves the format: RTF, the Excel XML, plain text
    };
    const std::vector<Case> cases = {{0, "minutes.doc", "{\\rtf1"},
                                     {1, "minutes.jtd", "{\\rtf1"},
                                     {2, "minutes.xls", "<Workbook"},
                                     {3, "minutes.txt", "Quarterly minutes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const DropResult result = RunOnce(Options().Format(c.format), {source});
        EXPECT_EQ(result.lines.back(), kDone);
        const std::string written = TestFixtures::readFile(file(c.output));
        EXPECT_TRUE(Contains(written, c.marker)) << written.substr(0, 200);
        EXPECT_TRUE(Contains(written, "Quarterly")) << written.substr(0, 400);
    }
}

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
    EXPECT_EQ(StoredPasswordField(), std::string(33, '\0'));
}

// Japanese passwords of up to 16 characters, typed in the prompt, open an AES-256 document
// (UTF-8) and an older one (PDFDocEncoding for Latin-1 signs) in the toolkit and the converter.
TEST_F(ConversionEndToEndTest, JapaneseAndLatinPasswordsOpenEveryHandler) {
    const std::string sixteen = "あいうえおかきくけこさしすせそた";
    const std::string japanese =
        MakeEncryptedPdf("japanese.pdf", "Japanese locked", sixteen, "owner-pw", {});
    const std::string plain = MakePdf("plain-latin.pdf", "Latin locked");
    const std::string latin = file("latin.pdf");
    TestFixtures::runQpdf(
        {"--encrypt", "§±×÷°", "owner-°", "128", "--use-aes=y", "--", plain, latin});
    QueuePrompt(TypePassword(sixteen));
    QueuePrompt(TypePassword("§±×÷°"));
    const DropResult result = RunOnce(Options(), {japanese, latin});
    ASSERT_GE(result.lines.size(), 7u);
    EXPECT_EQ(result.lines[2], kDone);
    EXPECT_EQ(result.lines.back(), kDone);
    EXPECT_TRUE(Contains(TestFixtures::readFile(file("japanese.txt")), "Japanese locked"));
    EXPECT_TRUE(Contains(TestFixtures::readFile(file("latin.txt")), "Latin locked"));
    EXPECT_EQ(StoredPasswordField(), std::string(33, '\0'));
}

TEST_F(ConversionEndToEndTest, FolderTextFileAndPdfNamedTxtDroppedTogether) {
    const std::string folder = file("a folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string notes = MakeFile("notes.txt", "plain notes, not a PDF\n");
    const std::string disguised =
        MakeFile("disguised.txt", TestFixtures::makeTextPdf({{"Disguised document"}}));
    const DropResult result = RunOnce(Options().Format(0), {folder, notes, disguised});
    EXPECT_EQ(result.lines, (std::vector<std::string>{"変換元ファイル：disguised.txt",
                                                      "変換先ファイル：disguised.doc", kDone}));
    EXPECT_TRUE(Contains(TestFixtures::readFile(file("disguised.doc")), "Disguised document"));
    EXPECT_FALSE(TestFixtures::fileExists(file("notes.doc")));
}

TEST_F(ConversionEndToEndTest, PdfBehindA128ByteHeader) {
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
    const DropResult result = RunOnce(Options().Folder(out + "/"), {source});
    EXPECT_EQ(result.lines, (std::vector<std::string>{"変換元ファイル：報告書.pdf",
                                                      "変換先ファイル：報告書.txt", kDone}));
    EXPECT_TRUE(Contains(TestFixtures::readFile(out + "/報告書.txt"), "Japanese name"));
}

} // namespace
} // namespace ConversionTest
