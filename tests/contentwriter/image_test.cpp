/*
 * Tests `PDFImage`: loading JPEG and PNG images from files or bytes, how each is stored in the
 * document, the drawing operators, and the refusal of bad input. The input files are made on the
 * fly: PNGs with libpng's simplified write API, JPEGs by rendering a small coloured PDF with
 * pdftoppm, and broken files by hand, including a PNG assembled chunk by chunk with zlib's CRC.
 * Results are checked with qpdf's check, `pdfimages -list`, and single pixels of a 72 dpi pdftoppm
 * render. JPEG data must appear byte for byte in the PDF, and PNG alpha must become a separate
 * grey soft mask.
 */
#include "ink_text_fixture.h"

#include "Pnm.h"
#include "TestSupport.h"
#include "keelson/PDFImage.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace Keelson;
using TestSupport::TempDir;

namespace {

// A PNG file of width x height pixels in the format given (PNG_FORMAT_RGBA, ...), each pixel
// made by pixel(x, y) as that many bytes.
template <typename Pixel>
std::string writePng(const std::string& path, int width, int height, png_uint_32 format,
                     Pixel pixel) {
    // libpng's simplified API needs the structure zeroed and the version set before writing.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    std::string pixels;
    // Pixels go row by row from the top. Each call must return exactly the bytes one pixel takes
    // in the chosen format (4 for RGBA, 1 for grey).
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels += pixel(x, y);
    }
    // A row stride of 0 lets libpng work it out from the width and format. On failure,
    // `image.message` holds libpng's reason.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot write PNG: ") + image.message);
    return path;
}

// A JPEG made by poppler from a one-page PDF with a coloured rectangle.
std::string writeJpeg(const TempDir& folder, const std::string& name, const std::string& options) {
    std::string pdf = folder.file(name + ".pdf");
    {
        // The page is 40 by 30 points with its left 20 points red; at 72 dpi that gives a 40 by 30
        // pixel JPEG with a red left half and a white right half.
        inktext::PageFixture page(Rectangle(0, 0, 40, 30));
        page.contents.setRGBColorFill(200, 30, 30);
        page.contents.rectangle(0, 0, 20, 30);
        page.contents.fill();
        page.contents.outputContents();
        page.document.save(pdf);
    }
    // `options` chooses `-jpeg` or `-jpegcmyk`, and `-singlefile` names the result `name.jpg`.
    auto result = TestSupport::runCommand("pdftoppm -r 72 -singlefile " + options + " " +
                                          TestSupport::quoted(pdf) + " " +
                                          TestSupport::quoted(folder.file(name)));
    if (result.exitCode != 0)
        throw std::runtime_error("pdftoppm failed: " + result.output);
    return folder.file(name + ".jpg");
}

std::string imageList(const std::string& pdf) {
    auto result = TestSupport::runCommand("pdfimages -list " + TestSupport::quoted(pdf));
    // On failure the output is prefixed with a message, so the regex checks fail while the reason
    // stays visible.
    return result.exitCode == 0 ? result.output : "pdfimages failed: " + result.output;
}

// A page showing the image in the box given, saved to path.
void savePageWithImage(const std::string& path, const std::string& imageFile, float x, float y,
                       float width, float height) {
    // The page is 200 points square; x, y, width and height give the box the image is scaled into.
    inktext::PageFixture page(Rectangle(0, 0, 200, 200));
    PDFImage image = PDFImage::fromFile(page.document, imageFile);
    page.contents.addImage(image, x, y, width, height);
    page.contents.outputContents();
    page.document.save(path);
}

// Renders at 72 dpi, so one pixel is one point. y counts up from the bottom as in PDF and is
// turned into a row counted from the top: on the 200-high page, y = 40 is row 159.
std::array<int, 3> pixelAt(const std::string& pdf, const TempDir& folder, int x, int y) {
    std::string prefix = folder.file("render");
    TestSupport::runCommand("pdftoppm -r 72 -singlefile " + TestSupport::quoted(pdf) + " " +
                            TestSupport::quoted(prefix));
    const TestSupport::PnmImage image = TestSupport::readPnm(prefix + ".ppm");
    const int row = image.height - 1 - y;
    return {static_cast<int>(image.sample(x, row, 0)), static_cast<int>(image.sample(x, row, 1)),
            static_cast<int>(image.sample(x, row, 2))};
}

} // namespace

