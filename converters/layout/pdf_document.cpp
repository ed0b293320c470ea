/*
 * Opens PDFs with poppler and reads single pages, either by replaying a page into PageReaderDevice
 * to collect what it draws, or by rasterising part of a page with Splash and encoding it as a PNG.
 * Every public entry goes through open, which sets poppler's global parameters once before any
 * PDFDoc is created. Pages are numbered from 0 here and from 1 in poppler, so each call adds one.
 * The PDFDoc is held by a shared pointer so a layout's region renderer can keep using it after the
 * PdfDocument is gone.
 */
#include "pdf_document.h"

#include "page_analysis.h"
#include "page_reader_device.h"
#include "png_encoder.h"

#include <ErrorCodes.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Page.h>
#include <SplashOutputDev.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Layout {
namespace {

// Installed as poppler's error callback so parse warnings from damaged files are dropped instead
// of printed.
void ignorePopplerError(ErrorCategory, Goffset, const char*) {}

// std::call_once makes the global setup happen a single time even when documents are opened from
// several threads at once; an existing globalParams is kept.
void initialisePoppler() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!globalParams) {
            globalParams = std::make_unique<GlobalParams>();
        }
        globalParams->setErrQuiet(true);
        setErrorCallback(&ignorePopplerError);
    });
}

// The same password is passed as both owner and user password, so either kind opens the document.
std::unique_ptr<PDFDoc> load(const std::string& path, const std::optional<GooString>& password) {
    return std::make_unique<PDFDoc>(std::make_unique<GooString>(path), password, password);
}

// Maps any multiple of 90 into 0..359, including negative values: -90 gives 270 and 450 gives 90.
int normalisedRotation(int rotation) {
    return ((rotation % 360) + 360) % 360;
}

// A region of a page as a PNG, rendered with poppler's Splash rasteriser.
std::string renderPageRegion(PDFDoc& document, int index, const Rect& region, double dotsPerInch) {
    // Returns an empty string for a page out of range, an empty region or a non-positive (or NaN)
    // resolution.
    if (index < 0 || index >= document.getNumPages() || region.empty() || !(dotsPerInch > 0)) {
        return {};
    }
    // Region coordinates are in points at 72 dpi, so pixel edges scale by dpi/72. At 144 dpi a
    // left edge of 10.3 gives floor(20.6) = 20 and a right edge of 50.1 gives ceil(100.2) = 101, a
    // width of 81 pixels that covers the region fully.
    const double scale = dotsPerInch / 72;
    const int x = static_cast<int>(std::floor(region.left * scale));
    const int y = static_cast<int>(std::floor(region.top * scale));
    const int width = static_cast<int>(std::ceil(region.right * scale)) - x;
    const int height = static_cast<int>(std::ceil(region.bottom * scale)) - y;
    // Regions above 50 million pixels are refused; the product is taken in long so width * height
    // does not overflow int.
    if (width <= 0 || height <= 0 || static_cast<long>(width) * height > 50L * 1000 * 1000) {
        return {};
    }
    SplashColor paper = {0xFF, 0xFF, 0xFF};
    SplashOutputDev device(splashModeRGB8, 1, false, paper);
    device.startDoc(&document);
    document.displayPageSlice(&device, index + 1, dotsPerInch, dotsPerInch, 0, false, true, false,
                              x, y, width, height);
    SplashBitmap* bitmap = device.getBitmap();
    if (!bitmap || bitmap->getWidth() <= 0 || bitmap->getHeight() <= 0) {
        return {};
    }
    const int w = bitmap->getWidth(), h = bitmap->getHeight();
    // Splash rows may be padded beyond width * 3 bytes, so each row is copied separately using
    // getRowSize to give encodePng tightly packed RGB.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int row = 0; row < h; ++row) {
        const auto* source =
            bitmap->getDataPtr() + static_cast<std::ptrdiff_t>(row) * bitmap->getRowSize();
        std::copy_n(source, static_cast<std::size_t>(w) * 3,
                    pixels.begin() + static_cast<std::ptrdiff_t>(row) * w * 3);
    }
    return encodePng(w, h, 3, pixels);
}

} // namespace

PdfDocument::PdfDocument(std::shared_ptr<PDFDoc> document) : m_document(std::move(document)) {}

PdfDocument::~PdfDocument() = default;

std::unique_ptr<PdfDocument> PdfDocument::open(const std::string& path, const std::string& password,
                                               OpenError& error) {
    initialisePoppler();
    // An empty password is passed as no password at all rather than as an empty one.
    std::unique_ptr<PDFDoc> document =
        load(path, password.empty() ? std::optional<GooString>() : GooString(password));
    // When a wrong password is refused on an encrypted file, a second attempt without any password
    // is made; if that opens, the password is treated as if none had been given.
    if (!document->isOk() && document->getErrorCode() == errEncrypted && !password.empty()) {
        std::unique_ptr<PDFDoc> unprotected = load(path, std::nullopt);
        if (unprotected->isOk()) {
            document = std::move(unprotected);
        }
    }
    if (!document->isOk()) {
        // Only an encryption error counts as needing a password; any other load failure is
        // reported as NotPdf.
        error =
            document->getErrorCode() == errEncrypted ? OpenError::NeedsPassword : OpenError::NotPdf;
        return nullptr;
    }
    error = OpenError::None;
    return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(document)));
}

int PdfDocument::pageCount() const {
    return m_document->getNumPages();
}

bool PdfDocument::pageReadable(int index) const {
    return m_document->getPage(index + 1) != nullptr;
}

bool PdfDocument::copyPermitted() const {
    return m_document->okToCopy();
}

PageObjects PdfDocument::readPage(int index, bool withImages) const {
    PageObjects objects;
    objects.index = index;
    // A page poppler cannot read yields objects with only the index set and zero size.
    Page* page = m_document->getPage(index + 1);
    if (!page) {
        return objects;
    }
    objects.rotation = normalisedRotation(page->getRotate());
    const PDFRectangle* crop = page->getCropBox();
    objects.mediaBox = Rect{crop->x1, crop->y1, crop->x2, crop->y2};
    // For pages turned a quarter, width and height are swapped so they describe the page as
    // displayed.
    const bool turned = objects.rotation == 90 || objects.rotation == 270;
    objects.width = turned ? page->getCropHeight() : page->getCropWidth();
    objects.height = turned ? page->getCropWidth() : page->getCropHeight();
    PageReaderDevice device(objects, withImages);
    // Displayed at 72 dpi with crop applied so the device sees the page in points; the device
    // writes straight into objects.
    m_document->displayPage(&device, index + 1, 72, 72, 0, false, true, false);
    return objects;
}

PageLayout PdfDocument::analysePage(int index, bool withImages) const {
    PageLayout layout = Layout::analysePage(readPage(index, withImages));
    // The lambda copies the shared pointer, so the document stays open for as long as the layout's
    // renderRegion exists.
    layout.renderRegion = [document = m_document, index](const Rect& region, double dotsPerInch) {
        return renderPageRegion(*document, index, region, dotsPerInch);
    };
    return layout;
}

std::string PdfDocument::renderRegion(int index, const Rect& region, double dotsPerInch) const {
    return renderPageRegion(*m_document, index, region, dotsPerInch);
}

} // namespace Layout
