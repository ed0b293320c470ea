// The RTF the serializer writes, read back by LibreOffice Writer (converted to PDF) and poppler.
#include "office_render.h"
#include "rtf_serializer.h"
#include "temp_dir.h"
#include "test_png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>

using namespace Rtf;
using OfficeRender::PlacedWord;
using OfficeRender::RenderedDocument;

namespace {

// Wraps one run of text with one format into a paragraph; a default CharacterFormat leaves every
// face, size and style at the serializer's defaults.
Paragraph paragraphOf(const icu::UnicodeString& text, CharacterFormat format = {}) {
    Paragraph paragraph;
    paragraph.runs.push_back({text, format});
    return paragraph;
}

// Returns the first rendered word whose text matches exactly. It throws rather than returning an
// end iterator, so a lost word fails the test with its name instead of reading past the vector.
const PlacedWord& findWord(const std::vector<PlacedWord>& words, const std::string& text) {
    const auto found = std::find_if(words.begin(), words.end(),
                                    [&](const PlacedWord& word) { return word.text == text; });
    if (found == words.end()) {
        throw std::runtime_error("no word \"" + text + "\" in the rendered document");
    }
    return *found;
}

// Vertical midpoint of a word's box; comparing a middle with another word's edge tolerates boxes
// that overlap slightly.
double middle(const PlacedWord& word) {
    return (word.top + word.bottom) / 2;
}

// Splits extracted text at form feeds into pages; a text with no form feed gives one page, and a
// trailing form feed gives an empty last page, which is why callers check for at least, not
// exactly, a page count.
std::vector<std::string> pagesOf(const std::string& text) {
    std::vector<std::string> pages(1);
    for (const char c : text) {
        if (c == '\f') {
            pages.emplace_back();
        } else {
            pages.back() += c;
        }
    }
    return pages;
}

// True when each of the low three bytes of the two colours differs by at most the tolerance, so
// anti-aliasing and colour management do not fail a check: 0xF0D010 is near 0xFFC800 because its
// byte differences are 16, 8 and 15, all under 40.
bool near(unsigned colour, unsigned expected, int tolerance = 40) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>(colour >> shift & 0xFF);
        const int b = static_cast<int>(expected >> shift & 0xFF);
        if (std::abs(a - b) > tolerance) {
            return false;
        }
    }
    return true;
}

