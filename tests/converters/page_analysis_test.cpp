/*
 * Builds synthetic PDF-like pages and checks what analysePage makes of them. The Sketch helper
 * turns strings and point lists into PageObjects: positioned glyphs with boxes, advances and style
 * indices, and stroked or filled paths. analysePage turns those into a PageLayout, and
 * readingOrderLines flattens the layout into text lines. The tests then check the layout's blocks,
 * paragraphs, runs, bands, columns, tables, cells and line art against hand-computed geometry.
 * Every test builds its own Sketch, so no state is shared; twoColumnArticle and quotationTable are
 * reused as starting pages, and the last test runs randomised pages against invariants that must
 * hold for any input.
 */
#include "page_analysis.h"
#include "reading_text.h"

#include <gtest/gtest.h>

#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <random>

using namespace Layout;

namespace {

// Returns a 10-point sans-serif style. The bold variant sets both the "-Bold" font name and the
// bold flag. Sketch's constructor stores the plain one at style index 0, which glyphs use unless
// told otherwise.
TextStyle helvetica(bool bold = false) {
    TextStyle style;
    style.fontName = bold ? "Helvetica-Bold" : "Helvetica";
    style.kind = FontKind::SansSerif;
    style.size = 10;
    style.bold = bold;
    return style;
}

// Counts every code unit at or above U+2E80 as full-width, which covers the CJK letters,
// punctuation and fullwidth digits used below. Latin letters, ASCII digits and ¥ (U+00A5) fall
// below it and are drawn half an em wide.
bool isWide(char16_t c) {
    return c >= 0x2E80;
}

// Converts UTF-16 to UTF-8 through ICU, so expectations can be written as plain UTF-8 literals and
// gtest prints readable diffs.
std::string utf8(const std::u16string& text) {
    std::string out;
    icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
    return out;
}

// Draws page objects the way a PDF page would give them: Latin glyphs half an em wide,
// Japanese ones a full em, a blank moving the pen a quarter em without a glyph.
class Sketch {
public:
    // A 612 by 792 point page. Style index 0 is plain Helvetica; tests that need another style
    // push it at index 1.
    Sketch() {
        page.width = 612;
        page.height = 792;
        page.styles.push_back(helvetica());
    }

    // Moves the pen left to right: wide characters take 1 em, a blank takes 0.25 em, anything else
    // 0.5 em. For example, "Hello world" at x 100, size 10 gives "Hello" over 100..125, a blank to
    // 127.5, then "world" over 127.5..152.5. Blanks emit no glyph, so the analysis has to infer
    // word spaces from the gaps alone.
    void text(const std::u16string& text, double x, double baseline, double size, int style = 0) {
        for (char16_t c : text) {
            const double advance = (isWide(c) ? 1.0 : c == u' ' ? 0.25 : 0.5) * size;
            if (c != u' ') {
                PageGlyph glyph;
                glyph.text = std::u16string(1, c);
                glyph.origin = Point{x, baseline};
                glyph.advance = advance;
                glyph.size = size;
                // The box reaches 0.8 em above the baseline and 0.2 em below it, with y growing
                // downwards; at size 10 and baseline 100 that is top 92, bottom 102.
                glyph.box = Rect{x, baseline - 0.8 * size, x + advance, baseline + 0.2 * size};
                glyph.styleIndex = style;
                page.glyphs.push_back(glyph);
            }
            // The pen also moves for blanks, which is what leaves the 0.25 em gap between words.
            x += advance;
        }
    }

    // A column of vertical writing: the pen moves down an em per character.
    void column(const std::u16string& text, double centreX, double top, double size) {
        // Each glyph's origin is the top centre of an em square, and top moves down one em per
        // character; at size 12 from top 100 the boxes cover 100..112, 112..124 and so on. Only
        // the direction flag marks these glyphs as vertical writing.
        for (char16_t c : text) {
            PageGlyph glyph;
            glyph.text = std::u16string(1, c);
            glyph.origin = Point{centreX, top};
            glyph.advance = size;
            glyph.size = size;
            glyph.box = Rect{centreX - size / 2, top, centreX + size / 2, top + size};
            glyph.direction = WritingDirection::Vertical;
            page.glyphs.push_back(glyph);
            top += size;
        }
    }

    // Upright horizontal glyphs stacked one under the other, gap points apart.
    void stacked(const std::u16string& text, double left, double top, double size, double gap = 0) {
        // Each character is drawn as a one-character horizontal run whose box top sits at top,
        // because the baseline is top + 0.8 size. No direction flag is set, so the analysis must
        // recognise the column from geometry alone. At size 12 with gap 1.5, the tops fall at 100,
        // 113.5, 127.
        for (char16_t c : text) {
            this->text(std::u16string(1, c), left, top + 0.8 * size, size);
            top += size + gap;
        }
    }

    // Adds a single subpath, open unless closed is set, with no fill. The default colour is a
    // default-constructed Color.
    void stroke(std::vector<Point> points, double width = 0.5, Color color = {},
                bool closed = false) {
        PagePath path;
        path.subpaths.push_back(Subpath{std::move(points), closed});
        path.stroke = color;
        path.strokeWidth = width;
        page.paths.push_back(path);
    }

    // A closed rectangle traced from top-left clockwise, with a fill and no stroke set.
    void fill(const Rect& r, Color color) {
        PagePath path;
        path.subpaths.push_back(Subpath{
            {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}, true});
        path.fill = color;
        page.paths.push_back(path);
    }

    // analysePage takes the page by const reference here, so a Sketch can be analysed and then
    // extended further, as the tests built on quotationTable do.
    PageLayout analyse() const { return analysePage(page); }

