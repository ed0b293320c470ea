/*
 * Turns the document model into RTF text. serialize passes each section through one Serializer,
 * then puts header() in front and trailer() behind. The sections are written first because runs,
 * cell fills and rule colours add entries to m_colours through colourIndex. header() writes the
 * colour table from that list and takes the default page from the first section's setup, so it is
 * complete only after every section has gone through section(). Tables and drawing objects are
 * written by Serializer methods defined elsewhere in this directory.
 */
#include "rtf_serializer.h"

#include "rtf_fonts.h"

#include <algorithm>
#include <cmath>

namespace Rtf {
namespace {

std::string number(long value) {
    return std::to_string(value);
}

// Left, and any value the switch does not name, falls through to \ql.
std::string alignmentKeyword(Alignment alignment) {
    switch (alignment) {
    case Alignment::Center:
        return "\\qc";
    case Alignment::Right:
        return "\\qr";
    case Alignment::Justify:
        return "\\qj";
    case Alignment::Left:
        break;
    }
    return "\\ql";
}

// The page size keywords of the document (\paperw) and of a section (\pgwsxn) differ; the
// margin keywords only in their suffix.
std::string pageSetup(double width, double height, const Margins& margins, bool section) {
    // Example: a section with a 595.3 by 841.9 point page starts \pgwsxn11906\pghsxn16838 and is
    // followed by \marglsxn and the other margins; at document level the same page gives
    // \paperw11906\paperh16838\margl.
    const std::string s = section ? "sxn" : "";
    std::string out = (section ? "\\pgwsxn" : "\\paperw") + number(twips(width)) +
                      (section ? "\\pghsxn" : "\\paperh") + number(twips(height)) + "\\margl" + s +
                      number(twips(margins.left)) + "\\margr" + s + number(twips(margins.right)) +
                      "\\margt" + s + number(twips(margins.top)) + "\\margb" + s +
                      number(twips(margins.bottom));
    return out;
}

std::string columnsSetup(const Columns& columns) {
    // A count of 0, 1 or less is written as a single column.
    if (columns.count <= 1) {
        return "\\cols1";
    }
    std::string out = "\\cols" + number(columns.count) + "\\colsx" + number(twips(columns.spacing));
    // Per-column widths are written only when widths holds exactly count entries; otherwise only
    // the count and the spacing are written.
    if (columns.widths.size() == static_cast<std::size_t>(columns.count)) {
        for (int index = 0; index < columns.count; ++index) {
            out += "\\colno" + number(index + 1) + "\\colw" +
                   number(twips(columns.widths[static_cast<std::size_t>(index)]));
            // \colsr is the gap to the right of a column, so the last column gets none.
            if (index + 1 < columns.count) {
                out += "\\colsr" + number(twips(columns.spacing));
            }
        }
    }
    return out;
}

// Lines in a table cell are set at a fixed pitch from their largest size: a cell of Japanese
// text, whose fonts ask for taller lines, then keeps its baseline level with the cells of Latin
// text and figures beside it.
double cellLinePitch(const Paragraph& paragraph) {
    // Example: runs of 10.5 and 9 points give 13.65 points, which paragraphProperties writes as
    // \sl-273. A paragraph with no runs gives 0, and then no line spacing is written.
    double size = 0;
    for (const Run& run : paragraph.runs) {
        size = std::max(size, run.format.size);
    }
    return 1.3 * size;
}

} // namespace

// The written \colortbl starts with an empty automatic entry, so the colour at vector position 0
// has table index 1. A repeated colour reuses its index; a new colour is appended and gets index
// size().
int Serializer::colourIndex(const Colour& colour) {
    const auto found = std::find(m_colours.begin(), m_colours.end(), colour);
    if (found != m_colours.end()) {
        return static_cast<int>(found - m_colours.begin()) + 1;
    }
    m_colours.push_back(colour);
    return static_cast<int>(m_colours.size());
}

std::string Serializer::header() const {
    // \ansicpg932 names the same code page that TextEscaper encodes to, so the \'hh bytes written
    // by escape and codePageBytes are read in that code page.
    std::string out = "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041\n";
    out += fontTable(m_escaper);
    out += "{\\colortbl;";
    for (const Colour& colour : m_colours) {
        out += "\\red" + number(colour.red) + "\\green" + number(colour.green) + "\\blue" +
               number(colour.blue) + ";";
    }
    out += "}\n";
    out += pageSetup(m_firstPageWidth, m_firstPageHeight, m_firstMargins, false);
    // A page wider than it is tall is marked as landscape.
    if (m_firstPageWidth > m_firstPageHeight) {
        out += "\\landscape";
    }
    out += "\n\\viewkind1\\uc1\n";
    return out;
}

std::string Serializer::section(const Section& section) {
    std::string out;
    // m_sections counts the sections written. The first section has no \sect in front of it, and
    // its page becomes the document default that header() writes.
    if (m_sections++ == 0) {
        m_firstPageWidth = section.pageWidth;
        m_firstPageHeight = section.pageHeight;
        m_firstMargins = section.margins;
    } else {
        out += "\\sect";
    }
    // \sectd resets the section properties to their defaults before this section states its own,
    // so settings from the previous section such as columns or vertical text do not carry over.
    out += std::string("\\sectd") + (section.newPage ? "\\sbkpage" : "\\sbknone") +
           pageSetup(section.pageWidth, section.pageHeight, section.margins, true);
    if (section.pageWidth > section.pageHeight) {
        out += "\\lndscpsxn";
    }
    out += columnsSetup(section.columns);
    if (section.vertical) {
        out += "\\stextflow1";
    }
    out += "\n";

    // The anchored objects are collected into a single string so they can be placed inside the
    // first paragraph rather than between blocks.
    std::string anchors;
    for (const Anchored& object : section.anchored) {
        anchors += anchored(object);
    }
    // The drawing objects are anchored in the section's first paragraph; a section that starts
    // otherwise, or has no paragraph at all, gets a tiny paragraph of its own for them.
    const bool firstIsParagraph =
        !section.blocks.empty() && std::holds_alternative<Paragraph>(section.blocks.front());
    // Example: a section that starts with a table and has a rectangle gets a 1-point (\fs2)
    // paragraph that holds the rectangle. A section with no blocks gets an empty filler paragraph
    // even when it has no anchors.
    if (!firstIsParagraph && (!anchors.empty() || section.blocks.empty())) {
        out += "\\pard\\plain\\fs2 " + anchors + "\\par\n";
        anchors.clear();
    }
    for (const Block& block : section.blocks) {
        if (const auto* text = std::get_if<Paragraph>(&block)) {
            // Clearing anchors after the first paragraph makes only that paragraph carry them;
            // every later paragraph receives an empty string.
            out += paragraph(*text, false, anchors) + "\\par\n";
            anchors.clear();
        } else if (const auto* grid = std::get_if<Table>(&block)) {
            out += table(*grid);
        } else {
            // Any block that is neither a Paragraph nor a Table must be an InlinePicture, or
            // std::get throws.
            out += inlinePicture(std::get<InlinePicture>(block));
        }
    }
    // A table must not be the last thing before a section break or the end of the file.
    if (!section.blocks.empty() && std::holds_alternative<Table>(section.blocks.back())) {
        // \fs2 keeps this filler paragraph at 1 point so it takes almost no height.
        out += "\\pard\\plain\\fs2\\par\n";
    }
    return out;
}

std::string Serializer::paragraphProperties(const Paragraph& paragraph, bool inTable) const {
    // \pard\plain resets paragraph and character formatting, so nothing from the previous
    // paragraph leaks into this one; zero indents and spacings are simply left out.
    std::string out = "\\pard\\plain";
    if (inTable) {
        out += "\\intbl";
    }
    out += alignmentKeyword(paragraph.alignment);
    if (paragraph.leftIndent != 0) {
        out += "\\li" + number(twips(paragraph.leftIndent));
    }
    if (paragraph.firstLineIndent != 0) {
        out += "\\fi" + number(twips(paragraph.firstLineIndent));
    }
    if (paragraph.spaceBefore != 0) {
        out += "\\sb" + number(twips(paragraph.spaceBefore));
    }
    if (paragraph.spaceAfter != 0) {
        out += "\\sa" + number(twips(paragraph.spaceAfter));
    }
    // An exact spacing given by the paragraph wins. Inside a table cell without one, the cell
    // pitch is used; outside tables a value of 0 writes no \sl. The negative \sl value makes the
    // spacing exact rather than a minimum, and \slmult0 keeps it in twips.
    const double lineSpacing = paragraph.exactLineSpacing > 0
                                   ? paragraph.exactLineSpacing
                                   : (inTable ? cellLinePitch(paragraph) : 0.0);
    if (lineSpacing > 0) {
        out += "\\sl-" + number(twips(lineSpacing)) + "\\slmult0";
    }
    for (const double stop : paragraph.tabStops) {
        out += "\\tx" + number(twips(stop));
    }
    return out;
}

// A paragraph without its closing \par or \cell, so that tables and text boxes end it.
std::string Serializer::paragraph(const Paragraph& paragraph, bool inTable,
                                  const std::string& anchors) {
    // The paragraph-level \fs takes the size of the first run, so the paragraph mark matches it.
    // The size is in half-points and at least 1; for example, 10.5 points gives \fs21.
    std::string out = paragraphProperties(paragraph, inTable);
    if (!paragraph.runs.empty()) {
        out += "\\fs" + number(std::max(1L, std::lround(paragraph.runs.front().format.size * 2)));
    }
    // The space ends the preceding control word, so it cannot merge with the text or keywords that
    // follow.
    out += " ";
    if (paragraph.columnBreakBefore) {
        out += "\\column ";
    }
    // The anchored shapes are placed before the runs, so they attach at the start of the
    // paragraph.
    out += anchors;
    for (const Run& piece : paragraph.runs) {
        out += run(piece);
    }
    return out;
}

std::string Serializer::run(const Run& run) {
    const CharacterFormat& format = run.format;
    const std::string latin = number(fontNumber(format.latinFace));
    std::string out = "{\\loch\\f" + latin + "\\hich\\f" + latin + "\\dbch\\f" +
                      number(fontNumber(format.japaneseFace)) + "\\fs" +
                      number(std::max(1L, std::lround(format.size * 2)));
    if (format.bold) {
        out += "\\b";
    }
    if (format.italic) {
        out += "\\i";
    }
    // A colour equal to the default-constructed Colour writes no \cf and adds nothing to the
    // colour table.
    if (format.colour != Colour{}) {
        out += "\\cf" + number(colourIndex(format.colour));
    }
    return out + " " + m_escaper.escape(run.text) + "}";
}

std::string Serializer::inlinePicture(const InlinePicture& picture) {
    // The holder paragraph carries only the alignment and the left indent and has no runs, so no
    // \fs or line spacing is written for the picture.
    Paragraph holder;
    holder.alignment = picture.alignment;
    holder.leftIndent = picture.leftIndent;
    return paragraphProperties(holder, false) + " " +
           pictureGroup(picture.picture, picture.width, picture.height) + "\\par\n";
}

// \picw and \pich give the size in pixels, and \picwgoal and \pichgoal give the displayed size in
// twips. The data follows as two lowercase hex digits per byte, with a newline before every 64
// bytes; for example, byte 0xA7 is written as a7.
std::string pictureGroup(const Picture& picture, double width, double height) {
    static const char kHex[] = "0123456789abcdef";
    std::string out =
        picture.format == PictureFormat::Png ? "{\\pict\\pngblip" : "{\\pict\\jpegblip";
    out += "\\picw" + number(picture.pixelWidth) + "\\pich" + number(picture.pixelHeight) +
           "\\picwgoal" + number(twips(width)) + "\\pichgoal" + number(twips(height));
    // The reserve covers two digits per byte plus the newlines and the closing brace, so the loop
    // does not reallocate.
    out.reserve(out.size() + picture.data.size() * 2 + picture.data.size() / 64 + 4);
    for (std::size_t index = 0; index < picture.data.size(); ++index) {
        if (index % 64 == 0) {
            out += '\n';
        }
        const auto byte = static_cast<unsigned char>(picture.data[index]);
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
    return out + "}";
}

std::string serialize(const Document& document) {
    Serializer serializer;
    std::string body;
    for (const Section& section : document.sections) {
        body += serializer.section(section);
    }
    // A document with no sections still gets one default section, so the file has a page setup and
    // at least the filler paragraph.
    if (document.sections.empty()) {
        body += serializer.section(Section{});
    }
    return serializer.header() + body + Serializer::trailer();
}

} // namespace Rtf
