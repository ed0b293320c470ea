// Documents whose non-stream objects are packed into object streams, with a cross-reference
// stream, read back by qpdf and poppler.

#include "ink_text_fixture.h"

#include "TestSupport.h"
#include "keelson/DocumentInfo.h"
#include "keelson/PDFOutline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

using namespace Keelson;
using inktext::utf16;
using TestSupport::runCommand;
using TestSupport::TempDir;

namespace {

// Path of an installed TrueType font; the tests need it present on the machine.
const std::string GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// pageCount pages of Latin and Japanese text in an embedded font, with a link, an outline
// entry and the document information: every kind of object a document has.
void fill(PDFDocument& document, int pageCount, bool streamed = false,
          const std::string& path = {}) {
    // The font is created once and used by every page.
    auto details = FontDetails::createFromFile(&document, GOTHIC);
    Font font({details}, 14);
    DocumentInfo info;
    info.title = "圧縮された目次";
    info.author = "Textorra";
    // Information is set before startStreaming; in streamed mode each page is handed to
    // writeFinishedPages after its contents, link and outline entry, and finishStreaming completes
    // the file without a call to save.
    document.setInfo(info);
    if (streamed)
        document.startStreaming(path);
    const Rectangle box(0, 0, 300, 200);
    for (int number = 1; number <= pageCount; ++number) {
        document.createPage(box);
        PDFContents contents(&document, number, box);
        contents.beginText();
        contents.setFont(&font);
        contents.setTextMatrix(20, 100);
        // Each page shows Page N followed by a Japanese word, which expectedText rebuilds.
        contents.showText(utf16(("Page " + std::to_string(number) + " ページ").c_str()));
        contents.endText();
        contents.outputContents();
        document.addLink(number, Rectangle(10, 10, 100, 30),
                         "https://example.org/" + std::to_string(number));
        document.getOutline().addEntry("第" + std::to_string(number) + "頁", number);
        if (streamed)
            document.writeFinishedPages();
    }
    if (streamed)
        document.finishStreaming();
}

// pdftotext puts spaces, line breaks and form feeds between words and pages; removing them lets
// the text be compared as one run.
std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\f')
            out += c;
    }
    return out;
}

std::string expectedText(int pageCount) {
    std::string text;
    for (int number = 1; number <= pageCount; ++number)
        text += "Page" + std::to_string(number) + "ページ";
    return text;
}

// Counts the objects that qpdf finds at a byte offset and inside object streams.
struct XrefCounts {
    int uncompressed = 0;
    int compressed = 0;
};
XrefCounts xrefCounts(const std::string& pdf) {
    auto xref = runCommand("qpdf --show-xref " + TestSupport::quoted(pdf));
    XrefCounts counts;
    std::istringstream lines(xref.output);
    for (std::string line; std::getline(lines, line);) {
        // Each xref line describes one object; the boolean result of each search adds one or zero.
        counts.uncompressed += line.find(": uncompressed;") != std::string::npos;
        counts.compressed += line.find(": compressed;") != std::string::npos;
    }
    return counts;
}

// Reads a document back: qpdf's check, the text of every page, the title, the links.
void expectReadsBack(const std::string& pdf, int pageCount) {
    auto check = TestSupport::qpdfCheck(pdf);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    auto text = runCommand("pdftotext -enc UTF-8 " + TestSupport::quoted(pdf) + " -");
    EXPECT_EQ(squeezed(text.output), expectedText(pageCount));
    auto info = runCommand("pdfinfo -enc UTF-8 " + TestSupport::quoted(pdf));
    EXPECT_NE(info.output.find("圧縮された目次"), std::string::npos) << info.output;
    // The pattern allows any run of spaces after the label, which pdfinfo uses to align values.
    EXPECT_TRUE(std::regex_search(info.output, std::regex("Pages: +" + std::to_string(pageCount))))
        << info.output;
    auto urls = runCommand("pdfinfo -url " + TestSupport::quoted(pdf));
    // Only the last page's link is sought.
    EXPECT_NE(urls.output.find("https://example.org/" + std::to_string(pageCount)),
              std::string::npos)
        << urls.output;
}

} // namespace