    // Public so tests can adjust glyphs after drawing them (blankAfter, rotation, offsets) or
    // append hand-built paths.
    PageObjects page;
};

// Converts each line readingOrderLines yields to UTF-8, keeping its order, so whole pages compare
// as string vectors.
std::vector<std::string> readingLines(const PageLayout& page) {
    std::vector<std::string> out;
    for (const std::u16string& line : readingOrderLines(page)) {
        out.push_back(utf8(line));
    }
    return out;
}

// Each case places pieces on baseline 100 at size 10 and expects exactly one line. Gaps are
// measured in ems: "日本" covers 100..120 and "語" starts at 123, a 0.3 em gap that gets no blank
// because both sides are Japanese. "ABC" ends at 115 before "日本" at 118, and "価格" ends at 120
// before "100" at 123; both get a blank because Latin or digits sit on one side. "Te" ends at 110
// and "xt" starts at 110.5, a 0.05 em kern that gets no blank.
TEST(PageAnalysisTest, BlanksBetweenWordsButNotBetweenJapaneseCharacters) {
    struct Piece {
        std::u16string text;
        double x;
    };
    struct Case {
        const char* name;
        std::vector<Piece> pieces; // on one baseline, 10 pt
        std::string line;
    };
    const std::vector<Case> cases = {
        {"Latin words", {{u"Hello world", 100}}, "Hello world"},
        {"Japanese set solid", {{u"日本語の文章", 100}}, "日本語の文章"},
        {"Japanese with a gap", {{u"日本", 100}, {u"語", 123}}, "日本語"},
        {"Latin then Japanese with a gap", {{u"ABC", 100}, {u"日本", 118}}, "ABC 日本"},
        {"Japanese then digits with a gap", {{u"価格", 100}, {u"100", 123}}, "価格 100"},
        {"Latin letters kerned closely", {{u"Te", 100}, {u"xt", 110.5}}, "Text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sketch sketch;
        for (const Piece& piece : c.pieces) {
            sketch.text(piece.text, piece.x, 100, 10);
        }
        EXPECT_EQ(readingLines(sketch.analyse()), std::vector<std::string>{c.line});
    }
}

// Only the last glyph of each piece carries blankAfter. "株式会社" ends at 140 and "御中" starts at 145,
// a half-em gap, and the recorded ASCII blank is kept. "全角" ends at 120 and "空白" starts at 130, a
// full em, and the recorded U+3000 is kept as that character. "詰めて" ends at 130 exactly where "組む"
// begins, so its blank is dropped. The blank on the final glyph of the third line does not appear
// at the line's end in the expected output.
TEST(PageAnalysisTest, ABlankTheDocumentSetsIsKeptBetweenJapaneseCharacters) {
    Sketch sketch;
    sketch.text(u"株式会社", 100, 100, 10);
    sketch.page.glyphs.back().blankAfter = u' ';
    sketch.text(u"御中", 145, 100, 10);
    sketch.text(u"全角", 100, 120, 10);
    sketch.page.glyphs.back().blankAfter = u'\u3000';
    sketch.text(u"空白", 130, 120, 10);
    sketch.text(u"詰めて", 100, 140, 10);
    sketch.page.glyphs.back().blankAfter = u' ';
    sketch.text(u"組む", 130, 140, 10); // the blank was drawn over by the next glyph
    sketch.page.glyphs.back().blankAfter = u' ';
    EXPECT_EQ(readingLines(sketch.analyse()),
              (std::vector<std::string>{"株式会社 御中", "全角\u3000空白", "詰めて組む"}));
}

// Sixteen glyphs go in. Each "Bold" glyph has a twin 0.3 pt to its right, and each "Same" glyph a
// twin at the identical position. Both kinds of twin are expected to collapse into one character
// each, giving eight chars, but only the offset pair is expected to turn the run's style bold.
TEST(PageAnalysisTest, CopiesDrawnForFauxBoldAreKeptOnceAndMadeBold) {
    Sketch sketch;
    sketch.text(u"Bold", 100, 100, 10);
    sketch.text(u"Bold", 100.3, 100, 10); // offset copy: faux bold
    sketch.text(u"Same", 100, 200, 10);
    sketch.text(u"Same", 100, 200, 10); // drawn again on the spot: not bolder
    const PageLayout page = sketch.analyse();
    EXPECT_EQ(readingLines(page), (std::vector<std::string>{"Bold", "Same"}));
    EXPECT_EQ(page.chars.size(), 8U);
    // The words sit 100 points apart, so the test expects them in separate blocks, ordered top to
    // bottom.
    const TextLine& bold = page.blocks.at(0).paragraphs.at(0).lines.at(0);
    const TextLine& same = page.blocks.at(1).paragraphs.at(0).lines.at(0);
    ASSERT_EQ(bold.runs.size(), 1U);
    EXPECT_TRUE(page.style(bold.runs[0].styleIndex).bold);
    EXPECT_FALSE(page.style(same.runs[0].styleIndex).bold);
}

// "plain " uses style 0 and fills 100..127.5, trailing blank included; "strong" starts at 130 in
// style 1. The expected first run keeps the trailing blank, so the space between the two styles
// belongs to the run before it.
TEST(PageAnalysisTest, RunsSplitWhereTheStyleChanges) {
    Sketch sketch;
    sketch.page.styles.push_back(helvetica(true));
    sketch.text(u"plain ", 100, 100, 10, 0);
    sketch.text(u"strong", 130, 100, 10, 1);
    const PageLayout page = sketch.analyse();
    const TextLine& line = page.blocks.at(0).paragraphs.at(0).lines.at(0);
    ASSERT_EQ(line.runs.size(), 2U);
    EXPECT_EQ(utf8(line.runs[0].text), "plain ");
    EXPECT_EQ(utf8(line.runs[1].text), "strong");
    EXPECT_TRUE(page.style(line.runs[1].styleIndex).bold);
}

// A heading across the page, two columns of running text whose paragraph gaps line up, and a
// footer across the page.
Sketch twoColumnArticle() {
    // The heading is 16 pt at baseline 60. Each left line has 28 glyphs and 6 blanks: 28 × 5 + 6 ×
    // 2.5 = 155, so it covers 50..205. Each right line is 160 wide and covers 320..480, leaving a
    // gutter of 115 points. The footer is at baseline 400.
    Sketch sketch;
    sketch.text(u"A heading across both columns", 150, 60, 16);
    const std::u16string filler = u" of the running article text";
    double y = 100;
    for (int k = 1; k <= 8; ++k) {
        // Builds the digit k as a one-character string; this only works because k stays at a
        // single digit.
        const std::u16string number = std::u16string(1, static_cast<char16_t>(u'0' + k));
        sketch.text(u"Left " + number + filler, 50, y, 10);
        sketch.text(u"Right " + number + filler, 320, y, 10);
        // Baselines run 100, 112, 124, 136, then jump by 30 to 166, and continue 178, 190, 202.
        y += k == 4 ? 30 : 12; // a paragraph gap at the same height in both columns
    }
    // y is 214 here, so the right column gets a ninth line and the two columns end at different
    // heights.
    sketch.text(u"Right 9 of the running article text", 320, y, 10);
    sketch.text(u"A footer across the page at its foot", 150, 400, 10);
    return sketch;
}

TEST(PageAnalysisTest, ColumnsAreReadOneAfterTheOther) {
    const PageLayout page = twoColumnArticle().analyse();
    std::vector<std::string> expected = {"A heading across both columns"};
    for (int k = 1; k <= 8; ++k) {
        expected.push_back("Left " + std::to_string(k) + " of the running article text");
    }
    for (int k = 1; k <= 9; ++k) {
        expected.push_back("Right " + std::to_string(k) + " of the running article text");
    }
    expected.push_back("A footer across the page at its foot");
    EXPECT_EQ(readingLines(page), expected);
    EXPECT_TRUE(page.tables.empty()) << "running text in two columns is no table";

    // The expected bands are heading, two-column body and footer, with the body's columns starting
    // at the drawn x positions 50 and 320.
    ASSERT_EQ(page.bands.size(), 3U);
    ASSERT_EQ(page.bands[1].columns.size(), 2U);
    EXPECT_NEAR(page.bands[1].columns[0].left, 50, 0.5);
    EXPECT_NEAR(page.bands[1].columns[1].left, 320, 0.5);
    EXPECT_GT(page.bands[1].gap(), 0);
    // Only body blocks are checked; the heading and footer blocks match neither prefix and are
    // skipped.
    for (const TextBlock& block : page.blocks) {
        const std::string first = utf8(block.paragraphs.front().lines.front().text());
        if (first.starts_with("Left")) {
            EXPECT_EQ(block.band, 1);
            EXPECT_EQ(block.column, 0) << first;
        } else if (first.starts_with("Right")) {
            EXPECT_EQ(block.band, 1);
            EXPECT_EQ(block.column, 1) << first;
        }
    }
}

// The full line has 37 letters and 10 blanks, so it is 210 wide and covers 50..260. "a short end"
// covers only 50..100. The next line starts at 70. All baselines are 12 apart, so the paragraph
// break can rest only on the short end and the 20-point indent, which is the expected
// firstLineIndent.
TEST(PageAnalysisTest, ParagraphsSplitAtWideGapsAndIndents) {
    Sketch sketch;
    const std::u16string full = u"a line of text that fills the column to its end";
    sketch.text(full, 50, 100, 10);
    sketch.text(full, 50, 112, 10);
    sketch.text(u"a short end", 50, 124, 10);
    sketch.text(u"an indented start of the second paragraph filling", 70, 136, 10);
    sketch.text(full, 50, 148, 10);
    const PageLayout page = sketch.analyse();
    ASSERT_EQ(page.blocks.size(), 1U);
    const std::vector<Paragraph>& paragraphs = page.blocks[0].paragraphs;
    ASSERT_EQ(paragraphs.size(), 2U);
    EXPECT_EQ(paragraphs[0].lines.size(), 3U);
    EXPECT_EQ(paragraphs[1].lines.size(), 2U);
    EXPECT_NEAR(paragraphs[1].firstLineIndent, 20, 0.5);
}

TEST(PageAnalysisTest, SingleLinesAreAlignedWithinTheContentWidth) {
    Sketch sketch;
    const std::u16string full = u"a line of body text that runs across the whole measure";
    // full has 54 code units, so full.size() * 5.0 is 270 and the title starts at 150 + (270 - 65)
    // / 2 - 10 = 242.5. The body lines themselves cover 140..385 and set the content width against
    // which alignment is judged.
    sketch.text(u"Centred title", 150 + (full.size() * 5.0 - 65) / 2 - 10, 60, 10);
    sketch.text(full, 140, 100, 10);
    sketch.text(full, 140, 112, 10);
    // This line starts at 140 + 270 - 80 - 12 = 318, toward the right end of the measure. The note
    // below it starts at the body's left edge, 140.
    sketch.text(u"Date: 2026-04-12", 140 + full.size() * 5.0 - 80 - 12, 160, 10);
    sketch.text(u"Left note", 140, 200, 10);
    const PageLayout page = sketch.analyse();
    std::map<std::string, Alignment> alignments;
    for (const TextBlock& block : page.blocks) {
        for (const Paragraph& paragraph : block.paragraphs) {
            alignments[utf8(paragraph.lines.front().text())] = paragraph.alignment;
        }
    }
    EXPECT_EQ(alignments["Centred title"], Alignment::Center);
    EXPECT_EQ(alignments["Date: 2026-04-12"], Alignment::Right);
    EXPECT_EQ(alignments["Left note"], Alignment::Left);
}

TEST(PageAnalysisTest, VerticalColumnsAreReadTopDownFromTheRight) {
    Sketch sketch;
    // The columns stand at x 500, 480 and 460, 20 apart, all starting at top 100 with size 12. The
    // expected order reads them from the rightmost column leftwards, each top to bottom.
    sketch.column(u"一行目の文章", 500, 100, 12);
    sketch.column(u"二行目です", 480, 100, 12);
    sketch.column(u"三行目", 460, 100, 12);
    const PageLayout page = sketch.analyse();
    EXPECT_EQ(readingLines(page),
              (std::vector<std::string>{"一行目の文章", "二行目です", "三行目"}));
    EXPECT_TRUE(page.vertical);
    ASSERT_EQ(page.blocks.size(), 1U);
    EXPECT_EQ(page.blocks[0].direction, WritingDirection::Vertical);
}

TEST(PageAnalysisTest, UprightGlyphsStackedInColumnsAreVerticalText) {
    Sketch sketch;
    // The columns are 12 wide at x 500, 482, 464 and 442, so the gaps between them are 6, 6 and
    // 10. The third and fourth columns add 1.5 points of leading per character, so their
    // characters do not touch.
    sketch.stacked(u"縦に並ぶ", 500, 100, 12);
    sketch.stacked(u"二列目", 482, 100, 12);
    sketch.stacked(u"間を空けて", 464, 100, 12, 1.5); // set with a little leading between
    sketch.stacked(u"四列目", 442, 100, 12, 1.5);
    // A horizontal paragraph elsewhere, its characters also aligned in a grid, stays horizontal.
    sketch.text(u"横書きの段落です", 50, 400, 12);
    sketch.text(u"二行目の文章です", 50, 418, 12);
    const PageLayout page = sketch.analyse();
    const std::vector<std::string> lines = readingLines(page);
    // Returns the index of text in lines, or lines.size() when it is absent; the loop below checks
    // presence first, so the order comparisons cannot pass on two missing lines.
    const auto at = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    for (const char* expected :
         {"縦に並ぶ", "二列目", "間を空けて", "四列目", "横書きの段落です", "二行目の文章です"}) {
        EXPECT_LT(at(expected), static_cast<long>(lines.size())) << expected;
    }
    EXPECT_LT(at("縦に並ぶ"), at("二列目"));
    EXPECT_LT(at("二列目"), at("間を空けて"));
    EXPECT_LT(at("間を空けて"), at("四列目"));
    EXPECT_LT(at("横書きの段落です"), at("二行目の文章です"));
}

// Twelve glyphs turned 90 degrees. Each box spans x 92..102, and y falls by 5 per glyph and 2.5 at
// the blank, so the text reads upwards from 500. The analysis is expected to rebuild one line,
// restore the word space and keep the rotation.
TEST(PageAnalysisTest, RotatedTextIsOneLine) {
    Sketch sketch;
    const std::u16string word = u"Rotated words";
    double y = 500;
    for (char16_t c : word) {
        if (c != u' ') {
            PageGlyph glyph;
            glyph.text = std::u16string(1, c);
            glyph.origin = Point{100, y};
            glyph.advance = 5;
            glyph.size = 10;
            glyph.box = Rect{92, y - 5, 102, y};
            glyph.rotation = 90;
            sketch.page.glyphs.push_back(glyph);
        }
        y -= c == u' ' ? 2.5 : 5; // reading upwards
    }
    const PageLayout page = sketch.analyse();
    EXPECT_EQ(readingLines(page), std::vector<std::string>{"Rotated words"});
    ASSERT_EQ(page.blocks.size(), 1U);
    EXPECT_EQ(page.blocks[0].paragraphs[0].lines[0].rotation, 90);
}

// A quotation table: a title row whose first cell spans two columns, a header row with a grey
// fill, a data row; every rule drawn as its own line.
Sketch quotationTable() {
    // The grid has rows at 100, 120, 140 and 160 and columns at 100, 200, 300 and 400, making
    // three rows and three columns. The vertical rule at 200 is left out of the title row, which
    // is what makes the first title cell span two columns.
    Sketch sketch;
    const double xs[] = {100, 200, 300, 400};
    const double ys[] = {100, 120, 140, 160};
    for (double y : ys) {
        sketch.stroke({{100, y}, {400, y}});
    }
    sketch.stroke({{100, 100}, {100, 160}});
    sketch.stroke({{200, 120}, {200, 160}}); // not in the title row: its first cell spans
    sketch.stroke({{300, 100}, {300, 160}});
    sketch.stroke({{400, 100}, {400, 160}});
    // The fill covers exactly the header row, 120..140, across all three columns.
    sketch.fill(Rect{100, 120, 400, 140}, Color{200, 200, 200});
    // Each text sits 5 points into its cell on baseline y + 15, so at size 10 its box spans y +
    // 7..y + 17, inside a 20-point row.
    sketch.text(u"御見積書", xs[0] + 5, ys[0] + 15, 10);
    sketch.text(u"No.1", xs[2] + 5, ys[0] + 15, 10);
    sketch.text(u"品名", xs[0] + 5, ys[1] + 15, 10);
    sketch.text(u"数量", xs[1] + 5, ys[1] + 15, 10);
    sketch.text(u"金額", xs[2] + 5, ys[1] + 15, 10);
    sketch.text(u"部品A", xs[0] + 5, ys[2] + 15, 10);
    sketch.text(u"10", xs[1] + 5, ys[2] + 15, 10);
    sketch.text(u"120,000", xs[2] + 5, ys[2] + 15, 10);
    return sketch;
}

// Nine grid slots minus the one absorbed by the span leave eight cells, expected in row-major
// order. In the reading lines each cell is followed by one tab per column it covers, so the
// two-column title is followed by two tabs and "No.1" still lines up with the third column.
TEST(PageAnalysisTest, RulesMakeATableWithSpansFillsAndBorders) {
    const PageLayout page = quotationTable().analyse();
    ASSERT_EQ(page.tables.size(), 1U);
    const Table& table = page.tables[0];
    EXPECT_TRUE(table.ruled);
    EXPECT_FALSE(table.mixedWithLineArt);
    EXPECT_EQ(table.rowEdges, (std::vector<double>{100, 120, 140, 160}));
    EXPECT_EQ(table.columnEdges, (std::vector<double>{100, 200, 300, 400}));
    struct Expected {
        int row, column, rowSpan, columnSpan;
        std::string text;
        bool filled;
    };
    const std::vector<Expected> expected = {
        {0, 0, 1, 2, "御見積書", false}, {0, 2, 1, 1, "No.1", false},
        {1, 0, 1, 1, "品名", true},      {1, 1, 1, 1, "数量", true},
        {1, 2, 1, 1, "金額", true},      {2, 0, 1, 1, "部品A", false},
        {2, 1, 1, 1, "10", false},       {2, 2, 1, 1, "120,000", false},
    };
    ASSERT_EQ(table.cells.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const TableCell& cell = table.cells[k];
        SCOPED_TRACE(expected[k].text);
        EXPECT_EQ(cell.row, expected[k].row);
        EXPECT_EQ(cell.column, expected[k].column);
        EXPECT_EQ(cell.rowSpan, expected[k].rowSpan);
        EXPECT_EQ(cell.columnSpan, expected[k].columnSpan);
        EXPECT_EQ(utf8(cell.text()), expected[k].text);
        EXPECT_EQ(cell.fill.has_value(), expected[k].filled);
        EXPECT_TRUE(cell.borders.top && cell.borders.bottom && cell.borders.left &&
                    cell.borders.right);
    }
    // Cell index 2 is the first header cell, the one the grey fill covers.
    EXPECT_EQ(*table.cells[2].fill, (Color{200, 200, 200}));
    EXPECT_TRUE(page.lineArt.empty()) << "the rules and the fill belong to the table";
    EXPECT_TRUE(page.blocks.empty()) << "all text is in cells";
    EXPECT_EQ(readingLines(page), (std::vector<std::string>{"御見積書\t\tNo.1", "品名\t数量\t金額",
                                                            "部品A\t10\t120,000"}));
}

// Horizontal rules run 100..400 at y 100, 120 and 140, but the only vertical rules are at 200 and
// 300. The outer column edges 100 and 400 are expected to come from the ends of the horizontal
// rules. In the expected reading lines, empty cells before the text produce tabs but empty cells
// after it produce nothing, and the first cell has no left border because no rule was drawn at x
// 100.
TEST(PageAnalysisTest, ATableWithOpenSidesStillHoldsItsFirstAndLastColumns) {
    Sketch sketch;
    for (double y : {100.0, 120.0, 140.0}) {
        sketch.stroke({{100, y}, {400, y}});
    }
    sketch.stroke({{200, 100}, {200, 140}});
    sketch.stroke({{300, 100}, {300, 140}});
    sketch.text(u"left", 105, 115, 10);
    sketch.text(u"right", 305, 135, 10);
    const PageLayout page = sketch.analyse();
    ASSERT_EQ(page.tables.size(), 1U);
    EXPECT_EQ(page.tables[0].columnEdges, (std::vector<double>{100, 200, 300, 400}));
    EXPECT_EQ(readingLines(page), (std::vector<std::string>{"left", "\t\tright"}));
    EXPECT_FALSE(page.tables[0].cells[0].borders.left);
}

TEST(PageAnalysisTest, ShapesInsideATableMarkItAsMixedWithLineArt) {
    Sketch sketch = quotationTable();
    // The red diagonal crosses the bottom-right cell. Only the diagonal is expected back as line
    // art; the grid's own rules are not.
    sketch.stroke({{300, 140}, {400, 160}}, 0.5, Color{255, 0, 0}); // a diagonal through a cell
    const PageLayout page = sketch.analyse();
    ASSERT_EQ(page.tables.size(), 1U);
    EXPECT_TRUE(page.tables[0].mixedWithLineArt);
    ASSERT_EQ(page.lineArt.size(), 1U);
    EXPECT_EQ(page.lineArt[0].kind, ShapeKind::Line);
}

TEST(PageAnalysisTest, AGridWithTextInFewerThanTwoCellsIsADrawing) {
    Sketch sketch;
    // Two boxes side by side sharing an edge: a 1 x 2 grid of rules.
    sketch.stroke({{100, 100}, {300, 100}, {300, 150}, {100, 150}}, 1, Color{}, true);
    sketch.stroke({{200, 100}, {200, 150}});
    sketch.text(u"Caption in one box", 105, 130, 8);
    const PageLayout page = sketch.analyse();
    EXPECT_TRUE(page.tables.empty());
    EXPECT_EQ(page.lineArt.size(), 2U);
    EXPECT_EQ(readingLines(page), std::vector<std::string>{"Caption in one box"});
}

// Columns start at x 100, 220 and 320 and rows fall every 16 points from 100 to 148. The closing
// sentence at 200 comes after a 52-point gap and is expected after the table in reading order.
TEST(PageAnalysisTest, AlignedColumnsWithoutRulesAreATable) {
    Sketch sketch;
    const std::vector<std::vector<std::u16string>> rows = {
        {u"品名", u"数量", u"単価"},
        {u"ボルト", u"10", u"1,200"},
        {u"ナット", u"250", u"¥30"},
        {u"座金", u"5", u"12.5%"},
    };
    double y = 100;
    for (const auto& row : rows) {
        sketch.text(row[0], 100, y, 10);
        sketch.text(row[1], 220, y, 10);
        sketch.text(row[2], 320, y, 10);
        y += 16;
    }
    sketch.text(u"A sentence below the table ends the page.", 100, 200, 10);
    const PageLayout page = sketch.analyse();
    ASSERT_EQ(page.tables.size(), 1U);
    const Table& table = page.tables[0];
    EXPECT_FALSE(table.ruled);
    ASSERT_EQ(table.rowCount(), 4);
    ASSERT_EQ(table.columnCount(), 3);
    for (const TableCell& cell : table.cells) {
        // Cells are compared in UTF-16 directly against the source grid, using the row and column
        // each cell reports.
        EXPECT_EQ(cell.text(),
                  rows[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)]);
    }
    EXPECT_EQ(readingLines(page).back(), "A sentence below the table ends the page.");
}

TEST(PageAnalysisTest, HeadingsFlushLeftOverFiguresFlushRightShareTheirColumn) {
    Sketch sketch;
    // Column 1 spans x 200..300: its heading starts at 200, its figures end at 300.
    const std::vector<std::pair<std::u16string, std::u16string>> rows = {{u"区分", u"前年"},
                                                                         {u"売上高", u"98,200"},
                                                                         {u"営業利益", u"7,400"},
                                                                         {u"従業員数", u"１２０"}};
    double y = 100;
    for (const auto& [label, value] : rows) {
        sketch.text(label, 100, y, 10);
        // width is nonzero only on the first row, and it only picks between setting the value
        // flush left at 200 and flush right against 300.
        const double width = y == 100 ? 20 : 0; // the heading is laid at the column's left
        double valueWidth = 0;
        // Mirrors Sketch::text's advances. For example, "98,200" is 30 wide and starts at 270,
        // "7,400" starts at 275, and the fullwidth "１２０" is 30 wide and starts at 270.
        for (char16_t c : value) {
            valueWidth += isWide(c) ? 10 : 5;
        }
        sketch.text(value, width > 0 ? 200 : 300 - valueWidth, y, 10);
        sketch.text(u"x", 400, y, 10); // a third column so that two rows would do
        y += 16;
    }
    const PageLayout page = sketch.analyse();
    ASSERT_EQ(page.tables.size(), 1U);
    EXPECT_EQ(page.tables[0].columnCount(), 3);
    EXPECT_EQ(readingLines(page),
              (std::vector<std::string>{"区分\t前年\tx", "売上高\t98,200\tx", "営業利益\t7,400\tx",
                                        "従業員数\t１２０\tx"}));
}

TEST(PageAnalysisTest, AnUnruledTableMayHaveRowsWithOneCellFilled) {
    Sketch sketch;
    // The title and "Remarks" sit at the same 16-point pitch as the rows, so only their lack of
    // other cells can keep them out of the table.
    sketch.text(u"Price list", 100, 84, 10); // a title above: not part of the table
    const std::vector<std::vector<std::u16string>> rows = {
        {u"Item", u"Qty", u"Price"},
        {u"Bolts", u"10", u"1,200"},
        {u"Spare parts", u"", u""},
        {u"Nuts", u"250", u"30"},
    };
    double y = 100;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            // An empty string draws no glyph, so the "Spare parts" row has text only in its first
            // column. In the expected reading lines that row has no trailing tabs.
            sketch.text(row[c], 100 + 120 * static_cast<double>(c), y, 10);
        }
        y += 16;
    }
    sketch.text(u"Remarks", 100, y, 10); // after the last full row: not part of it either
    const PageLayout page = sketch.analyse();
    ASSERT_EQ(page.tables.size(), 1U);
    EXPECT_EQ(page.tables[0].rowCount(), 4);
    EXPECT_EQ(readingLines(page),
              (std::vector<std::string>{"Price list", "Item\tQty\tPrice", "Bolts\t10\t1,200",
                                        "Spare parts", "Nuts\t250\t30", "Remarks"}));
}