TEST(Images, JpegGoesInAsItIsWithSizeAndColourSpaceFromItsHeader) {
    TempDir folder;
    struct Case {
        const char* options;
        const char* colorSpace;
        const char* listedColor;
    };
    for (const Case& c :
         {Case{"-jpeg", "/DeviceRGB", "rgb"}, Case{"-jpegcmyk", "/DeviceCMYK", "cmyk"}}) {
        SCOPED_TRACE(c.options);
        std::string jpeg = writeJpeg(folder, "photo", c.options);
        std::string pdf = folder.file("jpeg.pdf");
        {
            inktext::PageFixture page(Rectangle(0, 0, 200, 200));
            PDFImage image = PDFImage::fromFile(page.document, jpeg);
            // The size comes from the JPEG header: 40 by 30, matching the page rendered at 72 dpi.
            EXPECT_EQ(image.getWidth(), 40);
            EXPECT_EQ(image.getHeight(), 30);
            EXPECT_EQ(image.getColorSpace(), c.colorSpace);
            EXPECT_FALSE(image.hasSoftMask());
            // The image is drawn twice its size at (10, 10), covering x 10–90 and y 10–70; the red
            // half spans x 10–50.
            page.contents.addImage(image, 10, 10, 80, 60);
            page.contents.outputContents();
            page.document.save(pdf);
        }
        auto check = TestSupport::qpdfCheck(pdf);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        // The file's bytes are in the document unchanged.
        EXPECT_NE(TestSupport::readFile(pdf).find(TestSupport::readFile(jpeg)), std::string::npos);
        // pdfimages lists type, width, height, colour, components, bits and encoding. The
        // component count is left open, so either colour space matches.
        EXPECT_TRUE(std::regex_search(
            imageList(pdf),
            std::regex(std::string("image +40 +30 +") + c.listedColor + " +[0-9] +8 +jpeg")))
            << imageList(pdf);
        // Red on the left half, white on the right, whatever the colour space (inverted CMYK
        // samples would show the colours reversed).
        auto left = pixelAt(pdf, folder, 20, 40);
        // (20, 40) falls in the red half and (80, 40) in the white half of the drawn box.
        auto right = pixelAt(pdf, folder, 80, 40);
        EXPECT_GT(left[0], 150);
        EXPECT_LT(left[1], 90);
        EXPECT_GT(right[0], 230);
        EXPECT_GT(right[1], 230);
    }
}

TEST(Images, PngWithAlphaGetsASoftMask) {
    TempDir folder;
    // Left half opaque blue, right half fully transparent.
    std::string png = writePng(folder.file("alpha.png"), 16, 8, PNG_FORMAT_RGBA, [](int x, int) {
        // The transparent pixels carry red with alpha 0. If the mask were lost, they would render
        // red and fail the green check below.
        return x < 8 ? std::string("\x00\x00\xFF\xFF", 4) : std::string("\xFF\x00\x00\x00", 4);
    });
    std::string pdf = folder.file("png.pdf");
    savePageWithImage(pdf, png, 0, 0, 160, 80);
    auto check = TestSupport::qpdfCheck(pdf);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    std::string list = imageList(pdf);
    // The colour image keeps three components and the mask one grey component. "image" rather than
    // "jpeg" in the last column means the pixels were not stored as JPEG.
    EXPECT_TRUE(std::regex_search(list, std::regex("image +16 +8 +rgb +3 +8 +image"))) << list;
    EXPECT_TRUE(std::regex_search(list, std::regex("smask +16 +8 +gray +1 +8 +image"))) << list;
    // x = 40 lies in the opaque blue part and x = 120 in the transparent part.
    auto blue = pixelAt(pdf, folder, 40, 40);
    auto seeThrough = pixelAt(pdf, folder, 120, 40);
    EXPECT_LT(blue[0], 30);
    EXPECT_GT(blue[2], 220);
    EXPECT_GT(seeThrough[0], 240);
    EXPECT_GT(seeThrough[1], 240) << "the transparent half must show the white page";
}

TEST(Images, OpaquePngsNeedNoMaskAndKeepTheirColourSpace) {
    TempDir folder;
    // Grey levels rise across the five columns: 0, 60, 120, 180, 240.
    std::string gray = writePng(folder.file("gray.png"), 5, 4, PNG_FORMAT_GRAY, [](int x, int) {
        return std::string(1, static_cast<char>(x * 60));
    });
    // Every pixel has alpha 255, so even an RGBA file needs no mask and keeps only its RGB colour
    // space.
    std::string opaque = writePng(folder.file("opaque.png"), 3, 2, PNG_FORMAT_RGBA,
                                  [](int, int) { return std::string("\x10\x20\x30\xFF", 4); });
    PDFDocument document;
    PDFImage grayImage = PDFImage::fromFile(document, gray);
    PDFImage opaqueImage = PDFImage::fromFile(document, opaque);
    EXPECT_EQ(grayImage.getColorSpace(), "/DeviceGray");
    EXPECT_EQ(opaqueImage.getColorSpace(), "/DeviceRGB");
    EXPECT_FALSE(grayImage.hasSoftMask());
    EXPECT_FALSE(opaqueImage.hasSoftMask());
    EXPECT_EQ(opaqueImage.getWidth(), 3);
    EXPECT_EQ(opaqueImage.getHeight(), 2);
}