TEST(ObjectStreams, NonStreamObjectsArePackedAndTheDocumentReadsBack) {
    for (int level : {PDFDocument::NO_COMPRESSION, PDFDocument::DEFAULT_COMPRESSION}) {
        SCOPED_TRACE(level);
        TempDir folder;
        std::string pdf = folder.file("packed.pdf");
        PDFDocument document;
        document.setCompression(level);
        document.setObjectStreams(true);
        fill(document, 5);
        document.save(pdf);
        expectReadsBack(pdf, 5);
        std::string bytes = TestSupport::readFile(pdf);
        // Both stream types must be present while the classic xref table and the trailer keyword
        // must be absent.
        EXPECT_NE(bytes.find("/Type /ObjStm"), std::string::npos);
        EXPECT_NE(bytes.find("/Type /XRef"), std::string::npos);
        EXPECT_EQ(bytes.find("\nxref\n"), std::string::npos);
        EXPECT_EQ(bytes.find("trailer"), std::string::npos);
        // Streams (contents, font program, text map, metadata), the object streams and the
        // cross-reference stream stand alone; pages, fonts, links and outline are packed.
        XrefCounts counts = xrefCounts(pdf);
        // Five pages each pack at least a page, a link and an outline entry, more than 15 objects;
        // fewer than 11 stand alone.
        EXPECT_GT(counts.compressed, 5 * 3);
        EXPECT_LT(counts.uncompressed, 5 + 6);
    }
}

TEST(ObjectStreams, ManyObjectsFillSeveralObjectStreams) {
    TempDir folder;
    std::string pdf = folder.file("many.pdf");
    PDFDocument document;
    document.setCompression(PDFDocument::FAST_COMPRESSION);
    document.setObjectStreams(true);
    fill(document, 150);
    document.save(pdf);
    expectReadsBack(pdf, 150);
    std::string bytes = TestSupport::readFile(pdf);
    std::size_t streams = 0;
    // Counts occurrences by searching again one byte past each hit.
    for (std::size_t at = 0; (at = bytes.find("/Type /ObjStm", at)) != std::string::npos; ++at)
        ++streams;
    EXPECT_GE(streams, 3u); // 150 pages, each with a page, a link and an outline entry
}

TEST(ObjectStreams, PagesWrittenAsTheyAreFinishedPackTheRest) {
    TempDir folder;
    std::string pdf = folder.file("streamed.pdf");
    PDFDocument document;
    document.setCompression(PDFDocument::FAST_COMPRESSION);
    document.setObjectStreams(true);
    // Streamed mode writes the file itself, so no save follows.
    fill(document, 4, true, pdf);
    expectReadsBack(pdf, 4);
    EXPECT_GT(xrefCounts(pdf).compressed, 0);
}

TEST(ObjectStreams, TheFileIsSmallerThanWithATable) {
    TempDir folder;
    // Indexed by the bool: 0 for the table, 1 for packed.
    std::uintmax_t sizes[2] = {};
    for (bool packed : {false, true}) {
        PDFDocument document;
        document.setCompression(PDFDocument::DEFAULT_COMPRESSION);
        document.setObjectStreams(packed);
        fill(document, 100);
        std::string pdf = folder.file(packed ? "packed.pdf" : "table.pdf");
        document.save(pdf);
        sizes[packed] = std::filesystem::file_size(pdf);
    }
    // Packing must cut more than a quarter of the size.
    EXPECT_LT(sizes[1], sizes[0] * 3 / 4) << sizes[1] << " against " << sizes[0];
}

TEST(ObjectStreams, OffWritesTheSameBytesAsNeverAsked) {
    std::string bytes[2];
    // Turning object streams on and then off must leave no trace in the output.
    for (bool toggled : {false, true}) {
        PDFDocument document;
        document.setCompression(PDFDocument::FAST_COMPRESSION);
        if (toggled) {
            document.setObjectStreams(true);
            document.setObjectStreams(false);
        }
        fill(document, 3);
        std::ostringstream out;
        document.save(out);
        bytes[toggled] = out.str();
    }
    EXPECT_EQ(bytes[0], bytes[1]);
    // A classic table starting at object 0 is written and no object stream appears.
    EXPECT_NE(bytes[0].find("\nxref\n0 "), std::string::npos);
    EXPECT_EQ(bytes[0].find("/ObjStm"), std::string::npos);
}