TEST(PageAnalysisTest, TextWrappedInAnUnruledCellStaysInItsCell) {
    Sketch sketch;
    // Rows 30 points apart; a wrapped line sits 12 points under the line it continues.
    const std::vector<std::vector<std::u16string>> rows = {
        {u"Item", u"Description", u"Unit"},
        {u"", u"", u"price"},
        {u"Bolts", u"Hexagon bolts,", u"1,200"},
        {u"", u"zinc plated", u""},
        {u"Nuts", u"六角ナット", u"30"},
        {u"", u"ステンレス製", u""},
        {u"Washers", u"Flat", u"5"},
    };
    // Each table row has its main line at 100, 130, 160 or 190 and a continuation 12 points below
    // it. The header also wraps, with "price" under "Unit". In the expected reading lines, wrapped
    // Latin lines are joined with a blank and wrapped Japanese lines with nothing, while the cell
    // text keeps a newline.
    const double baselines[] = {100, 112, 130, 142, 160, 172, 190};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < 3; ++c) {
            sketch.text(rows[r][c], 100 + 120 * static_cast<double>(c), baselines[r], 10);
        }
    }
    // Running text set right under the last row reaches across the columns: not a wrap.
    sketch.text(u"All prices exclude tax and are valid for thirty days.", 100, 202, 10);
    const PageLayout page = sketch.analyse();
    ASSERT_EQ(page.tables.size(), 1U);
    const Table& table = page.tables[0];
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.columnCount(), 3);
    for (const TableCell& cell : table.cells) {
        if (cell.row == 1 && cell.column == 1) {
            EXPECT_EQ(utf8(cell.text()), "Hexagon bolts,\nzinc plated");
        }
    }
    EXPECT_EQ(readingLines(page),
              (std::vector<std::string>{"Item\tDescription\tUnit price",
                                        "Bolts\tHexagon bolts, zinc plated\t1,200",
                                        "Nuts\t六角ナットステンレス製\t30", "Washers\tFlat\t5",
                                        "All prices exclude tax and are valid for thirty days."}));
}

