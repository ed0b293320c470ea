#pragma once

// The analysed page: what the page analysis finds on one PDF page and what every writer walks.
//
// Coordinates: points (1/72 inch), origin at the top-left corner of the page as it is shown
// (after the page's /Rotate is applied), x to the right, y downwards. Every rectangle and point
// below uses this system. Text is UTF-16 (std::u16string) so writers can hand it to ICU, RTF
// \uN escapes and BIFF8 strings unchanged.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Layout {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    double centerX() const { return (left + right) / 2; }
    double centerY() const { return (top + bottom) / 2; }
    bool empty() const { return right <= left || bottom <= top; }
};

// An sRGB colour, 0..255 per channel (DeviceGray and DeviceCMYK are converted).
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Color&, const Color&) = default;
};

enum class WritingDirection {
    Horizontal, // lines left to right, stacked top to bottom
    Vertical,   // tategaki: characters top to bottom, lines stacked right to left
};

// The kind of typeface, so a writer can name a font the reader has (Mincho/Gothic families for
// Japanese text, Times/Arial/Courier-like families for Latin text).
enum class FontKind { Serif, SansSerif, Monospace };

struct TextStyle {
    std::string fontName; // the PDF font's base name without a subset prefix ("ABCDEF+")
    FontKind kind = FontKind::Serif;
    bool japaneseFont = false; // the font is a CJK font (composite with a Japan1 or CJK name)
    double size = 0;           // the size as drawn on the page, in points
    bool bold = false;         // from the font name/flags, or faux bold (fill and stroke, or
                               // the same glyphs drawn twice slightly offset)
    bool italic = false;
    Color color;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// One character as drawn, after duplicates drawn for a faux-bold effect are removed.
struct TextChar {
    char32_t code = 0;
    Rect box;           // bounding box on the page
    int styleIndex = 0; // into PageLayout::styles
    WritingDirection direction = WritingDirection::Horizontal;
    double rotation = 0; // baseline angle in degrees, counter-clockwise as shown (0 = upright)
};

// Consecutive text of one line in one style. The texts of a line's runs put together are the
// line's text, including the blanks the analysis inserted between words (inserted blanks belong
// to the run before them). No blank is ever inserted between two Japanese characters.
struct TextRun {
    std::u16string text;
    Rect box;
    int styleIndex = 0; // into PageLayout::styles
};

struct TextLine {
    std::vector<TextRun> runs;
    Rect box;
    WritingDirection direction = WritingDirection::Horizontal;
    // Baseline angle in degrees, counter-clockwise as shown; a rotated line is still one line
    // with its runs in reading order (box is then the bounding box of the turned line).
    double rotation = 0;
    double baseline = 0; // y of the baseline for horizontal, unrotated lines

    std::u16string text() const {
        std::u16string all;
        for (const TextRun& run : runs) {
            all += run.text;
        }
        return all;
    }
};

enum class Alignment { Left, Center, Right, Justified };

struct Paragraph {
    std::vector<TextLine> lines; // in reading order
    Rect box;
    Alignment alignment = Alignment::Left;
    double firstLineIndent = 0; // first line start minus the other lines' start, in points
    double spaceBefore = 0;     // gap to the previous paragraph of the block, in points
};

// A text block: paragraphs that belong together in one place of the page (a column of an
// article, a caption, a heading, a text column of vertical writing).
struct TextBlock {
    std::vector<Paragraph> paragraphs;
    Rect box;
    WritingDirection direction = WritingDirection::Horizontal;
    double rotation = 0; // of its lines, when they all share one
    int band = 0;        // into PageLayout::bands
    int column = 0;      // into PageLayout::bands[band].columns
};

// A horizontal band of the page laid out in columns (a heading across the page is a band of one
// column, a two-column article below it a band of two). Bands are listed top to bottom and
// together cover every block and table.
struct ColumnSpan {
    double left = 0;
    double right = 0;
};
struct Band {
    double top = 0;
    double bottom = 0;
    std::vector<ColumnSpan> columns; // at least one, left to right
    double gap() const { return columns.size() < 2 ? 0 : columns[1].left - columns[0].right; }
};

struct CellBorders {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.5; // points
    Color color;
};

// A cell covers rows [row, row + rowSpan) and columns [column, column + columnSpan). Every grid
// position of a table is covered by exactly one cell; empty cells are listed too.
struct TableCell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    Rect box;
    std::vector<Paragraph> paragraphs; // empty for an empty cell
    std::optional<Color> fill;         // background, when a filled rectangle lies under it
    CellBorders borders;               // the rules drawn on its sides

