/*
 * Tests link annotations and the document outline. Documents are built with `addLink`,
 * `addPageLink` and `getOutline`, saved, checked with qpdf, and then read back from qpdf's JSON by
 * a small Python script. `readBack` writes a shared prelude that defines `objects`, `obj` and
 * `pages`, then appends either `LINKS` or `OUTLINE`. These print one line per link or outline
 * entry, so each test can compare the whole result as one string.
 */
#include "ink_text_fixture.h"

#include "TestSupport.h"
#include "keelson/PDFOutline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace Keelson;
using TestSupport::TempDir;

namespace {

// Reads qpdf's JSON of a file with a small Python program and prints what it finds.
std::string readBack(const TempDir& folder, const std::string& pdf, const std::string& program) {
    // The prelude helpers are used by whichever program text is appended after them.
    std::string script = folder.file("read.py");
    std::ofstream(script) << "import json, subprocess, sys\n"
                             "d = json.loads(subprocess.run(['qpdf', '--json', sys.argv[1]],"
                             " capture_output=True, check=True).stdout)\n"
                             "objects = d['qpdf'][1]\n"
                             "def obj(ref): return objects['obj:' + ref]['value']\n"
                             "pages = [p['object'] for p in d['pages']]\n"
                          << program;
    // Needs `python3` on the path, and qpdf too, since the script runs it itself.
    auto result = TestSupport::runCommand("python3 " + TestSupport::quoted(script) + " " +
                                          TestSupport::quoted(pdf));
    // Failure text never equals an expected listing, so the comparison fails and shows the error.
    return result.exitCode == 0 ? result.output : "reading failed: " + result.output;
}

// Each link of each page: page, rectangle, and the address or the page it shows.
const char* const LINKS = R"(
for number, page in enumerate(pages, 1):
    for ref in obj(page).get('/Annots', []):
        a = obj(ref)
        rect = ' '.join('%g' % v for v in a['/Rect'])
        if '/A' in a:
            print(number, a['/Subtype'], rect, a['/A']['/S'], a['/A']['/URI'][2:])
        else:
            print(number, a['/Subtype'], rect, 'page', pages.index(a['/Dest'][0]) + 1,
                  *a['/Dest'][1:])
)";

// The outline as indented lines: title, page, view.
const char* const OUTLINE = R"(
def show(items, depth):
    for item in items:
        print('  ' * depth + item['title'], item['destpageposfrom1'], *item['dest'][1:])
        show(item['kids'], depth + 1)
show(d['outlines'], 0)
)";

// Each page added is 300 by 400 points; links and outline entries name pages by their 1-based
// number.
void addPages(PDFDocument& document, int count) {
    for (int i = 0; i < count; ++i)
        document.createPage(Rectangle(0, 0, 300, 400));
}

} // namespace

TEST(Links, UriAndPageLinksAreAnnotationsOnTheirRectangles) {
    TempDir folder;
    PDFDocument document;
    document.setCompression(PDFDocument::DEFAULT_COMPRESSION);
    addPages(document, 1);
    // The ampersand and parentheses must come back unchanged, so string escaping must be undone on
    // reading.
    document.addLink(1, Rectangle(10, 20, 110, 40), "https://example.org/a?b=1&c=(2)");
    // Non-ASCII characters come back percent-encoded as UTF-8 bytes, as the second expected line
    // shows.
    document.addLink(1, Rectangle(10, 50, 110, 70), "https://example.org/日本");
    // The target page is made after the link.
    document.addPageLink(1, Rectangle(10, 80, 110.5f, 100), 3);
    addPages(document, 2);
    document.addPageLink(3, Rectangle(0, 0, 50, 50), 1);
    std::string pdf = folder.file("links.pdf");
    document.save(pdf);
    auto check = TestSupport::qpdfCheck(pdf);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // Page links read back with a /Fit view, and %g prints 110.5 without trailing zeros.
    EXPECT_EQ(readBack(folder, pdf, LINKS),
              "1 /Link 10 20 110 40 /URI https://example.org/a?b=1&c=(2)\n"
              "1 /Link 10 50 110 70 /URI https://example.org/%E6%97%A5%E6%9C%AC\n"
              "1 /Link 10 80 110.5 100 page 3 /Fit\n"
              "3 /Link 0 0 50 50 page 1 /Fit\n");
}

TEST(Links, BadLinksAreRefused) {
    PDFDocument document;
    addPages(document, 1);
    // A link on a page that does not exist fails at once with `out_of_range`, and an empty address
    // is refused with `invalid_argument`.
    EXPECT_THROW(document.addLink(2, Rectangle(0, 0, 1, 1), "https://example.org"),
                 std::out_of_range);
    EXPECT_THROW(document.addLink(1, Rectangle(0, 0, 1, 1), ""), std::invalid_argument);
    // A page link to page 7 is accepted because later pages may still be created. The missing
    // target is only reported by `save`, whose message names "page 7".
    document.addPageLink(1, Rectangle(0, 0, 1, 1), 7);
    std::ostringstream out;
    try {
        document.save(out);
        ADD_FAILURE() << "saved a link to a page that does not exist";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("page 7"), std::string::npos) << error.what();
    }
}

TEST(Outline, NestedEntriesWithUnicodeTitlesReadBack) {
    TempDir folder;
    PDFDocument document;
    addPages(document, 2);
    PDFOutline outline = document.getOutline();
    // `addEntry` returns the new entry so children can be added under it. With a third argument,
    // that value becomes the top of an /XYZ view; without it, the view is /Fit.
    PDFOutline chapter = outline.addEntry("第一章 はじめに", 1);
    chapter.addEntry("1.1 Überblick", 1, 300);
    PDFOutline section = chapter.addEntry("1.2 詳細 (details)", 2, 200.5f);
    section.addEntry("1.2.1 Ελληνικά", 2);
    // Page 3 is only created on the next line, before saving.
    outline.addEntry("Appendix", 3);
    addPages(document, 1);
    // Counts include all descendants: the root's 5 are the chapter, its two children, the
    // grandchild and the appendix; the chapter's 3 exclude itself.
    EXPECT_EQ(outline.getCount(), 5);
    EXPECT_EQ(chapter.getCount(), 3);
    EXPECT_EQ(section.getCount(), 1);
    std::string pdf = folder.file("outline.pdf");
    document.save(pdf);
    auto check = TestSupport::qpdfCheck(pdf);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(readBack(folder, pdf, OUTLINE), "第一章 はじめに 1 /Fit\n"
                                              "  1.1 Überblick 1 /XYZ None 300 None\n"
                                              "  1.2 詳細 (details) 2 /XYZ None 200.5 None\n"
                                              "    1.2.1 Ελληνικά 2 /Fit\n"
                                              "Appendix 3 /Fit\n");
}

TEST(Outline, TheSameOutlineIsReturnedEveryTime) {
    PDFDocument document;
    addPages(document, 1);
    document.getOutline().addEntry("One", 1);
    // One more entry adds exactly one object, so the second `getOutline` returns the existing
    // outline instead of making a new one.
    int objects = document.getObjectCount();
    document.getOutline().addEntry("Two", 1);
    EXPECT_EQ(document.getObjectCount(), objects + 1);
    EXPECT_EQ(document.getOutline().getCount(), 2);
}
