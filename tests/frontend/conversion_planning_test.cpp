// The format table, the PDF signature test and the output planning of dropped files.

#include "conversion/ConvertFormat.h"
#include "conversion/OutputPlanning.h"

#include "TempDir.h"
#include "pdf_builder.h"

#include <platform/path_helpers.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TestSupport::TempDir;
using TestSupport::writeFile;

// FindConvertFormat accepts only indexes 0 to 3; the row after them is the end marker with an
// empty display name, and -1, 4 and INT_MAX all give nullptr.
TEST(ConvertFormatTableTest, FourRowsInListOrderThenTheEndRow) {
    ASSERT_EQ(ConvertFormatCount(), 4u);
    struct Row {
        const char* name;
        const char* extension;
        const char* converter;
    };
    const Row expected[] = {{"Word97-2003へ", ".doc", "Outdoc.exe"},
                            {"一太郎8-2007へ", ".jtd", "Outjtd.exe"},
                            {"Excel97-2003へ", ".xls", "Outxls.exe"},
                            {"Textへ", ".txt", "Outtxt.exe"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ConvertFormat* row = FindConvertFormat(i);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->displayName, expected[i].name);
        EXPECT_STREQ(row->outputExtension, expected[i].extension);
        EXPECT_STREQ(row->converterExecutable, expected[i].converter);
    }
    EXPECT_EQ(ConvertFormatTable[4].displayName[0], '\0');
    EXPECT_EQ(FindConvertFormat(-1), nullptr);
    EXPECT_EQ(FindConvertFormat(4), nullptr);
    EXPECT_EQ(FindConvertFormat(INT_MAX), nullptr);
}

class SignatureTest : public ::testing::Test {
protected:
    // Writes the given bytes to a file of that name in dir and returns its full path.
    std::string make(const std::string& name, const std::string& bytes) {
        const std::string path = dir.file(name);
        writeFile(path, bytes);
        return path;
    }
    TempDir dir;
};

