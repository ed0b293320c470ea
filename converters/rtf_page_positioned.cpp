#include "rtf_page_builder.h"

#include "rtf_page_parts.h"

#include <algorithm>
#include <cmath>

namespace Converter {
namespace {

using namespace RtfParts;

// Room added to a text box so that a substituted font a little wider or taller than the PDF's
// does not wrap or cut its lines.
constexpr double kWidthSlack = 0.15;
constexpr double kHeightSlack = 0.2;
constexpr double kCellInset = 1.5; // text inside a cell without a known place

bool isQuarterTurn(double degrees) {
    const double turned = std::fmod(std::fabs(degrees), 180.0);
    return std::fabs(turned - 90) < 1;
}

// The box of a text box: its text's box widened on the side the text can grow to.
Rtf::Box grownBox(const Layout::Rect& rect, Rtf::Alignment alignment, bool vertical) {
    Rtf::Box box = boxOf(rect);
    if (vertical) {
        const double extra = box.height * kWidthSlack + 2;
        box.height += extra;
        const double wider = box.width * kHeightSlack;
        box.left -= wider;
        box.width += wider;
        return box;
    }
    const double extra = box.width * kWidthSlack + 2;
    if (alignment == Rtf::Alignment::Right) {
        box.left -= extra;
    } else if (alignment == Rtf::Alignment::Center) {
        box.left -= extra / 2;
    }
    box.width += extra;
    box.height += box.height * kHeightSlack;
    return box;
}

// One paragraph per line, so that the lines break where the PDF's do, each at its own indent
// and at the distance of the PDF's lines.
std::vector<Rtf::Paragraph> lineParagraphs(const Layout::PageLayout& page,
                                           const Layout::TextBlock& block, bool vertical) {
    std::vector<const Layout::TextLine*> lines;
    std::vector<Rtf::Alignment> alignments;
    for (const Layout::Paragraph& paragraph : block.paragraphs) {
        for (const Layout::TextLine& line : paragraph.lines) {
            lines.push_back(&line);
            alignments.push_back(alignmentOf(paragraph.alignment));
        }
    }
    std::vector<Rtf::Paragraph> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Layout::TextLine& line = *lines[i];
        Rtf::Paragraph paragraph;
        paragraph.runs = runsOf(page, {line});
        paragraph.alignment =
            alignments[i] == Rtf::Alignment::Justify ? Rtf::Alignment::Left : alignments[i];
        const double lineSize = vertical ? line.box.width() : line.box.height();
        double pitch = lineSize;
        if (i + 1 < lines.size()) {
            const Layout::Rect& next = lines[i + 1]->box;
            pitch = vertical ? line.box.right - next.right : next.top - line.box.top;
        }
        paragraph.exactLineSpacing = std::max(pitch, lineSize);
        const double indent =
            vertical ? line.box.top - block.box.top : line.box.left - block.box.left;
        if (paragraph.alignment == Rtf::Alignment::Left && indent > 1) {
            paragraph.leftIndent = indent;
        }
        out.push_back(std::move(paragraph));
    }
    return out;
}

Rtf::TextBox blockBox(const Layout::PageLayout& page, const Layout::TextBlock& block) {
    Rtf::TextBox box;
    box.vertical = block.direction == Layout::WritingDirection::Vertical;
    box.paragraphs = lineParagraphs(page, block, box.vertical);
    const Rtf::Alignment alignment =
        box.paragraphs.empty() ? Rtf::Alignment::Left : box.paragraphs.front().alignment;
    if (block.rotation != 0 && isQuarterTurn(block.rotation)) {
        // Turned a quarter: the unturned box has the shown box's sides swapped, same centre.
        const Layout::Rect& shown = block.box;
        Layout::Rect unturned{
            shown.centerX() - shown.height() / 2, shown.centerY() - shown.width() / 2,
            shown.centerX() + shown.height() / 2, shown.centerY() + shown.width() / 2};
        box.box = grownBox(unturned, alignment, false);
        box.rotation = -block.rotation;
    } else {
        box.box = grownBox(block.box, alignment, box.vertical);
    }
    return box;
}

void addPositionedTable(const Layout::PageLayout& page, const Layout::Table& table,
                        std::vector<Rtf::Anchored>& shapes, std::vector<Rtf::Anchored>& texts) {
    for (const Layout::TableCell& cell : table.cells) {
        const Layout::Rect& r = cell.box;
        if (cell.fill) {
            shapes.push_back(Rtf::Rectangle{boxOf(r), std::nullopt, colourOf(*cell.fill)});
        }
        const Layout::CellBorders& borders = cell.borders;
        const Rtf::Stroke stroke{colourOf(borders.color), std::max(0.25, borders.width)};
        const auto rule = [&](bool drawn, Rtf::Point from, Rtf::Point to) {
            if (drawn) {
                shapes.push_back(Rtf::Line{from, to, stroke});
            }
        };
        rule(borders.top, {r.left, r.top}, {r.right, r.top});
        rule(borders.left, {r.left, r.top}, {r.left, r.bottom});
        rule(borders.bottom, {r.left, r.bottom}, {r.right, r.bottom});
        rule(borders.right, {r.right, r.top}, {r.right, r.bottom});
        if (cell.paragraphs.empty()) {
            continue;
        }
        // The text where the PDF shows it, with room up to the cell's right and bottom sides.
        Layout::Rect text = cell.paragraphs.front().box;
        for (const Layout::Paragraph& paragraph : cell.paragraphs) {
            text.left = std::min(text.left, paragraph.box.left);
            text.top = std::min(text.top, paragraph.box.top);
            text.right = std::max(text.right, paragraph.box.right);
            text.bottom = std::max(text.bottom, paragraph.box.bottom);
        }
        if (text.empty()) {
            text = {r.left + kCellInset, r.top + kCellInset, r.right - kCellInset,
                    r.bottom - kCellInset};
        }
        Rtf::TextBox box;
        box.box = {text.left, text.top,
                   std::max(text.width() * (1 + kWidthSlack) + 2, r.right - text.left),
                   std::max(text.height() * (1 + kHeightSlack), r.bottom - text.top)};
        for (const Layout::Paragraph& paragraph : cell.paragraphs) {
            Rtf::Paragraph line = flowingParagraph(page, paragraph);
            line.spaceBefore = 0;
            line.firstLineIndent = 0;
            box.paragraphs.push_back(std::move(line));
        }
        texts.push_back(std::move(box));
    }
}

} // namespace

