/*
 * Tests writing a PDF to a file while its pages are still being made. startStreaming names the
 * target file, each drawPage call adds a page, writeFinishedPages writes the finished pages out
 * and frees their content, and finishStreaming completes the document. The result is then checked
 * with qpdf, pdftotext, pdfinfo and pdffonts through TestSupport::runCommand. Other tests check
 * that written pages, save and a second start are refused, that a document dropped half way leaves
 * no file, and that the error for an unwritable folder names the path.
 */
#include "ink_text_fixture.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

using namespace Keelson;
using inktext::utf16;
using TestSupport::TempDir;

namespace {

// Fixed system path of the TrueType font that the first test embeds; pdffonts later looks for its
// subset name.
const std::string GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Draws page number on the document's last page: its number in Latin and Japanese text.
PDFSmartPtr<PDFIndirect> drawPage(PDFDocument& document, Font& font) {
    // The new page is the last one, so getPageCount right after createPage equals its number: the
    // third call gives 3 and writes "Page 3 ページ".
    Rectangle box(0, 0, 300, 200);
    document.createPage(box);
    const int number = document.getPageCount();
    PDFContents contents(&document, number, box);
    contents.beginText();
    contents.setFont(&font);
    contents.setTextMatrix(20, 100);
    contents.showText(utf16(("Page " + std::to_string(number) + " ページ").c_str()));
    contents.endText();
    // The content is output before the reference is returned, so the caller can check that the
    // object behind it is freed once the page is written.
    contents.outputContents();
    return contents.getIndirectReference();
}

// Extracts a single page to stdout and strips trailing line feeds, form feeds and blanks, so that
// "Page 1 ページ\n\f" compares equal to "Page 1 ページ".
std::string pageText(const std::string& pdf, int page) {
    auto result =
        TestSupport::runCommand("pdftotext -enc UTF-8 -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " " + TestSupport::quoted(pdf) + " -");
    std::string text = result.output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\f' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Counts every entry of the folder and needs an exact match, so any leftover temporary file makes
// it false.
bool folderHoldsOnly(const TempDir& folder, std::size_t count) {
    std::size_t found = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++found;
    return found == count;
}

} // namespace

TEST(Streaming, PagesWrittenAsTheyAreFinishedMakeAWholeDocument) {
    TempDir folder;
    std::string pdf = folder.file("streamed.pdf");
    PDFDocument document;
    document.setCompression(PDFDocument::FAST_COMPRESSION);
    auto details = FontDetails::createFromFile(&document, GOTHIC);
    Font font({details}, 14);
    // The first outline entry is added before streaming starts; the second, at the end of the
    // test, points at page 40 after every page has been written.
    document.getOutline().addEntry("最初", 1);
    document.startStreaming(pdf);
    for (int i = 0; i < 40; ++i) {
        PDFSmartPtr<PDFIndirect> stream = drawPage(document, font);
        // The link goes from page 1, not yet written, to page 40, which does not exist yet.
        if (i == 0)
            document.addPageLink(1, Rectangle(0, 0, 50, 50), 40);
        document.writeFinishedPages();
        // The page's content is freed once written.
        EXPECT_EQ(stream->getObject(), nullptr);
        // The target file does not appear under its name while pages are being streamed.
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
    document.getOutline().addEntry("最後", 40);
    document.finishStreaming();
    EXPECT_FALSE(document.isStreaming());

    auto check = TestSupport::qpdfCheck(pdf);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // pdfinfo pads its "Pages:" label with blanks, so the search uses the exact padded text.
    EXPECT_NE(TestSupport::runCommand("pdfinfo " + TestSupport::quoted(pdf))
                  .output.find("Pages:           40"),
              std::string::npos);
    EXPECT_EQ(pageText(pdf, 1), "Page 1 ページ");
    EXPECT_EQ(pageText(pdf, 37), "Page 37 ページ");
    auto fonts = TestSupport::runCommand("pdffonts " + TestSupport::quoted(pdf));
    EXPECT_NE(fonts.output.find("+IPAGothic"), std::string::npos) << fonts.output;
    auto outline =
        TestSupport::runCommand("qpdf --json --json-key=outlines " + TestSupport::quoted(pdf));
    // This checks that the entry added after all pages were written points at page 40.
    EXPECT_NE(outline.output.find("\"destpageposfrom1\": 40"), std::string::npos) << outline.output;
    // Nothing but the finished file is left in the folder.
    EXPECT_TRUE(folderHoldsOnly(folder, 1));
}

TEST(Streaming, WrittenPagesCanNoLongerBeChangedAndSaveIsRefused) {
    TempDir folder;
    PDFDocument document;
    Font font({FontDetails::create(&document, "Helvetica")}, 12);
    document.startStreaming(folder.file("a.pdf"));
    drawPage(document, font);
    document.writeFinishedPages();
    // Once page 1 has been written, both reading it and writing new content into it throw.
    EXPECT_THROW(document.getPage(1), std::logic_error);
    EXPECT_THROW(PDFContents(&document, 1, Rectangle(0, 0, 10, 10)), std::logic_error);
    std::ostringstream out;
    EXPECT_THROW(document.save(out), std::logic_error);
    EXPECT_THROW(document.startStreaming(folder.file("b.pdf")), std::logic_error);
    // A new page can still be added after earlier ones have been written; finishStreaming writes
    // it out.
    drawPage(document, font);
    document.finishStreaming();
    EXPECT_THROW(document.save(out), std::logic_error);
    EXPECT_THROW(document.writeFinishedPages(), std::logic_error);
    // Helvetica has no Japanese: those characters are blanks.
    EXPECT_EQ(pageText(folder.file("a.pdf"), 2), "Page 2");
    EXPECT_EQ(TestSupport::qpdfCheck(folder.file("a.pdf")).exitCode, 0);
}

// The document is destroyed without finishStreaming; neither the target nor any temporary file may
// remain.
TEST(Streaming, ADocumentGivenUpHalfWayLeavesNoFile) {
    TempDir folder;
    std::string pdf = folder.file("abandoned.pdf");
    {
        PDFDocument document;
        Font font({FontDetails::create(&document, "Helvetica")}, 12);
        document.startStreaming(pdf);
        drawPage(document, font);
        document.writeFinishedPages();
    }
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(folderHoldsOnly(folder, 0));
}

TEST(Streaming, AFolderThatCannotBeWrittenIsNamedInTheError) {
    PDFDocument document;
    std::string pdf = "/nonexistent-folder-for-inkwright/out.pdf";
    try {
        document.startStreaming(pdf);
        ADD_FAILURE() << "started writing into a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(pdf), std::string::npos) << error.what();
    }
    // A failed start leaves the document outside streaming mode.
    EXPECT_FALSE(document.isStreaming());
}
