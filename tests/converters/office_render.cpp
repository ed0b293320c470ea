/*
 * Drives LibreOffice and poppler's command-line tools for the tests, and throws std::runtime_error
 * whenever a step fails. convertRtf writes RTF into the test's folder and has soffice convert it
 * there, using a profile kept in that folder. RenderedDocument converts to PDF once, when it is
 * constructed. Each later query calls a poppler tool through run, which quotes every argument for
 * sh and sends standard output to tool-output.txt in the folder. Because that file is shared, the
 * text each query returns is read straight back before any other query runs.
 */
#include "office_render.h"

#include "Pnm.h"
#include "child_process.h"

#include <cstdlib>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace OfficeRender {
namespace {

// Single-quotes text for sh; each embedded quote closes the quoting, adds an escaped quote and
// reopens it, so it's becomes 'it'\''s'.
std::string quote(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// &amp; is replaced last so that "&amp;lt;" ends as "&lt;" and is not decoded twice to "<". Each
// search resumes one past the last replacement.
std::string unescapeXml(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities) {
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1)) {
            text.replace(at, std::string(entity).size(), plain);
        }
    }
    return text;
}

} // namespace

std::string convertRtf(const TestSupport::TempDir& dir, const std::string& name,
                       const std::string& rtf, const std::string& format) {
    const std::string source = dir.file(name + ".rtf");
    TestSupport::writeFile(source, rtf);
    // A profile inside the test's folder keeps the conversion apart from any LibreOffice settings
    // elsewhere.
    const std::string profile = "-env:UserInstallation=file://" + dir.file("office-profile");
    const TestFixtures::ExitStatus status =
        TestFixtures::runProgram({"soffice", profile, "--headless", "--norestore", "--convert-to",
                                  format, "--outdir", dir.path(), source});
    const std::string converted = dir.file(name + "." + format);
    // A zero exit status alone is not trusted; the converted file must also exist.
    if (!status.exited || status.code != 0 || !TestSupport::fileExists(converted)) {
        throw std::runtime_error("LibreOffice did not convert " + source + " to " + format);
    }
    return TestSupport::readFile(converted);
}

RenderedDocument::RenderedDocument(const TestSupport::TempDir& dir, const std::string& name,
                                   const std::string& rtf)
    : m_dir(dir), m_pdf(dir.file(name + ".pdf")) {
    // Only the side effect is needed: the PDF lands at <name>.pdf, the path held in m_pdf.
    convertRtf(dir, name, rtf, "pdf");
}

// Each argument is quoted and joined with a space, and standard output goes to the shared file. A
// failure reports the whole command line.
std::string RenderedDocument::run(const std::vector<std::string>& argv) const {
    std::string command;
    for (const std::string& arg : argv) {
        command += quote(arg) + " ";
    }
    const std::string output = m_dir.file("tool-output.txt");
    const TestFixtures::ExitStatus status =
        TestFixtures::runProgram({"sh", "-c", command + "> " + quote(output)});
    if (!status.exited || status.code != 0) {
        throw std::runtime_error("failed: " + command);
    }
    return TestSupport::readFile(output);
}

std::vector<PageSize> RenderedDocument::pageSizes() const {
    // -l 999 makes pdfinfo print one size line per page, for documents of up to 999 pages.
    const std::string info = run({"pdfinfo", "-f", "1", "-l", "999", m_pdf});
    std::vector<PageSize> sizes;
    const std::regex pattern(R"(Page +\d+ size: +([0-9.]+) x ([0-9.]+))");
    for (std::sregex_iterator it(info.begin(), info.end(), pattern), end; it != end; ++it) {
        sizes.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    }
    return sizes;
}

std::string RenderedDocument::text(bool layout) const {
    if (layout) {
        return run({"pdftotext", "-layout", "-enc", "UTF-8", m_pdf, "-"});
    }
    return run({"pdftotext", "-enc", "UTF-8", m_pdf, "-"});
}

std::vector<std::string> RenderedDocument::lines(bool layout) const {
    std::vector<std::string> out;
    std::istringstream stream(text(layout));
    for (std::string line; std::getline(stream, line);) {
        // Form feeds mark page breaks in pdftotext output, so a line of only spaces or form feeds
        // is skipped. Leading ones are stripped, and so are trailing spaces.
        const auto first = line.find_first_not_of(" \f");
        if (first == std::string::npos) {
            continue;
        }
        const auto last = line.find_last_not_of(' ');
        out.push_back(line.substr(first, last - first + 1));
    }
    return out;
}

std::vector<PlacedWord> RenderedDocument::words() const {
    const std::string html = run({"pdftotext", "-bbox", "-enc", "UTF-8", m_pdf, "-"});
    std::vector<PlacedWord> out;
    int page = 0;
    // The first alternative matches each page element with every group empty, which is how page
    // breaks are counted. Words after the first page element get index page - 1, a zero-based page
    // number.
    const std::regex pattern(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" )re"
                             R"re(xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator it(html.begin(), html.end(), pattern), end; it != end; ++it) {
        if ((*it)[1].length() == 0) {
            ++page;
            continue;
        }
        out.push_back({page - 1, unescapeXml((*it)[5]), std::stod((*it)[1]), std::stod((*it)[2]),
                       std::stod((*it)[3]), std::stod((*it)[4])});
    }
    return out;
}

int RenderedDocument::imageCount() const {
    const std::string list = run({"pdfimages", "-list", m_pdf});
    int lines = 0;
    for (const char c : list) {
        lines += c == '\n';
    }
    // Every line after the two heading lines of pdfimages -list describes one image.
    return lines - 2; // two heading lines
}

unsigned RenderedDocument::pixel(int page, double x, double y) const {
    // page is zero-based here but one-based for pdftoppm. At 72 dpi a point maps to a pixel, and x
    // and y are truncated to the pixel that holds them.
    const std::string number = std::to_string(page + 1);
    const std::string prefix = m_dir.file("page");
    run({"pdftoppm", "-r", "72", "-f", number, "-l", number, "-singlefile", m_pdf, prefix});
    const TestSupport::PnmImage image = TestSupport::readPnm(prefix + ".ppm");
    const int column = static_cast<int>(x), row = static_cast<int>(y);
    if (image.channels != 3 || column < 0 || row < 0 || column >= image.width ||
        row >= image.height) {
        throw std::runtime_error("no pixel at that place of " + prefix + ".ppm");
    }
    // Packs the three channel samples as 0xRRGGBB.
    return image.sample(column, row, 0) << 16 | image.sample(column, row, 1) << 8 |
           image.sample(column, row, 2);
}

} // namespace OfficeRender