// One page per section, each keeping its own size, with the CP932 extensions (circled digit, IBM
// kanji, full-width tildes) surviving the round trip.
TEST(RtfRenderTest, PagesKeepTheirSizeOrientationAndJapaneseText) {
    Document document;
    Section portrait;
    CharacterFormat heading;
    heading.japaneseFace = JapaneseFace::Gothic;
    heading.size = 16;
    heading.bold = true;
    // The portrait section leaves its page size at the default, which the first checks below
    // expect to be 595.3 by 841.9.
    portrait.blocks.push_back(paragraphOf(u"御見積書 Quotation", heading));
    portrait.blocks.push_back(paragraphOf(u"①髙橋様　～ご確認ください～"));
    Section landscape;
    landscape.pageWidth = 841.9;
    landscape.pageHeight = 595.3;
    landscape.blocks.push_back(paragraphOf(u"横向きのページ landscape"));
    Section letter;
    letter.pageWidth = 612;
    letter.pageHeight = 792;
    letter.blocks.push_back(paragraphOf(u"Letter"));
    document.sections = {portrait, landscape, letter};

    const TestFixtures::TempDir dir;
    const RenderedDocument rendered(dir, "pages", serialize(document));
    const std::vector<OfficeRender::PageSize> sizes = rendered.pageSizes();
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_NEAR(sizes[0].width, 595.3, 1);
    EXPECT_NEAR(sizes[0].height, 841.9, 1);
    EXPECT_NEAR(sizes[1].width, 841.9, 1);
    EXPECT_NEAR(sizes[1].height, 595.3, 1);
    EXPECT_NEAR(sizes[2].width, 612, 1);
    EXPECT_NEAR(sizes[2].height, 792, 1);

    // Pages are checked by index, so the order of sections must be the order of the extracted
    // pages.
    const std::vector<std::string> pages = pagesOf(rendered.text());
    ASSERT_GE(pages.size(), 3u);
    EXPECT_NE(pages[0].find("御見積書 Quotation"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("①"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("髙橋様"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("～ご確認ください～"), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("横向きのページ landscape"), std::string::npos) << pages[1];
    EXPECT_NE(pages[2].find("Letter"), std::string::npos) << pages[2];
}

// Column lefts are the margin plus the running sum of widths: 72, 72 + 120 = 192, and 192 + 80 =
// 272.
TEST(RtfRenderTest, TableKeepsCellOrderAndMergedCells) {
    // | 品名 (2 rows) | 数量 and 金額 merged     |
    // |               | 10          | 120,000    |
    // | ペン          | 3           | 360        |
    Table grid;
    grid.columnWidths = {120, 80, 100};
    // Cell fields in order are row, column, row span, column span, paragraphs and fill; here the
    // name cell spans two rows and the merged cell two columns.
    grid.cells.push_back({0, 0, 2, 1, {paragraphOf(u"品名")}, {}});
    grid.cells.push_back({0, 1, 1, 2, {paragraphOf(u"数量と金額")}, {}});
    grid.cells.push_back({1, 1, 1, 1, {paragraphOf(u"10")}, {}});
    grid.cells.push_back({1, 2, 1, 1, {paragraphOf(u"120,000")}, {}});
    grid.cells.push_back({2, 0, 1, 1, {paragraphOf(u"ペン")}, {}});
    grid.cells.push_back({2, 1, 1, 1, {paragraphOf(u"3")}, {}});
    grid.cells.push_back({2, 2, 1, 1, {paragraphOf(u"360")}, {}});
    Section section;
    section.blocks.push_back(paragraphOf(u"Before"));
    section.blocks.push_back(grid);
    section.blocks.push_back(paragraphOf(u"After"));

    const TestFixtures::TempDir dir;
    const RenderedDocument rendered(dir, "table", serialize(Document{{section}}));
    const std::vector<PlacedWord> words = rendered.words();
    const PlacedWord& name = findWord(words, "品名");
    const PlacedWord& merged = findWord(words, "数量と金額");
    const PlacedWord& ten = findWord(words, "10");
    const PlacedWord& amount = findWord(words, "120,000");
    const PlacedWord& pen = findWord(words, "ペン");
    const PlacedWord& three = findWord(words, "3");
    const PlacedWord& total = findWord(words, "360");
    // Columns start where the widths say (the table starts at the 72-point margin).
    EXPECT_NEAR(name.left, 72, 4);
    EXPECT_NEAR(merged.left, 192, 4);
    EXPECT_NEAR(ten.left, 192, 4);
    EXPECT_NEAR(amount.left, 272, 4);
    EXPECT_NEAR(pen.left, 72, 4);
    EXPECT_NEAR(three.left, 192, 4);
    EXPECT_NEAR(total.left, 272, 4);
    // Rows from top to bottom, cells of one row on one line.
    EXPECT_LT(merged.bottom, ten.top + 1);
    EXPECT_NEAR(ten.top, amount.top, 1);
    EXPECT_LT(amount.bottom, total.top + 1);
    EXPECT_TRUE(onOneLine(pen, three));
    EXPECT_TRUE(onOneLine(pen, total));
    // The table sits between the two paragraphs in flow order, not over them.
    EXPECT_LT(middle(findWord(words, "Before")), name.top);
    EXPECT_GT(middle(findWord(words, "After")), total.bottom);
}

// A section with newPage false continues the heading's page; columns are given once equal and once
// with explicit widths.
TEST(RtfRenderTest, SectionColumnsBelowAHeadingOnTheSamePage) {
    Section heading;
    heading.blocks.push_back(paragraphOf(u"Heading"));
    Section section;
    section.newPage = false;
    section.columns.count = 2;
    section.columns.spacing = 20;
    section.blocks.push_back(paragraphOf(u"Leftcolumn"));
    Paragraph right = paragraphOf(u"Rightcolumn");
    right.columnBreakBefore = true;
    section.blocks.push_back(right);
    // The copy keeps newPage false and the spacing of 20, so only the widths and the text differ
    // from the equal-column section.
    Section unequal = section;
    unequal.columns.widths = {100, 331.3};
    unequal.blocks = {paragraphOf(u"Narrow"), paragraphOf(u"Wide")};
    std::get<Paragraph>(unequal.blocks[1]).columnBreakBefore = true;

    const TestFixtures::TempDir dir;
    const RenderedDocument rendered(dir, "columns",
                                    serialize(Document{{heading, section, unequal}}));
    // Three sections on one page prove that both column sections start without a page break.
    EXPECT_EQ(rendered.pageSizes().size(), 1u);
    const std::vector<PlacedWord> words = rendered.words();
    const PlacedWord& top = findWord(words, "Heading");
    const PlacedWord& left = findWord(words, "Leftcolumn");
    const PlacedWord& rightWord = findWord(words, "Rightcolumn");
    EXPECT_NEAR(left.left, 72, 2);
    EXPECT_GT(middle(left), top.bottom);
    // Text width 451.3 points: two columns of 215.65 with 20 between.
    EXPECT_NEAR(rightWord.left, 72 + 215.65 + 20, 3);
    EXPECT_NEAR(rightWord.top, left.top, 1);
    const PlacedWord& narrow = findWord(words, "Narrow");
    const PlacedWord& wide = findWord(words, "Wide");
    // The second column section starts below the first one's text instead of beside it.
    EXPECT_GT(middle(narrow), left.bottom);
    EXPECT_NEAR(wide.left, 72 + 100 + 20, 3);
    EXPECT_NEAR(wide.top, narrow.top, 1);
}

// Box origins are page coordinates: the 20-point margins must not move them, so TopRight's left
// stays at 400, not 420.
TEST(RtfRenderTest, TextBoxesSitAtTheirPlaceOnThePage) {
    Section section;
    section.margins = {20, 20, 20, 20};
    TextBox topRight;
    topRight.box = {400, 60, 150, 20};
    topRight.paragraphs.push_back(paragraphOf(u"TopRight"));
    TextBox bottomLeft;
    // A box 40 points high for two lines; its second paragraph must appear inside it below the
    // first.
    bottomLeft.box = {50, 700, 200, 40};
    bottomLeft.paragraphs.push_back(paragraphOf(u"BottomLeft"));
    bottomLeft.paragraphs.push_back(paragraphOf(u"二行目"));
    section.anchored = {topRight, bottomLeft};

    const TestFixtures::TempDir dir;
    const RenderedDocument rendered(dir, "boxes", serialize(Document{{section}}));
    const std::vector<PlacedWord> words = rendered.words();
    const PlacedWord& first = findWord(words, "TopRight");
    const PlacedWord& second = findWord(words, "BottomLeft");
    const PlacedWord& third = findWord(words, "二行目");
    EXPECT_NEAR(first.left, 400, 3);
    EXPECT_NEAR(first.top, 60, 4);
    EXPECT_NEAR(second.left, 50, 3);
    EXPECT_NEAR(second.top, 700, 4);
    EXPECT_NEAR(third.left, 50, 3);
    EXPECT_GT(middle(third), second.bottom);
    // An anchored box near the foot of the page must not push content onto a second page.
    EXPECT_EQ(rendered.pageSizes().size(), 1u);
}

// Each shape is checked by sampling the rendered page at points inside it and at a point just
// outside it.
TEST(RtfRenderTest, DrawingObjectsPaintTheirColoursInPlace) {
    Section section;
    section.blocks.push_back(paragraphOf(u"Shapes"));
    section.anchored.push_back(
        Rectangle{{100, 100, 100, 50}, Stroke{{0, 0, 0}, 1}, Colour{255, 0, 0}});
    section.anchored.push_back(Line{{100, 300}, {400, 300}, {{0, 0, 255}, 6}});
    section.anchored.push_back(
        Polyline{{{300, 400}, {500, 400}, {400, 550}}, true, std::nullopt, Colour{0, 200, 0}});
    section.anchored.push_back(Ellipse{{100, 600, 100, 100}, std::nullopt, Colour{255, 200, 0}});

    const TestFixtures::TempDir dir;
    const RenderedDocument rendered(dir, "shapes", serialize(Document{{section}}));
    // The rectangle starts at (100, 100) and is 100 by 50, so (150, 125) is its centre, inside the
    // red fill.
    EXPECT_TRUE(near(rendered.pixel(0, 150, 125), 0xFF0000))
        << std::hex << rendered.pixel(0, 150, 125);
    // The line runs along y = 300, so a pixel 10 points below it must be white if its 6-point
    // width is honoured.
    EXPECT_TRUE(near(rendered.pixel(0, 250, 300), 0x0000FF))
        << std::hex << rendered.pixel(0, 250, 300);
    EXPECT_TRUE(near(rendered.pixel(0, 250, 310), 0xFFFFFF)); // the line is 6 points wide
    // (400, 450) lies inside the triangle with corners (300, 400), (500, 400) and (400, 550);
    // (310, 540) lies outside its left edge.
    EXPECT_TRUE(near(rendered.pixel(0, 400, 450), 0x00C800))
        << std::hex << rendered.pixel(0, 400, 450);
    EXPECT_TRUE(near(rendered.pixel(0, 310, 540), 0xFFFFFF)); // outside the triangle
    // The ellipse's box starts at (100, 600) and is 100 by 100, so (150, 650) is its centre; (105,
    // 605) is inside the box but outside the circle.
    EXPECT_TRUE(near(rendered.pixel(0, 150, 650), 0xFFC800))
        << std::hex << rendered.pixel(0, 150, 650);
    EXPECT_TRUE(near(rendered.pixel(0, 105, 605), 0xFFFFFF)); // the ellipse's corner stays empty
}

TEST(RtfRenderTest, PicturesInlineAndPositioned) {
    Section section;
    section.blocks.push_back(paragraphOf(u"Picture below"));
    // The PNG is 8 by 4 pixels but set at 80 by 40 points, so the size given to the picture, not
    // its pixel count, decides its area.
    section.blocks.push_back(
        InlinePicture{{PictureFormat::Png, solidPng(8, 4, 0x00FFFF), 8, 4}, 80, 40});
    section.anchored.push_back(PositionedPicture{
        {PictureFormat::Png, solidPng(10, 10, 0xFF00FF), 10, 10}, {300, 500, 100, 100}});

    const TestFixtures::TempDir dir;
    const RenderedDocument rendered(dir, "pictures", serialize(Document{{section}}));
    EXPECT_EQ(rendered.imageCount(), 2);
    // The positioned picture covers x 300 to 400 and y 500 to 600: (350, 550) is its centre and x
    // = 295 is just left of it.
    EXPECT_TRUE(near(rendered.pixel(0, 350, 550), 0xFF00FF))
        << std::hex << rendered.pixel(0, 350, 550);
    EXPECT_TRUE(near(rendered.pixel(0, 295, 550), 0xFFFFFF));
    const std::vector<PlacedWord> words = rendered.words();
    const PlacedWord& caption = findWord(words, "below");
    // The inline picture follows the caption paragraph at the left margin, so x = 100 falls within
    // its 80-point width from 72, and 20 points below the caption's text lies within its 40-point
    // height.
    EXPECT_TRUE(near(rendered.pixel(0, 100, caption.bottom + 20), 0x00FFFF))
        << std::hex << rendered.pixel(0, 100, caption.bottom + 20);
}

// The vertical section copies the horizontal one and so keeps its page break; only its flag and
// text differ.
TEST(RtfRenderTest, VerticalSectionSetsTextTopToBottom) {
    Section horizontal;
    horizontal.blocks.push_back(paragraphOf(u"横書きです"));
    Section vertical = horizontal;
    vertical.vertical = true;
    vertical.blocks = {paragraphOf(u"縦書きです")};

    const TestFixtures::TempDir dir;
    const RenderedDocument rendered(dir, "vertical", serialize(Document{{horizontal, vertical}}));
    const std::vector<PlacedWord> words = rendered.words();
    const PlacedWord& flat = findWord(words, "横書きです");
    // Horizontal text is wider than it is tall, the opposite of the vertical checks below.
    EXPECT_GT(flat.right - flat.left, flat.bottom - flat.top);
    // Set vertically, the characters stand one below the other near the right edge.
    const PlacedWord& first = findWord(words, "縦");
    const PlacedWord& last = findWord(words, "す");
    EXPECT_EQ(first.page, 1);
    EXPECT_NEAR(first.left, last.left, 2);
    EXPECT_GT(last.top, first.bottom - 1);
    // 595.3 / 2 is the middle of the A4 page; vertical Japanese text starts from the right.
    EXPECT_GT(first.left, 595.3 / 2);
}

} // namespace

namespace {

// Two boxes with turned text flow, checked by character positions and by the shape of the word's
// box.
TEST(RtfRenderTest, VerticalAndTurnedTextBoxes) {
    Section section;
    TextBox vertical;
    vertical.box = {400, 100, 30, 120};
    vertical.flow = TextFlow::Vertical;
    vertical.paragraphs.push_back(paragraphOf(u"縦の箱です"));
    TextBox turned;
    turned.box = {100, 400, 20, 120};
    turned.flow = TextFlow::BottomToTop;
    turned.paragraphs.push_back(paragraphOf(u"Turned"));
    section.anchored = {vertical, turned};

    const TestFixtures::TempDir dir;
    const RenderedDocument rendered(dir, "turned", serialize(Document{{section}}));
    const std::vector<PlacedWord> words = rendered.words();
    const PlacedWord& first = findWord(words, "縦");
    const PlacedWord& last = findWord(words, "す");
    // Characters of the vertical box share a left edge and stack downwards; the box spans x 400 to
    // 430, and the checks allow 5 points on each side.
    EXPECT_NEAR(first.left, last.left, 2);
    EXPECT_GT(last.top, first.bottom - 1);
    EXPECT_GT(first.left, 395);
    EXPECT_LT(first.right, 435);
    // Turned a quarter, the word runs up the page from the box's foot.
    const PlacedWord& word = findWord(words, "Turned");
    // A word turned a quarter is much taller than it is wide, and its foot lies at the box's foot,
    // 400 + 120 = 520.
    EXPECT_GT(word.bottom - word.top, 2 * (word.right - word.left));
    EXPECT_NEAR(word.left, 100, 4);
    EXPECT_NEAR(word.bottom, 520, 4);
}

} // namespace

namespace {

// The family of a font face declared in a LibreOffice flat XML document.
std::string fontFamily(const std::string& document, const std::string& face) {
    // The optional &apos; group skips the quote that flat XML puts around family names; group 2
    // stops at the next quote or entity. No match yields an empty string, which fails the caller's
    // comparison.
    const std::regex declaration("<style:font-face style:name=\"" + face +
                                 "\" svg:font-family=\"(&apos;)?([^\"&]*)");
    std::smatch match;
    return std::regex_search(document, match, declaration) ? match[2].str() : "";
}

// Each case has its own font size, so the size in the style properties finds that case's run among
// the four paragraphs.
TEST(RtfRenderTest, OfficeReadsTheFontsByTheirJapaneseNames) {
    struct Case {
        JapaneseFace japanese;
        LatinFace latin;
        double size;
        const char* japaneseFamily;
        const char* latinFamily;
    };
    const std::vector<Case> cases = {
        {JapaneseFace::Mincho, LatinFace::Century, 11, "ＭＳ 明朝", "Century"},
        {JapaneseFace::Gothic, LatinFace::Arial, 13, "ＭＳ ゴシック", "Arial"},
        {JapaneseFace::Mincho, LatinFace::TimesNewRoman, 15, "ＭＳ 明朝", "Times New Roman"},
        {JapaneseFace::Gothic, LatinFace::CourierNew, 17, "ＭＳ ゴシック", "Courier New"},
    };
    Section section;
    for (const Case& c : cases) {
        CharacterFormat format;
        format.japaneseFace = c.japanese;
        format.latinFace = c.latin;
        format.size = c.size;
        section.blocks.push_back(paragraphOf(u"Latin 日本語", format));
    }
    const TestFixtures::TempDir dir;
    // The RTF is converted to flat XML, not PDF, so the font names Office assigned can be read as
    // text.
    const std::string document =
        OfficeRender::convertRtf(dir, "fonts", serialize(Document{{section}}), "fodt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latinFamily);
        // The text properties of the run of this size name both faces.
        const std::regex properties("<style:text-properties style:font-name=\"([^\"]*)\" "
                                    "fo:font-size=\"" +
                                    std::to_string(static_cast<int>(c.size)) +
                                    "pt\" style:font-name-asian=\"([^\"]*)\"");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(document, match, properties));
        // The style names only a font-face declaration, so each name is resolved through it to the
        // family it declares.
        EXPECT_EQ(fontFamily(document, match[1].str()), c.latinFamily);
        EXPECT_EQ(fontFamily(document, match[2].str()), c.japaneseFamily);
    }
}

} // namespace
