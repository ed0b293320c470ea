/*
 * Converts pieces of an analysed page into the RTF model for both page builders: text styles to
 * character formats, text lines to merged runs and paragraphs, line art to drawing objects, images
 * to positioned pictures, and a page region to a PNG picture. runsOf feeds flowingParagraph, and
 * both use characterFormat for every run's style. lineArt is given the rectangles already rendered
 * as pictures so that shapes inside them are skipped; regionPicture reads the rendered PNG's
 * header for its pixel size.
 */
#include "rtf_page_parts.h"

#include "rtf_page_builder.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Converter {
namespace {

// Lowercases the name byte by byte and looks for word as a substring, so word must be given in
// lower case; "TimesNewRomanPS" contains "times".
bool containsWord(const std::string& name, const char* word) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

// Characters set full width (kana, kanji, full-width forms, CJK punctuation).
bool isWide(char16_t unit) {
    return unit >= 0x2E80 && !(unit >= 0xFF61 && unit <= 0xFF9F);
}

// "quick" then "brown" get a blank between them; "co-" then "op", a line starting with a blank, or
// kana or kanji on either side join directly.
bool joinsWithBlank(char16_t last, char16_t next) {
    return last != u' ' && last != u'-' && next != u' ' && !isWide(last) && !isWide(next);
}

// Reads four bytes at offset, most significant first; the caller must make sure offset + 4 is
// within bytes.
std::uint32_t bigEndian32(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

// Resolution the region is rendered at, passed to renderRegion.
constexpr double kRegionDotsPerInch = 150;

bool contains(const Layout::Rect& outer, const Layout::Rect& inner) {
    // One point of slack on each side, so a shape touching a region's edge still counts as inside
    // it.
    constexpr double slack = 1;
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack &&
           inner.right <= outer.right + slack && inner.bottom <= outer.bottom + slack;
}

} // namespace

Rtf::CharacterFormat characterFormat(const Layout::TextStyle& style) {
    Rtf::CharacterFormat format;
    switch (style.kind) {
    case Layout::FontKind::Monospace:
        format.latinFace = Rtf::LatinFace::CourierNew;
        format.japaneseFace = Rtf::JapaneseFace::Gothic;
        break;
    case Layout::FontKind::SansSerif:
        format.latinFace = Rtf::LatinFace::Arial;
        format.japaneseFace = Rtf::JapaneseFace::Gothic;
        break;
    case Layout::FontKind::Serif:
        format.latinFace = containsWord(style.fontName, "times") ? Rtf::LatinFace::TimesNewRoman
                                                                 : Rtf::LatinFace::Century;
        format.japaneseFace = Rtf::JapaneseFace::Mincho;
        break;
    }
    // A missing or non-positive size becomes 10.5 pt; others are clamped to 1–1638 pt.
    format.size = style.size > 0 ? std::clamp(style.size, 1.0, 1638.0) : 10.5;
    format.bold = style.bold;
    format.italic = style.italic;
    format.colour = RtfParts::colourOf(style.color);
    return format;
}

namespace RtfParts {

Rtf::Colour colourOf(const Layout::Color& colour) {
    return {colour.red, colour.green, colour.blue};
}

Rtf::Box boxOf(const Layout::Rect& rect) {
    // Negative widths or heights of a reversed rectangle become 0.
    return {rect.left, rect.top, std::max(0.0, rect.width()), std::max(0.0, rect.height())};
}

Rtf::Alignment alignmentOf(Layout::Alignment alignment) {
    switch (alignment) {
    case Layout::Alignment::Center:
        return Rtf::Alignment::Center;
    case Layout::Alignment::Right:
        return Rtf::Alignment::Right;
    case Layout::Alignment::Justified:
        return Rtf::Alignment::Justify;
    case Layout::Alignment::Left:
        break;
    }
    return Rtf::Alignment::Left;
}

std::vector<Rtf::Run> runsOf(const Layout::PageLayout& page,
                             const std::vector<Layout::TextLine>& lines) {
    std::vector<Rtf::Run> runs;
    for (const Layout::TextLine& line : lines) {
        bool firstOfLine = true;
        for (const Layout::TextRun& piece : line.runs) {
            if (piece.text.empty()) {
                continue;
            }
            // At a line's first non-empty run the previous run may gain a trailing blank, which
            // then carries that run's format.
            if (firstOfLine && !runs.empty()) {
                icu::UnicodeString& before = runs.back().text;
                if (before.length() > 0 &&
                    joinsWithBlank(before.charAt(before.length() - 1), piece.text.front())) {
                    before += u' ';
                }
            }
            firstOfLine = false;
            const icu::UnicodeString text(piece.text.data(),
                                          static_cast<int32_t>(piece.text.size()));
            // A style index outside page.styles gives the default format instead of reading past
            // the styles.
            const bool known = piece.styleIndex >= 0 &&
                               static_cast<std::size_t>(piece.styleIndex) < page.styles.size();
            const Rtf::CharacterFormat format =
                known ? characterFormat(page.style(piece.styleIndex)) : Rtf::CharacterFormat{};
            // A run of the same format as the previous one is appended to it, so a paragraph of
            // one style becomes one run.
            if (!runs.empty() && runs.back().format == format) {
                runs.back().text += text;
            } else {
                runs.push_back({text, format});
            }
        }
    }
    return runs;
}

Rtf::Paragraph flowingParagraph(const Layout::PageLayout& page,
                                const Layout::Paragraph& paragraph) {
    Rtf::Paragraph out;
    out.runs = runsOf(page, paragraph.lines);
    out.alignment = alignmentOf(paragraph.alignment);
    out.firstLineIndent = paragraph.firstLineIndent;
    // Space before is held within 0 to 144 pt, as FlowBuilder does for gaps.
    out.spaceBefore = std::clamp(paragraph.spaceBefore, 0.0, 144.0);
    return out;
}

std::vector<Rtf::Anchored> lineArt(const Layout::PageLayout& page,
                                   const std::vector<Layout::Rect>& pictured) {
    std::vector<Rtf::Anchored> out;
    for (const Layout::Shape& shape : page.lineArt) {
        // Shapes inside any pictured region are skipped.
        if (std::any_of(pictured.begin(), pictured.end(), [&](const Layout::Rect& region) {
                return contains(region, shape.bounds);
            })) {
            continue;
        }
        std::optional<Rtf::Stroke> stroke;
        if (shape.stroke) {
            // Stroke widths below a quarter point are raised to it, so hairlines stay visible.
            stroke = Rtf::Stroke{colourOf(*shape.stroke), std::max(0.25, shape.strokeWidth)};
        }
        std::optional<Rtf::Colour> fill;
        if (shape.fill) {
            fill = colourOf(*shape.fill);
        }
        // A shape with neither stroke nor fill would draw nothing and is left out.
        if (!stroke && !fill) {
            continue;
        }
        std::vector<Rtf::Point> points;
        for (const Layout::Point& point : shape.points) {
            points.push_back({point.x, point.y});
        }
        switch (shape.kind) {
        // A line uses only its first and last point and needs a stroke; a rectangle uses its
        // bounds, not its points; a polyline needs two points.
        case Layout::ShapeKind::Line:
            if (points.size() >= 2 && stroke) {
                out.push_back(Rtf::Line{points.front(), points.back(), *stroke});
            }
            break;
        case Layout::ShapeKind::Rectangle:
            out.push_back(Rtf::Rectangle{boxOf(shape.bounds), stroke, fill});
            break;
        case Layout::ShapeKind::Polyline:
            if (points.size() >= 2) {
                out.push_back(Rtf::Polyline{points, shape.closed, stroke, fill});
            }
            break;
        }
    }
    return out;
}

std::vector<Rtf::Anchored> pictures(const Layout::PageLayout& page) {
    std::vector<Rtf::Anchored> out;
    const double pageArea = page.width * page.height;
    for (const Layout::Image& image : page.images) {
        // Images without data, placement or positive pixel size are skipped.
        if (image.data.empty() || image.placement.empty() || image.pixelWidth <= 0 ||
            image.pixelHeight <= 0) {
            continue;
        }
        const Rtf::PictureFormat format = image.encoding == Layout::ImageEncoding::Jpeg
                                              ? Rtf::PictureFormat::Jpeg
                                              : Rtf::PictureFormat::Png;
        // Covering more than half the page puts the picture behind the text: on a 595 × 842 page
        // (about 501,000 square points) a 500 × 600 image (300,000) qualifies.
        const double area = image.placement.width() * image.placement.height();
        out.push_back(
            Rtf::PositionedPicture{{format, image.data, image.pixelWidth, image.pixelHeight},
                                   boxOf(image.placement),
                                   pageArea > 0 && area > pageArea / 2});
    }
    return out;
}

std::optional<Rtf::Picture> regionPicture(const Layout::PageLayout& page,
                                          const Layout::Rect& region) {
    // Without a renderer or with an empty region there is no picture, and the caller falls back to
    // text.
    if (!page.renderRegion || region.empty()) {
        return std::nullopt;
    }
    std::string png = page.renderRegion(region, kRegionDotsPerInch);
    // Signature, then the IHDR chunk: length, type, width, height.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        png.compare(12, 4, "IHDR") != 0) {
        return std::nullopt;
    }
    const auto width = static_cast<int>(bigEndian32(png, 16));
    const auto height = static_cast<int>(bigEndian32(png, 20));
    // A zero size, or one that turns non-positive as an int, gives no picture.
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return Rtf::Picture{Rtf::PictureFormat::Png, std::move(png), width, height};
}

} // namespace RtfParts
} // namespace Converter