TEST(Images, DrawingWritesOneSavedStateWithMatrixAndDo) {
    inktext::PageFixture page;
    TempDir folder;
    std::string png = writePng(folder.file("dot.png"), 1, 1, PNG_FORMAT_GRAY,
                               [](int, int) { return std::string(1, '\0'); });
    // Loading the same file twice gives two separate images, each with its own resource name.
    PDFImage first = PDFImage::fromFile(page.document, png);
    PDFImage second = PDFImage::fromFile(page.document, png);
    // The four-number form puts width and height on the diagonal: the matrix 100 0 0 50 10 20 maps
    // the unit image square onto the box at (10, 20).
    EXPECT_EQ(page.bytesOf([&](PDFContents& c) { c.addImage(first, 10, 20, 100, 50); }),
              " q\n 100  0  0  50  10  20  cm\n /Im1 Do\n Q\n");
    // The six-number form writes the matrix exactly as given, here a rotation placed at (5, 6).
    EXPECT_EQ(page.bytesOf([&](PDFContents& c) { c.addImage(first, 0, 1, -1, 0, 5, 6); }),
              " q\n 0  1  -1  0  5  6  cm\n /Im1 Do\n Q\n");
    // `first` was drawn twice but is one resource, so the dictionary holds two entries, one per
    // image rather than one per draw.
    EXPECT_EQ(page.bytesOf([&](PDFContents& c) { c.addImage(second, 0, 0, 1, 1); }),
              " q\n 1  0  0  1  0  0  cm\n /Im2 Do\n Q\n");
    PDFDictionary* xobjects =
        page.contents.getResources()->getResources()->getDictionary("/XObject");
    ASSERT_NE(xobjects, nullptr);
    EXPECT_EQ(xobjects->size(), 2u);
    // The state stack is as before: the page's own saved state still closes the content.
    EXPECT_NO_THROW(page.contents.outputContents());
}

TEST(Images, AnImageOfAnotherDocumentOrNoResourcesIsRefused) {
    TempDir folder;
    std::string png = writePng(folder.file("dot.png"), 1, 1, PNG_FORMAT_GRAY,
                               [](int, int) { return std::string(1, '\0'); });
    PDFDocument other;
    PDFImage foreign = PDFImage::fromFile(other, png);
    inktext::PageFixture page;
    // The content length is noted so the test can show that refused calls write nothing.
    std::size_t before = page.all().size();
    EXPECT_THROW(page.contents.addImage(foreign, 0, 0, 1, 1), std::invalid_argument);
    // Contents with no document have no resources to register an image in. `invalid_argument` also
    // derives from `logic_error`, so this check accepts either.
    PDFContents detached(nullptr, 1, Rectangle(0, 0, 10, 10));
    EXPECT_THROW(detached.addImage(foreign, 0, 0, 1, 1), std::logic_error);
    EXPECT_EQ(page.all().size(), before);
}

TEST(Images, FilesThatAreNoImagesAreRefusedByName) {
    TempDir folder;
    std::string text = folder.file("notes.png");
    std::ofstream(text) << "no picture here";
    std::string truncated = folder.file("cut.png");
    {
        // A valid 50 by 50 PNG is cut in half, so its header reads but its pixel data ends early.
        std::string png = TestSupport::readFile(
            writePng(folder.file("whole.png"), 50, 50, PNG_FORMAT_RGB,
                     [](int x, int y) { return std::string(3, static_cast<char>(x * y)); }));
        std::ofstream(truncated, std::ios::binary) << png.substr(0, png.size() / 2);
    }
    std::string badJpeg = folder.file("bad.jpg");
    // Nine bytes that begin like a JPEG and then stop.
    std::ofstream(badJpeg, std::ios::binary) << std::string("\xFF\xD8\xFF\xE0\x00\x10JF", 9);
    PDFDocument document;
    // Each of the four inputs must throw `runtime_error` with the path in its message;
    // `SCOPED_TRACE` shows which one failed.
    for (const std::string& path : {text, truncated, badJpeg, folder.file("missing.png")}) {
        SCOPED_TRACE(path);
        try {
            PDFImage::fromFile(document, path);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

namespace {

// A PNG chunk: length, type, data and the CRC of type and data.
std::string pngChunk(const std::string& type, const std::string& data) {
    // PNG stores each chunk length and CRC as four big-endian bytes.
    auto bigEndian = [](unsigned long value) {
        std::string bytes;
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        return bytes;
    };
    std::string typed = type + data;
    // The CRC covers the type and the data but not the length. It starts from 0 as zlib's `crc32`
    // expects.
    unsigned long crc =
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return bigEndian(data.size()) + typed + bigEndian(crc);
}

} // namespace

TEST(Images, APngTooLargeToDecodeIsRefusedBeforeItsPixelsAreRead) {
    // 60,000 by 60,000 RGBA pixels would take over 14 GB; the header alone is valid.
    std::string header("\x00\x00\xEA\x60\x00\x00\xEA\x60\x08\x06\x00\x00\x00", 13);
    // The eight-byte PNG signature, a valid header, one small IDAT and an empty IEND make a file
    // that parses up to its size.
    std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) +
                      pngChunk("IDAT", std::string("\x78\x9C\x03\x00\x00\x00\x00\x01", 8)) +
                      pngChunk("IEND", "");
    PDFDocument document;
    try {
        PDFImage::fromBytes(document, png, "huge.png");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
        // The name given to `fromBytes` appears quoted in the message, and the size must be
        // refused before any pixel is decoded.
        EXPECT_NE(std::string(error.what()).find("\"huge.png\" is too large"), std::string::npos)
            << error.what();
    }
}
