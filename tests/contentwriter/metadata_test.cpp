/*
 * Saves a one-page document carrying a full set of document information and reads it back with the
 * external pdfinfo, qpdf and xmllint tools. savedWithInfo builds the page from the fixture, sets
 * compression and information before drawing, and saves into a temporary folder. pdfinfo runs the
 * tool with the time zone forced to UTC and returns its output. The tests check the information
 * dictionary, the XMP packet, the catalog's language entry, and that a second setInfo replaces the
 * earlier values rather than merging with them.
 */
#include "ink_text_fixture.h"

#include "TestSupport.h"
#include "keelson/DocumentInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace Keelson;
using TestSupport::TempDir;

namespace {

// The values mix non-ASCII text with the XML specials <, > and &, so both encoding and escaping
// are exercised; the modification time is 86400 seconds, one day, after the creation time.
DocumentInfo japaneseInfo() {
    DocumentInfo info;
    info.title = "月次報告書 <2026>";
    info.author = "山田 太郎 & Co.";
    info.subject = "Sales (Q4)";
    info.keywords = "report, 売上";
    info.creator = "Textorra demo";
    info.producer = "Inkwright26";
    info.creationDate = 1796819400; // 2026-12-09T12:30:00Z
    info.modificationDate = 1796905800;
    info.language = "ja";
    return info;
}

// The square is drawn, filled and written with outputContents before save so the page has content;
// the compression level is part of the file name so both levels can be saved into one folder.
std::string savedWithInfo(const TempDir& folder, const DocumentInfo& info, int compression) {
    inktext::PageFixture page;
    page.document.setCompression(compression);
    page.document.setInfo(info);
    page.contents.rectangle(10, 10, 50, 50);
    page.contents.fill();
    page.contents.outputContents();
    std::string path = folder.file("info" + std::to_string(compression) + ".pdf");
    page.document.save(path);
    return path;
}

// TZ=UTC makes dates print with a Z suffix wherever the test runs; a failed run yields text
// prefixed with a failure note, so every later find misses and the message shows the cause.
std::string pdfinfo(const std::string& options, const std::string& pdf) {
    auto result = TestSupport::runCommand("TZ=UTC pdfinfo -enc UTF-8 " + options + " " +
                                          TestSupport::quoted(pdf));
    return result.exitCode == 0 ? result.output : "pdfinfo failed: " + result.output;
}

} // namespace

TEST(Metadata, PdfinfoReadsBackEveryFieldInAnyLanguage) {
    TempDir folder;
    // Runs once without and once with stream compression; SCOPED_TRACE names the level in any
    // failure.
    for (int compression : {PDFDocument::NO_COMPRESSION, PDFDocument::DEFAULT_COMPRESSION}) {
        SCOPED_TRACE(compression);
        std::string pdf = savedWithInfo(folder, japaneseInfo(), compression);
        auto check = TestSupport::qpdfCheck(pdf);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        std::string info = pdfinfo("-isodates", pdf);
        EXPECT_NE(info.find("Title:           月次報告書 <2026>\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Author:          山田 太郎 & Co.\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Subject:         Sales (Q4)\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Keywords:        report, 売上\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Creator:         Textorra demo\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Producer:        Inkwright26\n"), std::string::npos) << info;
        EXPECT_NE(info.find("CreationDate:    2026-12-09T12:30:00Z"), std::string::npos) << info;
        EXPECT_NE(info.find("ModDate:         2026-12-10T12:30:00Z"), std::string::npos) << info;
        EXPECT_NE(info.find("Metadata Stream: yes"), std::string::npos) << info;
    }
}

TEST(Metadata, XmpIsWellFormedAndHoldsTheSameValues) {
    TempDir folder;
    std::string pdf = savedWithInfo(folder, japaneseInfo(), PDFDocument::DEFAULT_COMPRESSION);
    std::string xmp = pdfinfo("-meta", pdf);
    std::string xmpFile = folder.file("meta.xml");
    // xmllint needs a file, so the packet is written out byte for byte before being linted.
    std::ofstream(xmpFile, std::ios::binary) << xmp;
    auto lint = TestSupport::runCommand("xmllint --noout " + TestSupport::quoted(xmpFile));
    EXPECT_EQ(lint.exitCode, 0) << lint.output << xmp;
    // Each fragment shows the escaped forms &lt;, &gt; and &amp; that pdfinfo shows unescaped, so
    // escaping in the packet is checked.
    for (const char* expected :
         {"<rdf:li xml:lang=\"x-default\">月次報告書 &lt;2026&gt;</rdf:li>",
          "<dc:creator><rdf:Seq><rdf:li>山田 太郎 &amp; Co.</rdf:li></rdf:Seq></dc:creator>",
          "<dc:language><rdf:Bag><rdf:li>ja</rdf:li></rdf:Bag></dc:language>",
          "<pdf:Keywords>report, 売上</pdf:Keywords>", "<pdf:Producer>Inkwright26</pdf:Producer>",
          "<xmp:CreatorTool>Textorra demo</xmp:CreatorTool>",
          "<xmp:CreateDate>2026-12-09T12:30:00Z</xmp:CreateDate>",
          "<xmp:ModifyDate>2026-12-10T12:30:00Z</xmp:ModifyDate>"})
        EXPECT_NE(xmp.find(expected), std::string::npos) << expected << "\n" << xmp;
    // The packet stays readable in the file even when streams are compressed.
    EXPECT_NE(TestSupport::readFile(pdf).find("<x:xmpmeta"), std::string::npos);
}

TEST(Metadata, LanguageGoesIntoTheCatalog) {
    TempDir folder;
    std::string pdf = savedWithInfo(folder, japaneseInfo(), PDFDocument::NO_COMPRESSION);
    // The check relies on the catalog being object 1 in an uncompressed file.
    auto catalog = TestSupport::runCommand("qpdf --show-object=1 " + TestSupport::quoted(pdf));
    EXPECT_NE(catalog.output.find("/Lang (ja)"), std::string::npos) << catalog.output;
    EXPECT_NE(catalog.output.find("/Metadata"), std::string::npos) << catalog.output;
}

TEST(Metadata, ALaterCallReplacesAllValues) {
    TempDir folder;
    inktext::PageFixture page;
    page.document.setInfo(japaneseInfo());
    DocumentInfo second;
    second.title = "Second";
    page.document.setInfo(second);
    // The third call repeats the second with identical values; the object count must not grow, so
    // setting information again reuses existing objects.
    int objects = page.document.getObjectCount();
    page.document.setInfo(second);
    EXPECT_EQ(page.document.getObjectCount(), objects);
    page.contents.outputContents();
    std::string pdf = folder.file("second.pdf");
    page.document.save(pdf);
    std::string info = pdfinfo("", pdf);
    EXPECT_NE(info.find("Title:           Second\n"), std::string::npos) << info;
    // Author, creation date and language were only in the first call's values, so their absence
    // shows replacement, not merging.
    EXPECT_EQ(info.find("Author:"), std::string::npos) << info;
    EXPECT_EQ(info.find("CreationDate:"), std::string::npos) << info;
    auto catalog = TestSupport::runCommand("qpdf --show-object=1 " + TestSupport::quoted(pdf));
    EXPECT_EQ(catalog.output.find("/Lang"), std::string::npos) << catalog.output;
}
