/*
 * Checks that a PDFDocument's compression level changes how streams are stored but not what they
 * decode to. savedPage builds one page of 2000 line segments plus a line of Helvetica text at the
 * given level. It returns the saved bytes and can also write a file and report the content
 * stream's object number. decodedStream has qpdf unfilter that object, and the tests compare the
 * results across levels. They also cover levels outside the named range, a stream with its own
 * filter, embedded font programs and data that does not shrink, using qpdf and pdftotext as
 * outside checks.
 */
#include "ink_text_fixture.h"

#include "TestSupport.h"
#include "keelson/PDFStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

using namespace Keelson;
using inktext::utf16;
using TestSupport::TempDir;

namespace {

// A page of many lines and some text, saved at the compression level given.
std::string savedPage(int level, const std::string& path = "", int* contentObject = nullptr) {
    PDFDocument document;
    document.setCompression(level);
    Rectangle box(0, 0, 612, 792);
    document.createPage(box);
    PDFContents contents(&document, 1, box);
    // Coordinates repeat modulo 600 and 700, giving a long and repetitive content stream that
    // flate can shrink a great deal.
    for (int i = 0; i < 2000; ++i) {
        contents.moveTo(static_cast<float>(i % 600), static_cast<float>(i % 700));
        contents.lineTo(static_cast<float>((i * 7) % 600), static_cast<float>((i * 3) % 700));
    }
    contents.stroke();
    Font font({FontDetails::create(&document, "Helvetica")}, 12);
    contents.beginText();
    contents.setFont(&font);
    contents.setTextMatrix(72, 720);
    contents.showText(utf16("Compressed text"));
    contents.endText();
    // The content stream's indirect reference exists only after outputContents, so the object
    // number is read afterwards.
    contents.outputContents();
    if (contentObject)
        *contentObject = contents.getIndirectReference()->getObjectNumber();
    std::ostringstream out;
    // The document is always saved to memory, and also to a file when a path is given.
    document.save(out);
    if (!path.empty())
        document.save(path);
    return out.str();
}

// The decoded data of object number of a PDF file, as qpdf reads it.
std::string decodedStream(const std::string& path, int number) {
    auto result = TestSupport::runCommand("qpdf --show-object=" + std::to_string(number) +
                                          " --filtered-stream-data " + TestSupport::quoted(path));
    // A failure returns text starting with "qpdf failed:" plus qpdf's output, so a comparison
    // prints the reason instead of matching an empty string.
    return result.exitCode == 0 ? result.output : "qpdf failed: " + result.output;
}

} // namespace

TEST(Compression, ContentStreamsDecodeToTheBytesWrittenWithoutCompression) {
    TempDir folder;
    std::string plain = folder.file("plain.pdf");
    std::string packed = folder.file("packed.pdf");
    int plainObject = 0;
    int packedObject = 0;
    std::string plainBytes = savedPage(PDFDocument::NO_COMPRESSION, plain, &plainObject);
    std::string packedBytes = savedPage(PDFDocument::FAST_COMPRESSION, packed, &packedObject);

    EXPECT_EQ(TestSupport::qpdfCheck(packed).exitCode, 0) << TestSupport::qpdfCheck(packed).output;
    EXPECT_EQ(plainBytes.find("/FlateDecode"), std::string::npos);
    EXPECT_NE(packedBytes.find("/Filter /FlateDecode"), std::string::npos);
    // The compressed file must be smaller than a third of the uncompressed one.
    EXPECT_LT(packedBytes.size() * 3, plainBytes.size());
    std::string decoded = decodedStream(packed, packedObject);
    // Keeps two empty or truncated decodes from matching each other trivially.
    EXPECT_GT(decoded.size(), 20000u);
    EXPECT_EQ(decoded, decodedStream(plain, plainObject));
    auto text = TestSupport::runCommand("pdftotext " + TestSupport::quoted(packed) + " -");
    EXPECT_NE(text.output.find("Compressed text"), std::string::npos) << text.output;
}

TEST(Compression, NoCompressionIsTheDefaultAndWritesTheSameBytes) {
    PDFDocument document;
    EXPECT_EQ(document.getCompression(), PDFDocument::NO_COMPRESSION);
    // A level below the named range, such as -5, gives byte-for-byte the same file as no
    // compression.
    EXPECT_EQ(savedPage(PDFDocument::NO_COMPRESSION), savedPage(-5));
}

