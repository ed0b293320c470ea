// The hand-written PDF files the toolkit and converter tests use must be valid for real readers.
#include "TempDir.h"
#include "child_process.h"
#include "pdf_builder.h"

#include <gtest/gtest.h>

using namespace TestFixtures;
using namespace TestSupport;

namespace {

// Builds a two-page PDF whose first page mixes Latin text with parentheses and Japanese. Checks it
// with qpdf, extracts it with pdftotext in UTF-8 and looks for each phrase in the text.
TEST(FixturePdfTest, QpdfFindsNoErrorAndPdftotextReadsLatinAndJapanese) {
    TempDir dir;
    const std::string pdf = dir.file("text.pdf");
    writeFile(pdf,
              makeTextPdf({{"Hello (PDF) world", "日本語のテキスト mixed 漢字"}, {"Second page"}}));
    EXPECT_EQ(runProgram({"qpdf", "--check", pdf}).code, 0);

    const std::string text = dir.file("text.txt");
    ASSERT_EQ(runProgram({"pdftotext", "-enc", "UTF-8", pdf, text}).code, 0);
    const std::string extracted = readFile(text);
    for (const char* word : {"Hello (PDF) world", "日本語のテキスト", "漢字", "Second page"}) {
        EXPECT_NE(extracted.find(word), std::string::npos) << word << " in:\n" << extracted;
    }
}

TEST(FixturePdfTest, RepeatedPageDocumentHasTheRequestedPageCount) {
    TempDir dir;
    const std::string pdf = dir.file("many.pdf");
    writeFile(pdf, makeRepeatedPagePdf({"Same line", "同じ行"}, 300));
    EXPECT_EQ(runProgram({"qpdf", "--check", pdf}).code, 0);
    const std::string count = dir.file("count.txt");
    // The shell gets the paths as $0 and $1 instead of inside the script, so they need no quoting.
    // The page count goes to a file that is read back and compared with its trailing newline.
    ASSERT_EQ(runProgram({"sh", "-c", "qpdf --show-npages \"$0\" > \"$1\"", pdf, count}).code, 0);
    EXPECT_EQ(readFile(count), "300\n");
}

} // namespace