TEST(PageAnalysisTest, ARowWithOneCellFilledIsNotTakenForAWrappedLine) {
    // Rows set as tightly as lines of running text: a row holding only its first cell is
    // still a row of its own.
    Sketch sketch;
    // Rows fall every 12 points, the same as the wrapped lines in the test above. "Spare parts"
    // covers 100..152.5, inside the first column, with nothing else on its baseline.
    const std::vector<std::vector<std::u16string>> rows = {
        {u"Item", u"Qty", u"Price"}, {u"Bolts", u"10", u"1,200"}, {u"Nuts", u"250", u"30"},
        {u"Spare parts", u"", u""},  {u"Pins", u"7", u"4"},
    };
    double y = 100;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            sketch.text(row[c], 100 + 120 * static_cast<double>(c), y, 10);
        }
        y += 12;
    }
    const PageLayout page = sketch.analyse();
    ASSERT_EQ(page.tables.size(), 1U);
    EXPECT_EQ(page.tables[0].rowCount(), 5);
    EXPECT_EQ(readingLines(page),
              (std::vector<std::string>{"Item\tQty\tPrice", "Bolts\t10\t1,200", "Nuts\t250\t30",
                                        "Spare parts", "Pins\t7\t4"}));
}

TEST(PageAnalysisTest, PathsOutsideTablesAreLineArtWithTheirColours) {
    Sketch sketch;
    // A fill covering the whole page, drawn first. Since only three shapes are expected, it does
    // not become line art.
    sketch.fill(Rect{0, 0, 612, 792}, Color{255, 255, 255}); // the paper
    sketch.stroke({{50, 50}, {150, 120}}, 2, Color{255, 0, 0});
    sketch.stroke({{200, 50}, {300, 50}, {300, 100}, {200, 100}}, 1, Color{0, 0, 255}, true);
    PagePath triangle;
    triangle.subpaths.push_back(Subpath{{{400, 50}, {450, 120}, {350, 120}}, true});
    triangle.fill = Color{0, 128, 0};
    triangle.stroke = Color{0, 0, 0};
    triangle.strokeWidth = 0.75;
    sketch.page.paths.push_back(triangle);
    const PageLayout page = sketch.analyse();
    // Shapes are expected in drawing order: a red 2-point line, a blue closed four-point path
    // classified as a rectangle, and the green-filled triangle as a closed three-point polyline.
    // No glyphs were drawn, so hasTextLayer is expected to be false.
    ASSERT_EQ(page.lineArt.size(), 3U);
    const Shape& line = page.lineArt[0];
    EXPECT_EQ(line.kind, ShapeKind::Line);
    EXPECT_EQ(line.stroke, (Color{255, 0, 0}));
    EXPECT_EQ(line.strokeWidth, 2);
    EXPECT_FALSE(line.fill);
    const Shape& box = page.lineArt[1];
    EXPECT_EQ(box.kind, ShapeKind::Rectangle);
    EXPECT_EQ(box.bounds.left, 200);
    EXPECT_EQ(box.bounds.bottom, 100);
    const Shape& shape = page.lineArt[2];
    EXPECT_EQ(shape.kind, ShapeKind::Polyline);
    EXPECT_TRUE(shape.closed);
    EXPECT_EQ(shape.fill, (Color{0, 128, 0}));
    EXPECT_EQ(shape.points.size(), 3U);
    EXPECT_TRUE(page.tables.empty());
    EXPECT_FALSE(page.hasTextLayer);
}

