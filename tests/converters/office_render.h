#pragma once

#include "temp_dir.h"

#include <algorithm>
#include <string>
#include <vector>

// Reads RTF back the way a user's office program does: LibreOffice Writer converts it to PDF
// (headless, with a profile of its own inside the test's folder), poppler's tools read the PDF.
namespace OfficeRender {

struct PageSize {
    double width = 0;
    double height = 0;
};

// A word of the rendered PDF with its box in points from the page's top left corner.
struct PlacedWord {
    int page = 0;
    std::string text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// Whether two words stand on one line: their boxes share most of the smaller one's height.
// Japanese and Latin words of one line have different boxes (each font's ascent and descent),
// so their tops may differ by a few points whichever fonts the renderer falls back to.
inline bool onOneLine(const PlacedWord& a, const PlacedWord& b) {
    const double overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return overlap > 0.5 * std::min(a.bottom - a.top, b.bottom - b.top);
}

// Writes rtf as <name>.rtf into dir and has LibreOffice Writer convert it to another format
// ("fodt": its flat XML document); returns the converted file's bytes.
std::string convertRtf(const TestFixtures::TempDir& dir, const std::string& name,
                       const std::string& rtf, const std::string& format);

class RenderedDocument {
public:
    // Writes rtf as <name>.rtf into dir and converts it; throws std::runtime_error on failure.
    RenderedDocument(const TestFixtures::TempDir& dir, const std::string& name,
                     const std::string& rtf);

    const std::string& pdfPath() const { return m_pdf; }
    std::vector<PageSize> pageSizes() const;                  // pdfinfo
    std::string text(bool layout = true) const;               // pdftotext [-layout], UTF-8
    std::vector<std::string> lines(bool layout = true) const; // text() without empty lines
    std::vector<PlacedWord> words() const;                    // pdftotext -bbox
    int imageCount() const;                                   // pdfimages -list
    // The colour at (x, y) points on a page rendered at 72 dots per inch: 0xRRGGBB.
    unsigned pixel(int page, double x, double y) const;

private:
    std::string run(const std::vector<std::string>& argv) const; // standard output of a tool

    const TestFixtures::TempDir& m_dir;
    std::string m_pdf;
};

} // namespace OfficeRender
