// Feeds arbitrary bytes to the image reader as a JPEG or a PNG file: each input must either be
// refused with std::runtime_error or give an image of a positive size that saves.
#include "keelson/PDFDocument.h"
#include "keelson/PDFImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the signature put in front, so that both readers see the rest.
    std::string bytes =
        (data[0] & 1) != 0 ? std::string("\xFF\xD8\xFF", 3) : std::string("\x89PNG\r\n\x1A\n", 8);
    bytes.append(reinterpret_cast<const char*>(data) + 1, size - 1);
    Keelson::PDFDocument document;
    try {
        Keelson::PDFImage image = Keelson::PDFImage::fromBytes(document, bytes, "fuzz input");
        if (image.getWidth() <= 0 || image.getHeight() <= 0)
            std::abort();
    } catch (const std::runtime_error&) {
        return 0;
    }
    std::ostringstream out;
    document.save(out);
    return 0;
}