TEST_F(SignatureTest, SignatureAtTheStartOrBehindA128ByteHeaderOnly) {
    const std::string pdf = TestFixtures::makeTextPdf({{"Hello"}});
    struct Case {
        const char* name;
        std::string bytes;
        bool isPdf;
    };
    // A file is accepted only when "%PDF" stands at offset 0 or exactly at offset 128, matched
    // case-sensitively. 128 bytes plus "%PDF" (132 bytes in all) passes, 127 or 129 leading bytes
    // fail, and a signature at offset 100 fails. Once the file is read the name no longer counts,
    // so real-named.txt passes and lower-case.pdf fails.
    const std::vector<Case> cases = {
        {"real.pdf", pdf, true},
        {"real-named.txt", pdf, true},
        {"only-signature.bin", "%PDF", true},
        {"macbinary.pdf", std::string(128, '\x01') + pdf, true},
        {"header-then-short.pdf", std::string(128, 'x') + "%PDF", true},
        {"offset-127.pdf", std::string(127, 'x') + pdf, false},
        {"offset-129.pdf", std::string(129, 'x') + pdf, false},
        {"offset-1.pdf", " " + pdf, false},
        {"lower-case.pdf", "%pdf-1.4\n", false},
        {"empty.pdf", "", false},
        {"three-bytes.pdf", "%PD", false},
        {"short-header.pdf", std::string(100, 'x') + "%PDF", false},
        {"notes.txt", "plain notes\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPdfFile(make(c.name, c.bytes)), c.isPdf);
    }
}

TEST_F(SignatureTest, EntriesThatCannotBeReadAreJudgedByTheirName) {
    // A folder is not read as a file; neither is a name that leads nowhere.
    ASSERT_EQ(mkdir(dir.file("folder.PDF").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink("/nonexistent/target", dir.file("dangling.Pdf").c_str()), 0);
    ASSERT_EQ(symlink("/nonexistent/target", dir.file("dangling.txt").c_str()), 0);
    // Folders, dangling links and missing files cannot be read, so only the extension decides,
    // compared without case: .PDF, .Pdf and .pdf pass, while no extension or .txt fails.
    EXPECT_TRUE(IsPdfFile(dir.file("folder.PDF")));
    EXPECT_FALSE(IsPdfFile(dir.file("folder")));
    EXPECT_TRUE(IsPdfFile(dir.file("dangling.Pdf")));
    EXPECT_FALSE(IsPdfFile(dir.file("dangling.txt")));
    EXPECT_TRUE(IsPdfFile(dir.file("missing.pdf")));
}

TEST_F(SignatureTest, APipeNamedPdfIsNotReadAndNotAccepted) {
    const std::string fifo = dir.file("pipe.pdf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Unlike folder.PDF, the pipe is refused even though its name ends in .pdf.
    EXPECT_FALSE(IsPdfFile(fifo)); // returns at once instead of waiting for a writer
}

// Reuses make and dir from SignatureTest.
class PlanningTest : public SignatureTest {};

TEST_F(PlanningTest, SameFolderModePutsTheOutputBesideTheSource) {
    const std::string source = make("報告書.PDF", "%PDF-1.4\n");
    const char* extensions[] = {".doc", ".jtd", ".xls", ".txt"};
    const char* converters[] = {"Outdoc.exe", "Outjtd.exe", "Outxls.exe", "Outtxt.exe"};
    for (int format = 0; format < 4; ++format) {
        SCOPED_TRACE(format);
        // The third argument is ignored in same-folder mode: outputFolder stays empty and the
        // output lands in the source's folder.
        CConvertJob job(source, true, "/ignored/");
        EXPECT_TRUE(CheckPdfAndPlanOutput(job, format));
        EXPECT_EQ(job.isPdf, 1);
        EXPECT_EQ(job.outputFolder, "");
        // Only the last extension is cut off, and sourceExtension keeps its case, so 報告書.PDF gives
        // the base 報告書 and the extension .PDF.
        EXPECT_EQ(job.baseName, "報告書");
        EXPECT_EQ(job.sourceExtension, ".PDF");
        EXPECT_EQ(job.outputExtension, extensions[format]);
        EXPECT_EQ(job.converterExecutable, converters[format]);
        EXPECT_EQ(job.outputPath, dir.file(std::string("報告書") + extensions[format]));
    }
}

TEST_F(PlanningTest, SpecifiedFolderModeJoinsTheFolderAndTheName) {
    const std::string source = make("a.b.pdf", "%PDF-1.4\n");
    CConvertJob job(source, false, "/out/folder/");
    EXPECT_TRUE(CheckPdfAndPlanOutput(job, 3));
    EXPECT_EQ(job.sameFolder, 0);
    EXPECT_EQ(job.outputPath, "/out/folder/a.b.txt");

    // A folder without a trailing separator gets one: /out/folder with base a.b and .doc gives
    // /out/folder/a.b.doc; a.b keeps its inner dot because only the final one splits.
    CConvertJob withoutSeparator(source, false, "/out/folder");
    EXPECT_TRUE(CheckPdfAndPlanOutput(withoutSeparator, 0));
    EXPECT_EQ(withoutSeparator.outputPath, "/out/folder/a.b.doc");
}

TEST_F(PlanningTest, NamesAreFilledForFilesThatAreNotPdf) {
    CConvertJob job(make("notes.txt", "text"), true, "");
    // A file that fails the signature test still gets its base name, extension and output path
    // planned, but the call returns false and isPdf is 0; format 1 gives .jtd.
    EXPECT_FALSE(CheckPdfAndPlanOutput(job, 1));
    EXPECT_EQ(job.isPdf, 0);
    EXPECT_EQ(job.baseName, "notes");
    EXPECT_EQ(job.sourceExtension, ".txt");
    EXPECT_EQ(job.outputPath, dir.file("notes.jtd"));
}

TEST_F(PlanningTest, AFormatWithoutARowPlansNothing) {
    CConvertJob job(make("real.pdf", "%PDF-1.4\n"), true, "");
    // Formats outside 0 to 3 return false after the base name is filled, leaving the converter and
    // the output path empty.
    EXPECT_FALSE(CheckPdfAndPlanOutput(job, 4));
    EXPECT_FALSE(CheckPdfAndPlanOutput(job, -1));
    EXPECT_EQ(job.baseName, "real");
    EXPECT_TRUE(job.converterExecutable.empty());
    EXPECT_TRUE(job.outputPath.empty());
}

TEST_F(PlanningTest, ALongFolderIsKeptWholeAndRefusedByThePathLimit) {
    // The folder is 1+200+1+(PATH_MAX-100)+1 = PATH_MAX+103 characters, and real.txt makes
    // PATH_MAX+111 (4207 when PATH_MAX is 4096); planning accepts that, but PathFitsPlatform
    // refuses it.
    const std::string longFolder = std::string("/") + std::string(200, 'f') + "/" +
                                   std::string(PATH_MAX, 'g').substr(0, PATH_MAX - 100) + "/";
    CConvertJob job(make("real.pdf", "%PDF-1.4\n"), false, longFolder);
    EXPECT_TRUE(CheckPdfAndPlanOutput(job, 3));
    EXPECT_EQ(job.outputPath, longFolder + "real.txt"); // never cut
    EXPECT_FALSE(Platform::PathFitsPlatform(job.outputPath));
}

} // namespace
