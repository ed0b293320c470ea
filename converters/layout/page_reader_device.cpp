/*
 * A poppler output device that records what a page draws into m_objects. Each visible character
 * that is not blank becomes a PageGlyph with its box, size, advance and a style index. A blank
 * instead marks the glyph just stored as followed by a blank. Each fill or stroke becomes a
 * PagePath with curves flattened, and each image is stored with its placement and, when enabled
 * and small enough, its encoded bytes. noteBlank and the merge of a fill with its stroke both act
 * on the last entry added, so they depend on drawing order. Style and Type 3 scale results are
 * cached across calls in members.
 */
#include "page_reader_device.h"

#include "font_names.h"
#include "japanese_text.h"
#include "png_encoder.h"

#include <GfxFont.h>
#include <GfxState.h>
#include <Stream.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string_view>

namespace Layout {
namespace {

// The values of the text render mode's two low bits: 0 fills, 1 strokes, 2 does both.
constexpr int kRenderStroke = 1;
constexpr int kRenderFillStroke = 2;
// Images larger than this many pixels are placed without their pixels.
constexpr long kMaxImagePixels = 40L * 1000 * 1000;
// Each cubic segment becomes eight straight pieces.
constexpr int kCurveSteps = 8;

// colToByte scales poppler's colour components to 0..255.
Color colorOf(const GfxRGB& rgb) {
    return Color{colToByte(rgb.r), colToByte(rgb.g), colToByte(rgb.b)};
}

// A 24-bit key, so the style cache compares colours as one integer.
std::uint32_t packed(const Color& color) {
    return (std::uint32_t{color.red} << 16) | (std::uint32_t{color.green} << 8) | color.blue;
}

// Vertical forms are mapped first. A supplementary code point becomes a surrogate pair: U+20BB7
// minus 0x10000 is 0x10BB7, giving 0xD842 and 0xDFB7. Surrogate values and anything above U+10FFFF
// add nothing.
void appendUtf16(std::u16string& out, Unicode code) {
    code = horizontalForm(code);
    if (code >= 0x10000 && code <= 0x10FFFF) {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else if (code < 0xD800 || (code >= 0xE000 && code <= 0xFFFF)) {
        out += static_cast<char16_t>(code);
    }
}

// How much larger a Type 3 font's em is than its nominal size. Its glyph space has no fixed em,
// so the width of an 'm' (else of any letter, else of any character) stands for a usual one,
// the way poppler's own text extraction guesses it; 1 for other fonts.
double type3Scale(const GfxFont* font) {
    if (!font || font->getType() != fontType3) {
        return 1;
    }
    // Type 3 fonts are simple fonts, so there are 256 codes to scan.
    const auto* simple = static_cast<const Gfx8BitFont*>(font);
    double width = 0, usual = 0.5;
    // First pass: a glyph named "m" with a positive width, taken as 0.6 em. Second pass: the first
    // positive width of any code, taken as 0.5 em.
    for (int code = 0; code < 256 && width <= 0; ++code) {
        const char* name = simple->getCharName(code);
        if (name && std::string_view(name) == "m" &&
            simple->getWidth(static_cast<unsigned char>(code)) > 0) {
            width = simple->getWidth(static_cast<unsigned char>(code));
            usual = 0.6;
        }
    }
    for (int code = 0; code < 256 && width <= 0; ++code) {
        width = simple->getWidth(static_cast<unsigned char>(code));
    }
    const double* matrix = font->getFontMatrix();
    // Example: an 'm' 0.3 wide under a matrix with equal diagonal entries gives 0.3 / 0.6 = 0.5. A
    // zero, negative or non-finite result falls back to 1.
    double scale = width > 0 ? width / usual : 1;
    if (matrix[0] != 0) {
        scale *= std::abs(matrix[3] / matrix[0]);
    }
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

bool isFinite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool isBlank(const std::u16string& text) {
    // all_of holds for an empty string, but drawChar returns on empty text before calling this.
    return std::all_of(text.begin(), text.end(), [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u3000' || c == u'\r' ||
               c == u'\n';
    });
}

Rect boundsOf(const std::vector<Point>& points) {
    Rect box{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const Point& p : points) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

Point devicePoint(GfxState* state, double x, double y) {
    Point p;
    // Applies the current transformation matrix to a user-space point.
    state->transform(x, y, &p.x, &p.y);
    return p;
}

// The subpaths of the current path in device space, Bezier curves flattened.
std::vector<Subpath> deviceSubpaths(GfxState* state) {
    std::vector<Subpath> result;
    const GfxPath* path = state->getPath();
    for (int s = 0; s < path->getNumSubpaths(); ++s) {
        const GfxSubpath* sub = path->getSubpath(s);
        Subpath out;
        out.closed = sub->isClosed();
        const int n = sub->getNumPoints();
        for (int i = 0; i < n; ++i) {
            // The previous point i-1 is the curve's start, points i and i+1 its controls and i+2
            // its end. A curve flag on the first point is not treated as a curve, since it has no
            // start.
            if (i + 2 < n && sub->getCurve(i) && i > 0) {
                const double x0 = sub->getX(i - 1), y0 = sub->getY(i - 1);
                const double x1 = sub->getX(i), y1 = sub->getY(i);
                const double x2 = sub->getX(i + 1), y2 = sub->getY(i + 1);
                const double x3 = sub->getX(i + 2), y3 = sub->getY(i + 2);
                // t runs from 1/8 to 1, so the start already pushed is not repeated. At t = 0.5
                // the weights are 0.125, 0.375, 0.375 and 0.125.
                for (int step = 1; step <= kCurveSteps; ++step) {
                    const double t = static_cast<double>(step) / kCurveSteps;
                    const double a = (1 - t) * (1 - t) * (1 - t), b = 3 * t * (1 - t) * (1 - t);
                    const double c = 3 * t * t * (1 - t), d = t * t * t;
                    out.points.push_back(devicePoint(state, a * x0 + b * x1 + c * x2 + d * x3,
                                                     a * y0 + b * y1 + c * y2 + d * y3));
                }
                // Together with the loop's ++i this skips both controls and the end, whose
                // position the last step already pushed.
                i += 2;
            } else {
                out.points.push_back(devicePoint(state, sub->getX(i), sub->getY(i)));
            }
        }
        // A last point within 1e-6 of the first is dropped and the subpath marked closed. A
        // rectangle drawn with five points becomes four, as isAxisRectangle in line_art.cpp needs.
        if (out.points.size() >= 2 &&
            std::hypot(out.points.front().x - out.points.back().x,
                       out.points.front().y - out.points.back().y) < 1e-6) {
            out.closed = true;
            out.points.pop_back();
        }
        if (!std::all_of(out.points.begin(), out.points.end(), isFinite)) {
            // One non-finite point discards the whole path, including subpaths collected before
            // it.
            return {}; // a degenerate matrix: nothing sensible to keep
        }
        if (!out.points.empty()) {
            result.push_back(std::move(out));
        }
    }
    return result;
}

bool samePoints(const std::vector<Subpath>& a, const std::vector<Subpath>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t s = 0; s < a.size(); ++s) {
        if (a[s].points.size() != b[s].points.size()) {
            return false;
        }
        for (std::size_t k = 0; k < a[s].points.size(); ++k) {
            if (std::abs(a[s].points[k].x - b[s].points[k].x) > 1e-6 ||
                std::abs(a[s].points[k].y - b[s].points[k].y) > 1e-6) {
                return false;
            }
        }
    }
    return true;
}

// The bytes of a JPEG image as stored, when the stream is plain DCT data a reader can show.
std::string storedJpeg(Stream* str, GfxImageColorMap* colorMap) {
    if (str->getKind() != strDCT || !colorMap ||
        (colorMap->getNumPixelComps() != 1 && colorMap->getNumPixelComps() != 3)) {
        return {};
    }
    // The stream beneath the DCT filter, read from the start; its bytes are kept only when they
    // begin with the JPEG start marker FF D8.
    Stream* raw = str->getNextStream();
    if (!raw) {
        return {};
    }
    raw->reset();
    std::string bytes;
    char buffer[65536];
    int count = 0;
    // Reads 64 KiB at a time until a read yields nothing.
    while ((count = raw->doGetChars(sizeof buffer, reinterpret_cast<unsigned char*>(buffer))) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    raw->close();
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8) {
        return {};
    }
    return bytes;
}

std::string decodedPng(Stream* str, int width, int height, GfxImageColorMap* colorMap) {
    ImageStream image(str, width, colorMap->getNumPixelComps(), colorMap->getBits());
    image.reset();
    // Three bytes per pixel. The buffer starts zeroed, so rows the stream does not deliver stay
    // black.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        unsigned char* line = image.getLine();
        if (!line) {
            break;
        }
        colorMap->getRGBLine(line, pixels.data() + rowBytes * static_cast<std::size_t>(y), width);
    }
    image.close();
    return encodePng(width, height, 3, pixels);
}

} // namespace

int PageReaderDevice::styleOf(GfxState* state) {
    const GfxFont* font = state->getFont().get();
    // Two low bits of the render mode: stroke-only text takes the stroke colour, other modes the
    // fill colour.
    const int render = state->getRender() & 3;
    GfxRGB rgb;
    if (render == kRenderStroke) {
        state->getStrokeRGB(&rgb);
    } else {
        state->getFillRGB(&rgb);
    }
    const Color color = colorOf(rgb);
    // The size is rounded to a tenth of a point, so 10.04 and 9.96 both become 10.0 and share a
    // style.
    const double size = std::round(state->getTransformedFontSize() * type3Scale(font) * 10) / 10;
    // Consecutive glyphs with the same font pointer, size, mode and colour reuse the last index
    // without scanning styles. The m_lastStyle check keeps a negative index from being returned.
    if (font == m_lastFont && size == m_lastSize && render == m_lastRender &&
        packed(color) == m_lastColor && m_lastStyle >= 0) {
        return m_lastStyle;
    }
    TextStyle style;
    style.size = size;
    style.color = color;
    if (font) {
        style.fontName = font->getName() ? withoutSubsetPrefix(*font->getName()) : std::string();
        const FontNameTraits traits = traitsFromFontName(style.fontName);
        style.kind = traits.kind;
        if (font->isFixedWidth()) {
            style.kind = FontKind::Monospace;
        }
        // Weight W600 and above counts as bold.
        style.bold = traits.bold || font->isBold() || font->getWeight() >= GfxFont::W600;
        style.italic = traits.italic || font->isItalic();
        const GooString* collection =
            font->isCIDFont() ? static_cast<const GfxCIDFont*>(font)->getCollection() : nullptr;
        // A CID font whose collection name contains "Japan" also marks the style Japanese.
        style.japaneseFont = traits.japanese ||
                             (collection && collection->toStr().find("Japan") != std::string::npos);
    }
    // Filled and stroked glyphs are the usual way to fake a bold weight.
    style.bold = style.bold || render == kRenderFillStroke;
    m_lastFont = font;
    m_lastSize = size;
    m_lastRender = render;
    m_lastColor = packed(color);
    // styleIndex appends only new styles, so equal styles share one index.
    m_lastStyle = m_objects.styleIndex(style);
    return m_lastStyle;
}

void PageReaderDevice::drawChar(GfxState* state, double x, double y, double dx, double dy, double,
                                double, CharCode code, int nBytes, const Unicode* u, int uLen) {
    PageGlyph glyph;
    for (int k = 0; k < uLen; ++k) {
        appendUtf16(glyph.text, u[k]);
    }
    // A render mode whose three low bits are 7 neither fills nor strokes, so nothing is stored.
    if (glyph.text.empty() || (state->getRender() & 7) == 7) {
        return;
    }
    // Blanks are not stored as glyphs; they only mark the glyph before them.
    if (isBlank(glyph.text)) {
        noteBlank(state, x, y, glyph.text);
        return;
    }
    const GfxFont* font = state->getFont().get();
    double m11 = 0, m12 = 0, m21 = 0, m22 = 0;
    state->getFontTransMat(&m11, &m12, &m21, &m22);
    // The Type 3 scale is recomputed only when the font changes.
    const double scale = font == m_scaledFont ? m_fontScale : type3Scale(font);
    m_scaledFont = font;
    m_fontScale = scale;
    m11 *= scale;
    m12 *= scale;
    m21 *= scale;
    m22 *= scale;
    glyph.size = state->getTransformedFontSize() * scale;
    glyph.origin = devicePoint(state, x, y);
    // The negated test also rejects a NaN size.
    if (!(glyph.size > 0.1) || !std::isfinite(glyph.size) || !isFinite(glyph.origin)) {
        return;
    }
    // The glyph's own advance, without the character and word spacing the pen also moved by:
    // letter-spaced text keeps its gaps.
    double spacing = state->getCharSpace();
    // A single-byte code 0x20 also moved the pen by the word spacing, so that is removed too.
    if (nBytes == 1 && code == 0x20) {
        spacing += state->getWordSpace();
    }
    double sx = 0, sy = 0;
    // In vertical mode the spacing runs along text-space y; horizontal spacing is scaled by the
    // horizontal scaling first.
    if (font && font->getWMode() == 1) {
        state->textTransformDelta(0, spacing, &sx, &sy);
    } else {
        state->textTransformDelta(spacing * state->getHorizScaling(), 0, &sx, &sy);
    }
    double adx = 0, ady = 0;
    state->transformDelta(dx - sx, dy - sy, &adx, &ady);
    glyph.advance = std::hypot(adx, ady);
    glyph.styleIndex = styleOf(state);
    glyph.direction =
        font && font->getWMode() == 1 ? WritingDirection::Vertical : WritingDirection::Horizontal;
    // The glyph's corners in font space (em units) relative to the pen: a horizontal glyph sits
    // on the baseline between descent and ascent; a vertical one hangs below the pen, centred.
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    // Vertical box: one em wide, centred on the pen, and one em tall below it.
    if (glyph.direction == WritingDirection::Vertical) {
        u0 = -0.5;
        u1 = 0.5;
        v0 = -1;
        v1 = 0;
    } else {
        // The ascent is clamped to (0.3, 1.1] with 0.9 as default; the descent to [-0.5, 0) with
        // -0.2.
        const double ascent =
            font && font->getAscent() > 0.3 ? std::min(font->getAscent(), 1.1) : 0.9;
        const double descent =
            font && font->getDescent() < 0 ? std::max(font->getDescent(), -0.5) : -0.2;
        const double width = glyph.advance > 0 ? glyph.advance / glyph.size : 0.5;
        // The device advance divided by the device length of one em gives the width in em. A
        // 12-point glyph advancing 6 gives 0.5. The advance-based width is the fallback when the
        // matrix has no length.
        u1 = std::hypot(m11, m12) > 0 ? glyph.advance / std::hypot(m11, m12) : width;
        v0 = descent;
        v1 = ascent;
        // y grows downward, hence -m12. For m11 = 0 and m12 = -12, atan2(12, 0) is 90 degrees
        // counter-clockwise.
        glyph.rotation = std::atan2(-m12, m11) * 180 / std::numbers::pi;
    }
    std::vector<Point> corners;
    // The four corners of the u×v rectangle are mapped through the font matrix, and their bounds
    // enclose even a turned glyph.
    for (double fu : {u0, u1}) {
        for (double fv : {v0, v1}) {
            corners.push_back(
                Point{glyph.origin.x + fu * m11 + fv * m21, glyph.origin.y + fu * m12 + fv * m22});
        }
    }
    glyph.box = boundsOf(corners);
    if (!std::isfinite(glyph.advance) || !isFinite(Point{glyph.box.left, glyph.box.top}) ||
        !isFinite(Point{glyph.box.right, glyph.box.bottom})) {
        return;
    }
    // A baseline within half a degree of level counts as upright.
    if (std::abs(glyph.rotation) < 0.5) {
        glyph.rotation = 0;
    }
    m_objects.glyphs.push_back(std::move(glyph));
}

void PageReaderDevice::noteBlank(GfxState* state, double x, double y, const std::u16string& text) {
    // A blank before any glyph on the page is dropped.
    if (m_objects.glyphs.empty()) {
        return;
    }
    PageGlyph& previous = m_objects.glyphs.back();
    const Point at = devicePoint(state, x, y);
    const double radians = previous.rotation * std::numbers::pi / 180;
    // Where the previous glyph's advance ended; sin is subtracted because y grows downward.
    const Point end{previous.origin.x + previous.advance * std::cos(radians),
                    previous.origin.y - previous.advance * std::sin(radians)};
    // Size 10, origin (100,50), advance 5, rotation 0: the end is (105,50), and a blank at
    // (108,50) lies 3 < 6 away, so it is marked. Vertical glyphs are never marked. U+3000 wins
    // when the blank text holds one.
    if (previous.direction == WritingDirection::Horizontal &&
        std::hypot(at.x - end.x, at.y - end.y) < 0.6 * previous.size) {
        previous.blankAfter = text.find(u'\u3000') != std::u16string::npos ? u'\u3000' : u' ';
    }
}

void PageReaderDevice::addPath(GfxState* state, bool stroked) {
    std::vector<Subpath> subpaths = deviceSubpaths(state);
    if (subpaths.empty()) {
        return;
    }
    GfxRGB rgb;
    if (stroked) {
        state->getStrokeRGB(&rgb);
        // Fill then stroke of the same path (operator B) is one shape.
        if (!m_objects.paths.empty()) {
            PagePath& last = m_objects.paths.back();
            if (!last.stroke && last.fill && samePoints(last.subpaths, subpaths)) {
                last.stroke = colorOf(rgb);
                last.strokeWidth = state->getTransformedLineWidth();
                return;
            }
        }
    } else {
        state->getFillRGB(&rgb);
    }
    PagePath path;
    path.subpaths = std::move(subpaths);
    if (stroked) {
        path.stroke = colorOf(rgb);
        path.strokeWidth = state->getTransformedLineWidth();
    } else {
        path.fill = colorOf(rgb);
    }
    m_objects.paths.push_back(std::move(path));
}

void PageReaderDevice::stroke(GfxState* state) {
    addPath(state, true);
}

void PageReaderDevice::fill(GfxState* state) {
    addPath(state, false);
}

void PageReaderDevice::eoFill(GfxState* state) {
    addPath(state, false);
}

bool PageReaderDevice::addImage(GfxState* state, Stream* str, int width, int height,
                                GfxImageColorMap* colorMap) {
    Image image;
    // The image's unit square mapped by the current matrix. A non-finite corner leaves an all-zero
    // placement, but the image is still recorded.
    image.placement = boundsOf({devicePoint(state, 0, 0), devicePoint(state, 1, 0),
                                devicePoint(state, 0, 1), devicePoint(state, 1, 1)});
    if (!isFinite(Point{image.placement.left, image.placement.top}) ||
        !isFinite(Point{image.placement.right, image.placement.bottom})) {
        image.placement = Rect{};
    }
    image.pixelWidth = width;
    image.pixelHeight = height;
    bool read = false;
    // The product is taken in long: 8000×5000 is exactly the limit and still read. Without
    // m_withImages only placement and pixel size are kept. The result tells whether the stream was
    // read.
    if (m_withImages && colorMap && width > 0 && height > 0 &&
        static_cast<long>(width) * height <= kMaxImagePixels) {
        image.data = storedJpeg(str, colorMap);
        if (!image.data.empty()) {
            image.encoding = ImageEncoding::Jpeg;
        } else {
            image.data = decodedPng(str, width, height, colorMap);
            image.encoding = ImageEncoding::Png;
        }
        read = true;
    }
    m_objects.images.push_back(std::move(image));
    return read;
}

void PageReaderDevice::drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                 GfxImageColorMap* colorMap, bool interpolate,
                                 const int* maskColors, bool inlineImg) {
    // The base device is called only for an inline image whose data addImage did not read.
    if (!addImage(state, str, width, height, colorMap) && inlineImg) {
        // The base device skips the inline image's data so the content parser can go on.
        OutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors,
                             inlineImg);
    }
}

void PageReaderDevice::drawMaskedImage(GfxState* state, Object*, Stream* str, int width, int height,
                                       GfxImageColorMap* colorMap, bool, Stream*, int, int, bool,
                                       bool) {
    // The mask is ignored; only the image's own pixels are read.
    addImage(state, str, width, height, colorMap);
}

void PageReaderDevice::drawSoftMaskedImage(GfxState* state, Object*, Stream* str, int width,
                                           int height, GfxImageColorMap* colorMap, bool, Stream*,
                                           int, int, GfxImageColorMap*, bool) {
    addImage(state, str, width, height, colorMap);
}

} // namespace Layout