    std::u16string text() const; // lines joined by '\n', paragraphs by '\n'
};

struct Table {
    std::vector<double> columnEdges; // x positions, left to right: columns + 1 entries
    std::vector<double> rowEdges;    // y positions, top to bottom: rows + 1 entries
    std::vector<TableCell> cells;    // row by row, each row left to right (by top-left corner)
    Rect box;
    bool ruled = false; // found from rules and filled rectangles; false: from aligned text
    // Rules or shapes that are not cell borders lie inside the table's box (diagonals, marks,
    // arrows): a writer that does not place tables as cells renders such a region as a picture.
    bool mixedWithLineArt = false;
    int band = 0;
    int column = 0;

    int rowCount() const { return rowEdges.empty() ? 0 : static_cast<int>(rowEdges.size()) - 1; }
    int columnCount() const {
        return columnEdges.empty() ? 0 : static_cast<int>(columnEdges.size()) - 1;
    }
};

enum class ShapeKind {
    Line,      // points holds the two ends
    Rectangle, // axis-parallel; points holds the four corners clockwise from top-left
    Polyline,  // straight segments through points (curves are flattened); closed joins the ends
};

// Line art: rules, rectangles and paths that are neither table borders nor cell fills.
struct Shape {
    ShapeKind kind = ShapeKind::Line;
    std::vector<Point> points;
    bool closed = false;
    std::optional<Color> stroke; // none: not stroked
    std::optional<Color> fill;   // none: not filled
    double strokeWidth = 0;      // points, as drawn on the page
    Rect bounds;
};

enum class ImageEncoding { Jpeg, Png };

struct Image {
    Rect placement; // where the image is drawn on the page (bounding box if turned)
    ImageEncoding encoding = ImageEncoding::Png;
    std::string data; // complete encoded file bytes (JPEG as stored in the PDF, else PNG)
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// One entry of the flowing reading order: a block or a table.
struct FlowItem {
    enum class Kind { Block, Table };
    Kind kind = Kind::Block;
    int index = 0; // into PageLayout::blocks or PageLayout::tables
};

// Renders a region of the page to PNG bytes at the given resolution (empty on failure).
using RegionRenderer = std::function<std::string(const Rect& region, double dotsPerInch)>;

struct PageLayout {
    int index = 0;    // zero-based page number
    double width = 0; // page size as shown, in points (landscape when width > height)
    double height = 0;
    int rotation = 0;          // the page's /Rotate, normalised to 0, 90, 180 or 270
    Rect mediaBox;             // the shown crop box in PDF user space, for reference
    bool hasTextLayer = false; // any text drawn on the page (a scan has none)
    // The union of everything kept (text, tables, line art, images): the page's margins lie
    // outside it. All zero on an empty page.
    Rect content;
    // Most of the text is set vertically: a writer may turn the page's body vertical.
    bool vertical = false;

    std::vector<TextStyle> styles;
    std::vector<TextChar> chars; // every character kept, in drawing order
    std::vector<TextBlock> blocks;
    std::vector<Table> tables;
    std::vector<Band> bands;            // top to bottom
    std::vector<FlowItem> readingOrder; // every block and every table exactly once
    std::vector<Shape> lineArt;         // in drawing order
    std::vector<Image> images;          // in drawing order

    RegionRenderer renderRegion; // may be empty (pages built by hand in tests)

    const TextStyle& style(int styleIndex) const {
        return styles.at(static_cast<std::size_t>(styleIndex));
    }
};

inline std::u16string TableCell::text() const {
    std::u16string all;
    for (const Paragraph& paragraph : paragraphs) {
        for (const TextLine& line : paragraph.lines) {
            if (!all.empty()) {
                all += u'\n';
            }
            all += line.text();
        }
    }
    return all;
}

} // namespace Layout
