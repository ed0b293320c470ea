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

// A turned text box for text whose baseline runs up (a quarter turn counter-clockwise) or down
// the page; other angles are set across.
Rtf::TextFlow flowOf(const Layout::TextBlock& block) {
    if (block.direction == Layout::WritingDirection::Vertical) {
        return Rtf::TextFlow::Vertical;
    }
    const double turned = std::fmod(std::fmod(block.rotation, 360.0) + 360.0, 360.0);
    if (std::fabs(turned - 90) < 1) {
        return Rtf::TextFlow::BottomToTop;
    }
    if (std::fabs(turned - 270) < 1) {
        return Rtf::TextFlow::TopToBottom;
    }
    return Rtf::TextFlow::Horizontal;
}

// The box of a text box: its text's box grown on the sides the text can grow to.
Rtf::Box grownBox(const Layout::Rect& rect, Rtf::Alignment alignment, Rtf::TextFlow flow) {
    Rtf::Box box = boxOf(rect);
    if (flow == Rtf::TextFlow::Horizontal) {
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
    // Turned text grows along the page's height; its lines follow each other across it.
    const double longer = box.height * kWidthSlack + 2;
    const double wider = box.width * kHeightSlack;
    box.height += longer;
    box.width += wider;
    if (flow == Rtf::TextFlow::BottomToTop) {
        box.top -= longer; // read upwards from the foot, lines left to right
    } else {
        box.left -= wider; // read downwards, lines right to left
    }
    return box;
}

// One paragraph per line, so that the lines break where the PDF's do, each at its own indent
// and at the distance of the PDF's lines.
std::vector<Rtf::Paragraph> lineParagraphs(const Layout::PageLayout& page,
                                           const Layout::TextBlock& block, Rtf::TextFlow flow) {
    const bool across = flow == Rtf::TextFlow::Horizontal;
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
        const double lineSize = across ? line.box.height() : line.box.width();
        double pitch = lineSize;
        if (i + 1 < lines.size()) {
            const Layout::Rect& next = lines[i + 1]->box;
            pitch =
                across ? next.top - line.box.top : std::fabs(next.centerX() - line.box.centerX());
        }
        paragraph.exactLineSpacing = std::max(pitch, lineSize);
        const double indent = across ? line.box.left - block.box.left
                              : flow == Rtf::TextFlow::BottomToTop
                                  ? block.box.bottom - line.box.bottom
                                  : line.box.top - block.box.top;
        if (paragraph.alignment == Rtf::Alignment::Left && indent > 1) {
            paragraph.leftIndent = indent;
        }
        out.push_back(std::move(paragraph));
    }
    return out;
}

Rtf::TextBox blockBox(const Layout::PageLayout& page, const Layout::TextBlock& block) {
    Rtf::TextBox box;
    box.flow = flowOf(block);
    box.paragraphs = lineParagraphs(page, block, box.flow);
    const Rtf::Alignment alignment =
        box.paragraphs.empty() ? Rtf::Alignment::Left : box.paragraphs.front().alignment;
    box.box = grownBox(block.box, alignment, box.flow);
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
