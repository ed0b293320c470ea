/*
 * Builds small Keelson documents and saves them to files and string streams. The results are
 * checked with qpdf and pdftotext, and through the raw bytes of header, cross-reference table and
 * trailer. Other tests cover page numbering and rotation, errors for bad pages, objects and paths,
 * and output under a decimal-comma locale. They also cover saving over a file, very long names and
 * paths, and a reference that outlives its document.
 */
#include "keelson/PDFArray.h"
#include "keelson/PDFDocument.h"
#include "keelson/PDFStream.h"
#include "keelson/PageResources.h"

#include "ExpectThrowMsg.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Keelson;
using TestSupport::TempDir;

namespace {

// A document with two pages, a content stream with a line and a font on the first page.
void fillDocument(PDFDocument& document) {
    PDFPage* first = document.createPage(Rectangle(0, 0, 595.28f, 841.89f));
    document.createPage(Rectangle(0, 0, 612, 792, 90));

    // The font dictionary becomes an indirect object and its reference goes into page 1's
    // resources. The resources hand back the name that Tf uses in the content stream.
    auto* font = new PDFDictionary;
    font->setName("/Type", "/Font");
    font->setName("/Subtype", "/Type1");
    font->setName("/BaseFont", "/Helvetica");
    auto fontReference = document.addObject(font);
    PDFSmartPtr<PageResources> resources(new PageResources(&document));
    first->putObject("/Resources", resources->getResources());
    const std::string name = resources->addFont("/F", fontReference.get()).getName();

    const std::string text = "BT " + name + " 12 Tf 72 700 Td (Hello) Tj ET\n10 10 m 100 100 l S\n";
    auto* stream = new PDFStream;
    stream->setContent(text.data(), static_cast<long>(text.size()));
    first->addPDFContent(document.addObject(stream).get());
}

} // namespace

TEST(PDFDocument, WritesAFileThatQpdfAccepts) {
    TempDir dir;
    PDFDocument document;
    fillDocument(document);
    const std::string path = dir.file("two-pages.pdf");
    document.save(path);

    const auto check = TestSupport::qpdfCheck(path);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
        << check.output;
    const auto pages = TestSupport::runCommand("qpdf --show-npages " + TestSupport::quoted(path));
    EXPECT_EQ(pages.output, "2\n");
    const auto text = TestSupport::runCommand("pdftotext " + TestSupport::quoted(path) + " -");
    EXPECT_NE(text.output.find("Hello"), std::string::npos) << text.output;
}

