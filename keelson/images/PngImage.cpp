/*
 * Decodes a PNG with libpng's simplified API into 8-bit gray or RGB pixels, splits any alpha
 * channel off into a separate gray mask, and adds both to the document as Flate-compressed image
 * XObjects. The image refers to the mask through /SMask only when some pixel is not fully opaque.
 */
#include "../Deflate.h"
#include "ImageBuilder.h"
#include "keelson/PDFDocument.h"
#include "keelson/PDFStream.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Keelson {
namespace {

// Pixels are stored compressed whatever the document's setting: an image is large and gains
// much from it.
constexpr int IMAGE_COMPRESSION = 6;
// Decoded pixels beyond this many bytes are refused rather than attempted.
constexpr std::size_t MAXIMUM_PIXEL_BYTES = std::size_t{1} << 30;

// samples must hold width × height × components bytes in packed, top-down rows.
PDFStream* flateImage(int width, int height, const std::string& colorSpace,
                      const std::string& samples) {
    PDFStream* stream = ImageBuilder::imageStream(width, height, colorSpace);
    stream->getParam()->setName("/Filter", "/FlateDecode");
    stream->setContent(detail::deflate(samples.data(), samples.size(), IMAGE_COMPRESSION));
    return stream;
}

} // namespace

PDFImage ImageBuilder::fromPng(PDFDocument& document, const std::string& bytes,
                               const std::string& name) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Copies libpng's message before freeing the decoder state, then throws, so it never returns.
    const auto fail = [&image, &name]() {
        std::string why = image.message;
        png_image_free(&image);
        throw std::runtime_error("The PNG image \"" + name + "\" cannot be read: " + why);
    };
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        fail();
    const bool color = (image.format & PNG_FORMAT_FLAG_COLOR) != 0;
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Asks libpng for 8-bit output of the same colour kind, keeping alpha only when the source has
    // it; palette and 16-bit images are converted to this.
    image.format = (color ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY) | (alpha ? PNG_FORMAT_FLAG_ALPHA : 0);
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    const std::size_t channels = PNG_IMAGE_SAMPLE_CHANNELS(image.format);
    // A 20000 × 20000 RGBA image needs 1,600,000,000 bytes and is refused; 16384 × 16384 RGB needs
    // 805,306,368 and passes.
    const std::size_t pixelBytes = static_cast<std::size_t>(image.width) * image.height * channels;
    if (pixelBytes > MAXIMUM_PIXEL_BYTES) {
        png_image_free(&image);
        throw std::runtime_error("The PNG image \"" + name +
                                 "\" is too large: " + std::to_string(width) + " by " +
                                 std::to_string(height) + " pixels.");
    }
    std::string pixels(pixelBytes, '\0');
    // Stride 0 asks for packed rows of width × channels bytes, the layout pixels was sized for.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        fail();

    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t colorChannels = channels - (alpha ? 1 : 0);
    std::string samples;
    std::string mask;
    if (alpha) {
        samples.resize(count * colorChannels);
        mask.resize(count);
        // For RGBA, with channels 4 and colorChannels 3, bytes 4i to 4i+2 go to samples at 3i and
        // byte 4i+3 goes to mask[i].
        for (std::size_t i = 0; i < count; ++i) {
            std::copy_n(pixels.data() + i * channels, colorChannels,
                        samples.data() + i * colorChannels);
            mask[i] = pixels[i * channels + colorChannels];
        }
    } else {
        samples = std::move(pixels);
    }
    // A mask that is opaque everywhere changes nothing and is left out.
    const bool softMask =
        alpha && std::any_of(mask.begin(), mask.end(), [](char c) { return c != '\xFF'; });

    const std::string colorSpace = color ? "/DeviceRGB" : "/DeviceGray";
    PDFStream* stream = flateImage(width, height, colorSpace, samples);
    if (softMask) {
        // The mask is added first so that its reference can be put into the image's /SMask entry.
        auto maskReference = document.addObject(flateImage(width, height, "/DeviceGray", mask));
        stream->getParam()->setObject("/SMask", maskReference.get());
    }
    return made(document.addObject(stream), width, height, colorSpace, softMask);
}

} // namespace Keelson