TEST(Compression, AHigherLevelGivesNoLargerFile) {
    std::string fast = savedPage(PDFDocument::FAST_COMPRESSION);
    std::string best = savedPage(PDFDocument::BEST_COMPRESSION);
    EXPECT_LE(best.size(), fast.size());
    // A level above the range, such as 99, gives the same file as BEST_COMPRESSION.
    EXPECT_EQ(savedPage(99), best);
}

TEST(Compression, AStreamWithItsOwnFilterIsWrittenAsItIs) {
    TempDir folder;
    PDFDocument document;
    document.setCompression(PDFDocument::DEFAULT_COMPRESSION);
    // The stream carries its own /Filter, and its content is already hex-encoded, ending in the >
    // marker.
    auto* stream = new PDFStream();
    stream->getParam()->setName("/Filter", "/ASCIIHexDecode");
    stream->setContent(std::string("48656C6C6F>"));
    auto reference = document.addObject(stream);
    document.getCatalog()->setObject("/Sample", reference.get());
    std::string path = folder.file("hex.pdf");
    document.save(path);
    std::string bytes = TestSupport::readFile(path);
    // The content must appear exactly as set, with no FlateDecode added, even though the document
    // compresses by default.
    EXPECT_NE(bytes.find("stream\n48656C6C6F>\nendstream"), std::string::npos);
    EXPECT_EQ(bytes.find("/FlateDecode"), std::string::npos);
    // qpdf applies the stream's own filter to get the original text back.
    EXPECT_EQ(decodedStream(path, reference->getObjectNumber()), "Hello");
}

TEST(Compression, EmbeddedFontProgramsAreCompressedToo) {
    TempDir folder;
    // Builds one page of Japanese text in an embedded TrueType font at the given level and returns
    // the file path. The level is part of the file name so both files coexist in the folder.
    auto write = [&](int level) {
        inktext::PageFixture page;
        page.document.setCompression(level);
        Font font({FontDetails::createFromFile(
                      &page.document, "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")},
                  20);
        page.contents.beginText();
        page.contents.setFont(&font);
        page.contents.setTextMatrix(40, 700);
        page.contents.showText(utf16("圧縮されたフォント"));
        page.contents.endText();
        page.contents.outputContents();
        std::string path = folder.file("font" + std::to_string(level) + ".pdf");
        page.document.save(path);
        return path;
    };
    std::string plain = write(PDFDocument::NO_COMPRESSION);
    std::string packed = write(PDFDocument::DEFAULT_COMPRESSION);
    EXPECT_EQ(TestSupport::qpdfCheck(packed).exitCode, 0);
    // The compressed file must be less than half the size of the uncompressed one.
    EXPECT_LT(std::filesystem::file_size(packed) * 2, std::filesystem::file_size(plain));
    auto text =
        TestSupport::runCommand("pdftotext -enc UTF-8 " + TestSupport::quoted(packed) + " -");
    // Extracting the text shows the compressed font data still reads correctly.
    EXPECT_NE(text.output.find("圧縮されたフォント"), std::string::npos) << text.output;
}

TEST(Compression, DataThatDoesNotShrinkIsStoredWhole) {
    TempDir folder;
    PDFDocument document;
    document.setCompression(PDFDocument::FAST_COMPRESSION);
    std::string noise;
    std::uint32_t state = 12345;
    // A linear congruential step; the top byte of the state each round yields 100000 bytes with no
    // structure for flate to exploit.
    for (int i = 0; i < 100000; ++i) {
        state = state * 1664525u + 1013904223u;
        noise.push_back(static_cast<char>(state >> 24));
    }
    auto* stream = new PDFStream();
    stream->setContent(noise);
    auto reference = document.addObject(stream);
    document.getCatalog()->setObject("/Noise", reference.get());
    std::string path = folder.file("noise.pdf");
    document.save(path);
    EXPECT_EQ(TestSupport::qpdfCheck(path).exitCode, 0);
    // Only the round trip is checked. Using == inside EXPECT_TRUE keeps a failure from printing
    // both 100000-byte strings.
    EXPECT_TRUE(decodedStream(path, reference->getObjectNumber()) == noise);
}