TEST(PDFDocument, FileHasHeaderCrossReferenceAndTrailer) {
    PDFDocument document;
    // Rotation -90 is written as /Rotate 270. One page gives table entries 0 to 3, hence "0 4" and
    // /Size 4.
    document.createPage(Rectangle(0, 0, 612, 792, -90));
    std::ostringstream out;
    document.save(out);
    const std::string pdf = out.str();
    EXPECT_EQ(pdf.rfind("%PDF-1.7\n", 0), 0U);
    EXPECT_NE(pdf.find("/MediaBox [0 0 612 792] /Rotate 270"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("xref\n0 4\n0000000000 65535 f\r\n"), std::string::npos);
    EXPECT_NE(pdf.find("trailer\n<< /Size 4 /Root 1 0 R >>"), std::string::npos);
    // The offsets in the table point at the objects.
    const std::size_t xref = pdf.find("xref\n");
    for (int number = 1; number <= 3; ++number) {
        // The table begins with "xref\n" (5 bytes), "0 4\n" (4 bytes) and the 20-byte free entry.
        // So the entry of object n starts at xref + 29 + (n - 1) * 20, and its first 10 digits are
        // the object's byte offset.
        const std::size_t entry = xref + 29 + static_cast<std::size_t>(number - 1) * 20;
        const std::size_t offset = std::stoul(pdf.substr(entry, 10));
        EXPECT_EQ(pdf.compare(offset, 8, std::to_string(number) + " 0 obj\n"), 0) << number;
    }
    // Adding 10 skips "startxref\n"; the number after it must equal the offset of the xref
    // keyword.
    const std::size_t startxref = pdf.find("startxref\n") + 10;
    EXPECT_EQ(std::stoul(pdf.substr(startxref)), xref);
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
}

TEST(PDFDocument, OutputIgnoresALocaleWithADecimalComma) {
    PDFDocument reference;
    fillDocument(reference);
    std::ostringstream expected;
    reference.save(expected);

    // The C locale, the global C++ locale and the stream's locale are all switched to a
    // decimal-comma locale. The output must still match byte for byte, with 595.28 keeping its
    // point.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing; scripts/install-deps.sh generates it";
    const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    PDFDocument document;
    fillDocument(document);
    std::ostringstream out;
    out.imbue(std::locale("de_DE.UTF-8"));
    document.save(out);
    std::setlocale(LC_ALL, "C");
    std::locale::global(previous);

    EXPECT_EQ(out.str(), expected.str());
    EXPECT_NE(out.str().find("595.28 841.89"), std::string::npos);
}

TEST(PDFDocument, PagesCountFromOneAndMissingPagesAreReported) {
    PDFDocument document;
    EXPECT_EQ(document.getPageCount(), 0);
    PDFPage* page = document.createPage(Rectangle(0, 0, 200, 100));
    EXPECT_EQ(document.getPage(1), page);
    EXPECT_EQ(page->getRectangle().getWidth(), 200);
    // Rotation 450 reduces to 90. The media box keeps its 200 by 100 size, while the page
    // rectangle swaps to 100 by 200. A rotation of 45 is refused, as are page 0 and any page past
    // the count.
    PDFPage* turned = document.createPage(Rectangle(0, 0, 200, 100, 450));
    EXPECT_EQ(turned->getMediaBox().getWidth(), 200);
    EXPECT_EQ(turned->getMediaBox().getRotation(), 90);
    EXPECT_EQ(turned->getRectangle().getWidth(), 100);
    EXPECT_EQ(turned->getRectangle().getHeight(), 200);
    EXPECT_EQ(turned->getRectangle().getRotation(), 90);
    EXPECT_EQ(page->getResource(), nullptr);
    EXPECT_THROW_MSG(document.getPage(3), std::out_of_range,
                     "No page 3 in the document, which has 2 pages.");
    EXPECT_THROW(document.getPage(0), std::out_of_range);
    EXPECT_THROW(document.createPage(Rectangle(0, 0, 10, 10, 45)), std::invalid_argument);
    EXPECT_THROW(document.addObject(nullptr), std::invalid_argument);
}

TEST(PDFDocument, SavingToAnUnwritablePlaceNamesThePathAndLeavesNothing) {
    TempDir dir;
    PDFDocument document;
    document.createPage(Rectangle(0, 0, 10, 10));
    const std::string path = dir.file("missing-folder/out.pdf");
    // The folder does not exist, so saving fails. The error text holds the path, and nothing is
    // left in the temporary folder.
    EXPECT_THROW_CONTAINING(document.save(path), std::runtime_error, path);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PDFDocument, ReplacingAFileLeavesNoTemporaryBehind) {
    TempDir dir;
    const std::string path = dir.file("out.pdf");
    {
        std::ofstream old(path);
        old << "old content";
    }
    PDFDocument document;
    document.createPage(Rectangle(0, 0, 10, 10));
    document.save(path);
    EXPECT_EQ(TestSupport::readFile(path).rfind("%PDF-", 0), 0U);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    // Only the replaced file remains; nothing else written during saving stays beside it.
    EXPECT_EQ(files, 1);
}

TEST(PDFDocument, LongestNamesAndPathsCanBeSaved) {
    TempDir dir;
    std::string deep = dir.path();
    // Folders of 200 characters are nested while one more such folder, a slash and a 16-byte name
    // still keep the path under PATH_MAX.
    while (deep.size() + 1 + 200 + 1 + 16 < PATH_MAX) {
        deep += "/" + std::string(200, 'd');
        ASSERT_TRUE(std::filesystem::create_directory(deep)) << deep.size();
    }
    // The third path is deep, a slash, PATH_MAX - 2 - deep.size() - 4 letters and ".pdf". That
    // totals deep.size() + 1 + (PATH_MAX - 6 - deep.size()) + 4 = PATH_MAX - 1 bytes.
    const std::vector<std::string> paths = {
        dir.file(std::string(246, 'x') + ".pdf"), // a 250-byte file name
        dir.file(std::string(251, 'y') + ".pdf"), // the longest name, 255 bytes
        deep + "/" + std::string(PATH_MAX - 2 - deep.size() - 4, 'n') + ".pdf", // PATH_MAX - 1
        deep + "/o.pdf",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path.size());
        PDFDocument document;
        fillDocument(document);
        document.save(path);
        EXPECT_EQ(TestSupport::readFile(path).rfind("%PDF-", 0), 0U);
    }
    // Any top-level entry whose name starts with a dot counts as left behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "left behind";
}

TEST(PDFDocument, ObjectsOutliveNothingAfterTheDocument) {
    PDFSmartPtr<PDFIndirect> kept;
    {
        PDFDocument document;
        document.createPage(Rectangle(0, 0, 10, 10));
        kept = document.getPageReference(1);
        EXPECT_NE(kept->getObject(), nullptr);
    }
    // The page went with its document; the reference shell stays valid and empty.
    EXPECT_EQ(kept->getObject(), nullptr);
}
