/*
 * Turns JPEG bytes into an image XObject without decoding them. The marker segments are scanned up
 * to the first frame header for size, precision and component count. The file itself then becomes
 * the stream content under DCTDecode. Only 8-bit samples with 1, 3 or 4 components are accepted;
 * anything else throws with the image name.
 */
#include "ImageBuilder.h"
#include "keelson/PDFArray.h"
#include "keelson/PDFDocument.h"
#include "keelson/PDFStream.h"

#include <stdexcept>

namespace Keelson {
namespace {

struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    int precision = 0;
    bool adobe = false; // an Adobe marker: CMYK samples are stored inverted
};

// Reads a big-endian 16-bit value. Callers make sure both bytes lie inside the data.
int word(const std::string& bytes, std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

bool isFrameMarker(unsigned char marker) {
    // SOF markers C0 to CF, leaving out C4 (Huffman tables), C8 and CC (arithmetic conditioning).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments up to the first frame header.
JpegHeader readHeader(const std::string& bytes, const std::string& name) {
    const auto fail = [&name](const char* why) {
        throw std::runtime_error("The JPEG image \"" + name + "\" " + why);
    };
    JpegHeader header;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF)
            fail("has a damaged header.");
        auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // End of image or start of scan before any frame means there is no frame header, which
        // leads to the failure after the loop.
        if (marker == 0xD9 || marker == 0xDA)
            break;
        const int length = word(bytes, at + 2);
        // The length counts its own two bytes, so its least value is 2. The whole segment must fit
        // in the data.
        if (length < 2 || at + 2 + static_cast<std::size_t>(length) > bytes.size())
            fail("has a damaged header.");
        if (marker == 0xEE && length >= 7 && bytes.compare(at + 4, 5, "Adobe") == 0)
            header.adobe = true;
        if (isFrameMarker(marker)) {
            if (length < 8)
                fail("has a damaged frame header.");
            // After the length come the precision byte, the height word, the width word and the
            // component count. For example, 08 01 E0 02 80 03 means 8-bit samples, 480 high, 640
            // wide and 3 components.
            header.precision = static_cast<unsigned char>(bytes[at + 4]);
            header.height = word(bytes, at + 5);
            header.width = word(bytes, at + 7);
            header.components = static_cast<unsigned char>(bytes[at + 9]);
            return header;
        }
        at += 2 + static_cast<std::size_t>(length);
    }
    fail("has no frame header.");
    return header;
}

} // namespace

PDFImage ImageBuilder::fromJpeg(PDFDocument& document, const std::string& bytes,
                                const std::string& name) {
    JpegHeader header = readHeader(bytes, name);
    if (header.width <= 0 || header.height <= 0 || header.precision != 8)
        throw std::runtime_error("The JPEG image \"" + name +
                                 "\" has a size or sample precision that PDF cannot show.");
    std::string colorSpace;
    switch (header.components) {
    case 1:
        colorSpace = "/DeviceGray";
        break;
    case 3:
        colorSpace = "/DeviceRGB";
        break;
    case 4:
        colorSpace = "/DeviceCMYK";
        break;
    default:
        throw std::runtime_error("The JPEG image \"" + name + "\" has " +
                                 std::to_string(header.components) + " colour components.");
    }
    PDFStream* stream = imageStream(header.width, header.height, colorSpace);
    stream->getParam()->setName("/Filter", "/DCTDecode");
    if (header.components == 4 && header.adobe) {
        // A decode pair of 1 0 for each of the four components flips the inverted Adobe CMYK
        // samples back.
        auto* decode = new PDFArray();
        for (int i = 0; i < 4; ++i) {
            decode->addInteger(1);
            decode->addInteger(0);
        }
        stream->getParam()->setObject("/Decode", decode);
    }
    stream->setContent(bytes);
    return made(document.addObject(stream), header.width, header.height, colorSpace, false);
}

} // namespace Keelson
