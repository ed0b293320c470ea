#pragma once

#include "rtf_document.h"
#include "rtf_text.h"

#include <string>
#include <vector>

namespace Rtf {

// Writes the model as RTF that Word, Ichitaro and LibreOffice Writer read. Sections can be
// written one at a time (a converter writes each page as it is analysed); the header, which
// holds the colour table of everything written, comes last and goes first in the file:
//     file = header() + body of every section + trailer()
class Serializer {
public:
    // The RTF of one section: its page setup, its blocks and its anchored drawing objects.
    std::string section(const Section& section);
    // The file's opening: font and colour tables, the first section's page as the default.
    std::string header() const;
    static std::string trailer() { return "}\n"; }

private:
    std::string paragraph(const Paragraph& paragraph, bool inTable, const std::string& anchors);
    std::string paragraphProperties(const Paragraph& paragraph, bool inTable) const;
    std::string run(const Run& run);
    std::string table(const Table& table);
    std::string tableRow(const Table& table, const std::vector<std::vector<int>>& owners, int row);
    std::string cellBorders(const Table& table, const TableCell* cell);
    std::string inlinePicture(const InlinePicture& picture);
    std::string anchored(const Anchored& object);
    std::string shape(const Box& box, bool behindText, const std::string& properties,
                      const std::string& inner);
    std::string strokeProperties(const std::optional<Stroke>& stroke) const;
    std::string fillProperties(const std::optional<Colour>& fill) const;
    std::string line(const Line& line);
    std::string polyline(const Polyline& polyline);
    std::string textBox(const TextBox& box);
    int colourIndex(const Colour& colour);

    mutable TextEscaper m_escaper; // keeps only a converter's scratch state
    std::vector<Colour> m_colours; // the colour table after its automatic entry 0
    int m_sections = 0;
    int m_shapes = 0;
    double m_firstPageWidth = 595.3;
    double m_firstPageHeight = 841.9;
    Margins m_firstMargins;
};

// The whole file for a document.
std::string serialize(const Document& document);

// \pict group of a picture shown at width x height points.
std::string pictureGroup(const Picture& picture, double width, double height);

} // namespace Rtf
