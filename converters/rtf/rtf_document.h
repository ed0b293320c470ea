#pragma once

#include <unicode/unistr.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A small word-processor document model that RtfWriter turns into RTF. Lengths are in points;
// positions on a page are measured from its top left corner, y growing downwards.
namespace Rtf {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Colour&) const = default;
};

struct Point {
    double x = 0;
    double y = 0;
};

struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Japanese text takes the Mincho or Gothic face, other text the Latin face.
enum class JapaneseFace { Mincho, Gothic };
enum class LatinFace { Century, TimesNewRoman, Arial, CourierNew };

struct CharacterFormat {
    JapaneseFace japaneseFace = JapaneseFace::Mincho;
    LatinFace latinFace = LatinFace::Century;
    double size = 10.5;
    bool bold = false;
    bool italic = false;
    Colour colour;
    bool operator==(const CharacterFormat&) const = default;
};

struct Run {
    icu::UnicodeString text;
    CharacterFormat format;
};

enum class Alignment { Left, Center, Right, Justify };

struct Paragraph {
    std::vector<Run> runs;
    Alignment alignment = Alignment::Left;
    double leftIndent = 0;
    double firstLineIndent = 0;
    double spaceBefore = 0;
    double spaceAfter = 0;
    double exactLineSpacing = 0;    // baseline to baseline; 0: as the font needs
    std::vector<double> tabStops;   // left tab stops, from the left margin
    bool columnBreakBefore = false; // starts the next section column
};

enum class PictureFormat { Png, Jpeg };

// An encoded image with its size in pixels.
struct Picture {
    PictureFormat format = PictureFormat::Png;
    std::string data;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// A picture in the text flow, in a paragraph of its own, shown at width x height points.
struct InlinePicture {
    Picture picture;
    double width = 0;
    double height = 0;
    Alignment alignment = Alignment::Left;
    double leftIndent = 0;
};

// A grid table. Each cell starts at (row, column) and covers rowSpan x columnSpan grid
// positions; grid positions no cell covers stay empty.
struct TableCell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    std::vector<Paragraph> paragraphs;
    std::optional<Colour> fill;
    // Sides ruled when the table is ruled.
    bool ruleLeft = true;
    bool ruleTop = true;
    bool ruleRight = true;
    bool ruleBottom = true;
};

struct Table {
    double left = 0; // indent from the left margin
    std::vector<double> columnWidths;
    std::vector<double> rowHeights; // minimum heights; missing or 0: as the text needs
    std::vector<TableCell> cells;
    bool ruled = true;
    double ruleWidth = 0.5;
    Colour ruleColour;
};

using Block = std::variant<Paragraph, Table, InlinePicture>;

struct Stroke {
    Colour colour;
    double width = 0.75;
};

// Drawing objects anchored to the page at their position, behind the text. Without a stroke
// the outline is not drawn; without a fill the inside is not painted.
struct Line {
    Point from;
    Point to;
    Stroke stroke;
};

struct Rectangle {
    Box box;
    std::optional<Stroke> stroke;
    std::optional<Colour> fill;
};

struct Ellipse {
    Box box;
    std::optional<Stroke> stroke;
    std::optional<Colour> fill;
};

struct Polyline {
    std::vector<Point> points;
    bool closed = false;
    std::optional<Stroke> stroke;
    std::optional<Colour> fill;
};

// How the text of a text box runs: across; set vertically (characters upright, lines right to
// left); or turned a quarter, reading up or down the page.
enum class TextFlow { Horizontal, Vertical, BottomToTop, TopToBottom };

struct TextBox {
    Box box;
    std::vector<Paragraph> paragraphs;
    TextFlow flow = TextFlow::Horizontal;
    std::optional<Stroke> border;
};

struct PositionedPicture {
    Picture picture;
    Box box;
    bool behindText = false; // a page-sized scan under its text layer
};

// Text boxes and pictures stand in front of the text.
using Anchored = std::variant<Line, Rectangle, Ellipse, Polyline, TextBox, PositionedPicture>;

struct Margins {
    double left = 72;
    double right = 72;
    double top = 72;
    double bottom = 72;
};

struct Columns {
    int count = 1;
    double spacing = 18;
    std::vector<double> widths; // one per column for unequal columns; empty: equal widths
};

// One page layout. Wider than high is landscape. A section that continues the page of the one
// before (a band of columns below a heading) sets newPage to false.
struct Section {
    double pageWidth = 595.3; // A4
    double pageHeight = 841.9;
    Margins margins;
    Columns columns;
    bool vertical = false; // body text set vertically
    bool newPage = true;
    std::vector<Block> blocks;
    std::vector<Anchored> anchored; // in drawing order, later ones in front
};

struct Document {
    std::vector<Section> sections;
};

} // namespace Rtf
