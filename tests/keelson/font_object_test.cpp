/*
 * Builds font objects through FontDetails inside a PDFDocument and inspects the dictionaries they
 * produce. A standard name gives a simple Type1 font with WinAnsiEncoding. A Japanese name gives a
 * Type0 font whose single descendant CID font carries system info, a descriptor and a /W width
 * array. The font object is created lazily by getIndirectReference, which both local helpers
 * depend on. The last test saves a page using both kinds of font and checks the file with qpdf and
 * pdftotext.
 */
#include "keelson/FontDetails.h"
#include "keelson/PDFArray.h"
#include "keelson/PDFDocument.h"
#include "keelson/PDFName.h"
#include "keelson/PDFStream.h"
#include "keelson/PDFString.h"
#include "keelson/PageResources.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Keelson;
using TestSupport::TempDir;

namespace {

std::string nameAt(const PDFDictionary& dictionary, const char* key) {
    // resolve is used rather than a plain lookup, so an entry stored as an indirect reference
    // still yields its name. An absent or non-name entry gives "(none)", which makes a failed
    // comparison readable.
    auto* name = dynamic_cast<PDFName*>(dictionary.resolve(key));
    return name != nullptr ? name->getName() : std::string("(none)");
}

PDFDictionary* fontObject(FontDetails& details) {
    // This call registers the font object in the document if that has not happened yet. The result
    // is null when the referenced object is not a dictionary.
    return dynamic_cast<PDFDictionary*>(details.getIndirectReference()->getObject());
}

TEST(FontObjectTest, StandardFontIsASimpleType1FontWrittenOnce) {
    PDFDocument document;
    auto details = FontDetails::create(&document, "Times-Italic");
    // The count is taken after create, so the +1 below shows that the object is added on the first
    // getIndirectReference call, not at creation, and not again on the second call.
    int before = document.getObjectCount();
    auto first = details->getIndirectReference();
    auto second = details->getIndirectReference();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(document.getObjectCount(), before + 1);
    PDFDictionary* font = fontObject(*details);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(nameAt(*font, "/Type"), "/Font");
    EXPECT_EQ(nameAt(*font, "/Subtype"), "/Type1");
    EXPECT_EQ(nameAt(*font, "/BaseFont"), "/Times-Italic");
    EXPECT_EQ(nameAt(*font, "/Encoding"), "/WinAnsiEncoding");
}

TEST(FontObjectTest, JapaneseFontIsAType0FontOverACidFont) {
    PDFDocument document;
    auto details = FontDetails::create(&document, "HeiseiKakuGo-W5");
    PDFDictionary* font = fontObject(*details);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(nameAt(*font, "/Subtype"), "/Type0");
    EXPECT_EQ(nameAt(*font, "/BaseFont"), "/HeiseiKakuGo-W5-UniJIS-UCS2-H");
    EXPECT_EQ(nameAt(*font, "/Encoding"), "/UniJIS-UCS2-H");

    // A Type0 font must have exactly one descendant, held as an indirect reference rather than
    // inline.
    PDFArray* descendants = font->getArray("/DescendantFonts");
    ASSERT_NE(descendants, nullptr);
    ASSERT_EQ(descendants->size(), 1u);
    auto* reference = dynamic_cast<PDFIndirect*>(descendants->get(0));
    ASSERT_NE(reference, nullptr);
    auto* cidFont = dynamic_cast<PDFDictionary*>(reference->getObject());
    ASSERT_NE(cidFont, nullptr);
    EXPECT_EQ(nameAt(*cidFont, "/Subtype"), "/CIDFontType0");
    EXPECT_EQ(nameAt(*cidFont, "/BaseFont"), "/HeiseiKakuGo-W5");
    // /DW is the default width; only CIDs listed in /W differ from 1000.
    EXPECT_EQ(cidFont->getInteger("/DW"), 1000);

    PDFDictionary* info = cidFont->getDictionary("/CIDSystemInfo");
    ASSERT_NE(info, nullptr);
    auto* registry = dynamic_cast<PDFString*>(info->getObject("/Registry"));
    auto* ordering = dynamic_cast<PDFString*>(info->getObject("/Ordering"));
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(ordering, nullptr);
    EXPECT_EQ(registry->bytes(), "Adobe");
    EXPECT_EQ(ordering->bytes(), "Japan1");

    PDFDictionary* descriptor = cidFont->getDictionary("/FontDescriptor");
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(nameAt(*descriptor, "/Type"), "/FontDescriptor");
    EXPECT_EQ(nameAt(*descriptor, "/FontName"), "/HeiseiKakuGo-W5");

    // Half-width CIDs of UniJIS-UCS2-H: ASCII maps to 1-60, 62-95 and 97 (the backslash);
    // half-width katakana to 327-389. Every other CID is 1000 units wide.
    PDFArray* widths = cidFont->getArray("/W");
    ASSERT_NE(widths, nullptr);
    // Every element must be a plain integer. The array is read as a flat list of "first last
    // width" triples.
    std::vector<long> values;
    for (std::size_t i = 0; i < widths->size(); ++i) {
        auto* number = dynamic_cast<PDFInteger*>(widths->get(i));
        ASSERT_NE(number, nullptr);
        values.push_back(number->getValue());
    }
    ASSERT_GE(values.size(), 9u);
    // The first three triples are 1–60, 62–95 and 97–97, each 500 wide.
    EXPECT_EQ(std::vector<long>(values.begin(), values.begin() + 9),
              (std::vector<long>{1, 60, 500, 62, 95, 500, 97, 97, 500}));
    bool katakana = false;
    // Every complete triple must be 500 wide. The katakana flag is set only when one triple covers
    // 327..389 entirely: "327 389 500" sets it, but the same range split over two triples would
    // not. The condition i + 2 < size skips a trailing partial triple.
    for (std::size_t i = 0; i + 2 < values.size(); i += 3) {
        EXPECT_EQ(values[i + 2], 500);
        if (values[i] <= 327 && values[i + 1] >= 389)
            katakana = true;
    }
    EXPECT_TRUE(katakana);
}

TEST(FontObjectTest, FontsWithoutDocumentOrBaseFontAreRefused) {
    // Without a document the object can still be constructed; it fails only when a reference is
    // requested. A null base font, by contrast, is refused by the constructor itself.
    FontDetails detached(nullptr, BaseFont::createFont("Helvetica"));
    EXPECT_THROW(detached.getIndirectReference(), std::logic_error);
    EXPECT_THROW(FontDetails(nullptr, nullptr), std::invalid_argument);
}

TEST(FontObjectTest, DocumentWithBothFontsPassesQpdf) {
    PDFDocument document;
    PDFPage* page = document.createPage(Rectangle(0, 0, 300, 200));
    PDFSmartPtr<PageResources> resources(new PageResources(&document));
    // The resources dictionary goes on the page first; addFont later adds entries to that same
    // dictionary, so the page sees the font names.
    page->putObject("/Resources", resources->getResources());
    auto latin = FontDetails::create(&document, "Helvetica");
    auto japanese = FontDetails::create(&document, "HeiseiMin-W3");
    // Both fonts ask for the prefix /F, and PageResources numbers them, so f1 and f2 are distinct
    // names.
    std::string f1 = resources->addFont("/F", latin->getIndirectReference().get()).getName();
    std::string f2 = resources->addFont("/F", japanese->getIndirectReference().get()).getName();
    // Each font gets its own BT/ET block. The second run is a hexadecimal string of six bytes, so
    // the Type0 font reads it as multi-byte codes.
    std::string text = "BT " + f1 + " 12 Tf 10 150 Td (Latin) Tj ET\nBT " + f2 +
                       " 12 Tf 10 100 Td <65E5672C8A9E> Tj ET\n";
    auto* stream = new PDFStream;
    stream->setContent(text.data(), static_cast<long>(text.size()));
    page->addPDFContent(document.addObject(stream).get());

    TempDir folder;
    std::string path = folder.file("fonts.pdf");
    document.save(path);
    auto check = TestSupport::qpdfCheck(path);
    // qpdf's output is streamed into the failure message so a structural error is visible.
    EXPECT_EQ(check.exitCode, 0) << check.output;
    auto extracted =
        TestSupport::runCommand("pdftotext -enc UTF-8 " + TestSupport::quoted(path) + " -");
    EXPECT_EQ(extracted.exitCode, 0) << extracted.output;
    EXPECT_NE(extracted.output.find("Latin"), std::string::npos) << extracted.output;
    // The extracted text must contain these UTF-8 bytes, showing that the CID font's characters
    // map back to Unicode.
    EXPECT_NE(extracted.output.find("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"), std::string::npos)
        << extracted.output;
}

} // namespace