// Layout priority: a page of the PDF's size without margins, its text blocks in text boxes at
// their place, tables and line art as drawing objects, images as pictures. The refinements of
// the standard conversion (columns, tables, line art) do not apply.
std::vector<Rtf::Section> buildPositionedPage(const Layout::PageLayout& page) {
    Rtf::Section section;
    if (page.width > 0 && page.height > 0) {
        section.pageWidth = page.width;
        section.pageHeight = page.height;
    }
    section.margins = {0, 0, 0, 0};

    std::vector<Rtf::Anchored> shapes = pictures(page);
    const std::vector<Rtf::Anchored> art = lineArt(page);
    shapes.insert(shapes.end(), art.begin(), art.end());
    std::vector<Rtf::Anchored> texts;
    for (const Layout::Table& table : page.tables) {
        addPositionedTable(page, table, shapes, texts);
    }
    for (const Layout::TextBlock& block : page.blocks) {
        Rtf::TextBox box = blockBox(page, block);
        if (!box.paragraphs.empty()) {
            texts.push_back(std::move(box));
        }
    }
    section.anchored = std::move(shapes);
    section.anchored.insert(section.anchored.end(), std::make_move_iterator(texts.begin()),
                            std::make_move_iterator(texts.end()));
    return {std::move(section)};
}

} // namespace Converter