TEST(PageAnalysisTest, EveryBlockAndTableIsReadExactlyOnce) {
    Sketch sketch = twoColumnArticle();
    // Only the table's glyphs are copied, moved 500 points down, and its rules are left behind.
    // The quotation text therefore reaches the analysis as unruled text, and whatever it is made
    // into, each block or table must be read exactly once.
    for (const PageGlyph& glyph : quotationTable().page.glyphs) {
        PageGlyph moved = glyph;
        moved.origin.y += 500;
        moved.box.top += 500;
        moved.box.bottom += 500;
        sketch.page.glyphs.push_back(moved);
    }
    const PageLayout page = sketch.analyse();
    std::vector<int> blocks(page.blocks.size()), tables(page.tables.size());
    for (const FlowItem& item : page.readingOrder) {
        ++(item.kind == FlowItem::Kind::Block ? blocks
                                              : tables)[static_cast<std::size_t>(item.index)];
    }
    EXPECT_TRUE(std::all_of(blocks.begin(), blocks.end(), [](int n) { return n == 1; }));
    EXPECT_TRUE(std::all_of(tables.begin(), tables.end(), [](int n) { return n == 1; }));
}

// Pages of random glyphs (Latin and Japanese, upright, turned and vertical, some drawn twice),
// random rules and grids: nothing is lost or read twice, whatever the analysis makes of them.
TEST(PageAnalysisTest, RandomPagesKeepEveryCharacterOnce) {
    // A fixed seed makes every round reproducible; SCOPED_TRACE reports the round number when an
    // expectation fails.
    std::mt19937 random(20261212);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    const std::u16string alphabet = u"AbcXyz019,.%¥日本語の表縦書き【】（）。ー";
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        Sketch sketch;
        // uniform returns values in [low, high), so the truncation gives 0 to 59 words of 1 to 8
        // characters. Taking the alphabet index up to size - 0.01 keeps it below size.
        const int words = static_cast<int>(uniform(0, 60));
        for (int w = 0; w < words; ++w) {
            std::u16string word;
            for (int k = static_cast<int>(uniform(1, 9)); k > 0; --k) {
                word += alphabet[static_cast<std::size_t>(uniform(0, alphabet.size() - 0.01))];
            }
            // Half the words snap to a grid of x 50 + 60k for k 0..7 and y 60 + 14k for k 0..39,
            // so aligned columns and unruled tables can arise. The other half fall anywhere on the
            // page.
            const double x =
                chance(0.5) ? 50 + 60 * static_cast<int>(uniform(0, 8)) : uniform(0, 600);
            const double y =
                chance(0.5) ? 60 + 14 * static_cast<int>(uniform(0, 40)) : uniform(0, 790);
            const double size = chance(0.7) ? 10 : uniform(4, 30);
            // A roll below 0.1 gives a vertical column, below 0.2 stacked glyphs, and below 0.3 a
            // horizontal run whose glyphs are then marked as rotated 90 while their boxes stay
            // horizontal. Above 0.95 the run also gets a faux-bold copy.
            const double roll = uniform(0, 1);
            if (roll < 0.1) {
                sketch.column(word, x, y, size);
            } else if (roll < 0.2) {
                sketch.stacked(word, x, y, size, uniform(0, 3));
            } else {
                const std::size_t first = sketch.page.glyphs.size();
                sketch.text(word, x, y, size);
                if (roll < 0.3) {
                    for (std::size_t g = first; g < sketch.page.glyphs.size(); ++g) {
                        sketch.page.glyphs[g].rotation = 90;
                    }
                }
                if (roll > 0.95) {
                    // Copies like this may be merged, so the checks below count against
                    // page.chars, the analysed characters, rather than the glyphs drawn.
                    sketch.text(word, x + 0.3, y, size); // faux bold
                }
            }
        }
        if (chance(0.5)) { // a grid of rules
            // The grid has 1 to 5 rows 20 points high and 1 to 5 columns 60 wide. Each vertical
            // rule is drawn with probability 0.8, so some grids have open sides or missing
            // dividers.
            const double left = uniform(20, 300), top = uniform(20, 500);
            const int rows = static_cast<int>(uniform(1, 6)),
                      columns = static_cast<int>(uniform(1, 6));
            for (int r = 0; r <= rows; ++r) {
                sketch.stroke({{left, top + 20 * r}, {left + 60 * columns, top + 20 * r}});
            }
            for (int c = 0; c <= columns; ++c) {
                if (chance(0.8)) {
                    sketch.stroke({{left + 60 * c, top}, {left + 60 * c, top + 20 * rows}});
                }
            }
        }
        // Up to four random strokes, which may cut through text or through the grid.
        for (int k = static_cast<int>(uniform(0, 5)); k > 0; --k) {
            sketch.stroke({{uniform(0, 600), uniform(0, 800)}, {uniform(0, 600), uniform(0, 800)}});
        }
        const PageLayout page = sketch.analyse();
        // Blanks, tabs and U+3000 are excluded because the analysis inserts them as separators.
        // Every other character in the reading lines must account for exactly one entry in
        // page.chars.
        std::size_t written = 0;
        for (const std::u16string& line : readingOrderLines(page)) {
            written +=
                static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char16_t c) {
                    return c != u' ' && c != u'\t' && c != u'\u3000';
                }));
        }
        EXPECT_EQ(written, page.chars.size());
        // Counts how often readingOrder names each block and each table; every count must be
        // exactly one.
        std::vector<int> blocks(page.blocks.size()), tables(page.tables.size());
        for (const FlowItem& item : page.readingOrder) {
            ++(item.kind == FlowItem::Kind::Block ? blocks
                                                  : tables)[static_cast<std::size_t>(item.index)];
        }
        EXPECT_TRUE(std::all_of(blocks.begin(), blocks.end(), [](int n) { return n == 1; }));
        EXPECT_TRUE(std::all_of(tables.begin(), tables.end(), [](int n) { return n == 1; }));
        // Marks each grid slot covered by a cell's row and column span, indexed row-major. Every
        // slot must be covered exactly once, so spans neither overlap nor leave holes.
        for (const Table& table : page.tables) {
            std::vector<int> covered(
                static_cast<std::size_t>(table.rowCount() * table.columnCount()));
            for (const TableCell& cell : table.cells) {
                for (int r = cell.row; r < cell.row + cell.rowSpan; ++r) {
                    for (int c = cell.column; c < cell.column + cell.columnSpan; ++c) {
                        ++covered[static_cast<std::size_t>(r * table.columnCount() + c)];
                    }
                }
            }
            EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](int n) { return n == 1; }));
        }
    }
}

} // namespace
