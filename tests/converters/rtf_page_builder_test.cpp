/*
 * Tests characterFormat and buildRtfPage. A Layout::PageLayout built with LayoutPageFixture goes
 * in and Rtf::Section values come out. Each section holds flowing blocks (paragraphs, tables,
 * inline pictures) and anchored objects (lines, rectangles, polylines, positioned pictures, text
 * boxes). The helpers flatten runs to UTF-8 and filter blocks or anchored objects by variant type,
 * so the checks can compare plain text. Each test changes one RtfPageOptions field or one page
 * property and checks how the sections change.
 */
#include "layout_page_fixture.h"
#include "rtf_page_builder.h"

#include <gtest/gtest.h>

using namespace Converter;
using Fixture = LayoutPageFixture;

namespace {

// toUTF8String returns a reference to out; returning by value copies it before out goes away.
std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    return text.toUTF8String(out);
}

// Runs are joined with no separator, so format changes inside a paragraph do not show in the text.
std::string textOf(const Rtf::Paragraph& paragraph) {
    icu::UnicodeString all;
    for (const Rtf::Run& run : paragraph.runs) {
        all += run.text;
    }
    return utf8(all);
}

// Blocks that are not paragraphs, such as tables and pictures, are skipped without leaving a
// trace.
std::vector<std::string> paragraphTexts(const Rtf::Section& section) {
    std::vector<std::string> out;
    for (const Rtf::Block& block : section.blocks) {
        if (const auto* paragraph = std::get_if<Rtf::Paragraph>(&block)) {
            out.push_back(textOf(*paragraph));
        }
    }
    return out;
}

// The pointers point into section.anchored and are only valid while that section lives and is
// unchanged.
template <typename T> std::vector<const T*> anchoredOf(const Rtf::Section& section) {
    std::vector<const T*> out;
    for (const Rtf::Anchored& object : section.anchored) {
        if (const auto* typed = std::get_if<T>(&object)) {
            out.push_back(typed);
        }
    }
    return out;
}

// A heading across the page over a two-column article.
Fixture twoColumnArticle() {
    // The first band, 50 to 70, is one column from 50 to 545. The second band, 80 to 300, has
    // columns 50–280 and 310–545. The two article blocks are given 1, 0 and 1, 1 to match the
    // second band's two columns.
    Fixture fixture;
    fixture.addBand(50, 70, {{50, 545}});
    fixture.addBand(80, 300, {{50, 280}, {310, 545}});
    fixture.addBlock({{Fixture::line(u"Heading", 50, 50)}});
    fixture.addBlock({{Fixture::line(u"Left one", 50, 80), Fixture::line(u"left two", 50, 94)}}, 1,
                     0);
    fixture.addBlock({{Fixture::line(u"右の段", 310, 80), Fixture::line(u"の続き", 310, 94)}}, 1,
                     1);
    return fixture;
}

TEST(RtfPageBuilderTest, FontsFollowTheKindOfThePdfFont) {
    struct Case {
        const char* fontName;
        Layout::FontKind kind;
        Rtf::LatinFace latin;
        Rtf::JapaneseFace japanese;
    };
    // The kind alone does not pick the Latin face: both serif cases are Serif, yet Times-Bold
    // gives Times New Roman while Ryumin-Light gives Century. Monospace pairs Courier New with
    // Gothic.
    const std::vector<Case> cases = {
        {"Times-Bold", Layout::FontKind::Serif, Rtf::LatinFace::TimesNewRoman,
         Rtf::JapaneseFace::Mincho},
        {"Ryumin-Light", Layout::FontKind::Serif, Rtf::LatinFace::Century,
         Rtf::JapaneseFace::Mincho},
        {"GothicBBB-Medium", Layout::FontKind::SansSerif, Rtf::LatinFace::Arial,
         Rtf::JapaneseFace::Gothic},
        {"Courier", Layout::FontKind::Monospace, Rtf::LatinFace::CourierNew,
         Rtf::JapaneseFace::Gothic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontName);
        Layout::TextStyle style;
        style.fontName = c.fontName;
        style.kind = c.kind;
        style.size = 13.5;
        style.bold = true;
        style.color = {10, 20, 30};
        const Rtf::CharacterFormat format = characterFormat(style);
        EXPECT_EQ(format.latinFace, c.latin);
        EXPECT_EQ(format.japaneseFace, c.japanese);
        EXPECT_EQ(format.size, 13.5);
        EXPECT_TRUE(format.bold);
        EXPECT_FALSE(format.italic);
        EXPECT_EQ(format.colour, (Rtf::Colour{10, 20, 30}));
    }
    // A style with no size set comes out at 10.5 points; the italic flag is carried over.
    Layout::TextStyle unsized;
    unsized.italic = true;
    EXPECT_EQ(characterFormat(unsized).size, 10.5);
    EXPECT_TRUE(characterFormat(unsized).italic);
}

TEST(RtfPageBuilderTest, StandardPageFlowsParagraphsInReadingOrder) {
    Fixture fixture(842, 595); // landscape
    Layout::TextStyle bold;
    bold.size = 16;
    bold.bold = true;
    bold.kind = Layout::FontKind::SansSerif;
    const int heading = fixture.addStyle(bold);
    fixture.addBlock({{Fixture::line(u"Title", 60, 40, heading)}});
    fixture.addBlock({{Fixture::line(u"first line", 60, 100), Fixture::line(u"second", 60, 114)},
                      {Fixture::line(u"日本語の", 80, 140), Fixture::line(u"文章です", 60, 154)}});
    // The fixture defines no bands, so the whole page becomes one section.
    const std::vector<Rtf::Section> sections = buildRtfPage(fixture.page(), {});
    ASSERT_EQ(sections.size(), 1u);
    const Rtf::Section& section = sections.front();
    EXPECT_EQ(section.pageWidth, 842);
    EXPECT_EQ(section.pageHeight, 595);
    EXPECT_TRUE(section.newPage);
    EXPECT_EQ(section.columns.count, 1);
    // The margins come from the text: the leftmost line is at 60 and the title's top is at 40.
    EXPECT_EQ(section.margins.left, 60);
    EXPECT_EQ(section.margins.top, 40);
    // The lines of a Latin paragraph are joined with a space; the Japanese lines are joined
    // directly.
    EXPECT_EQ(paragraphTexts(section),
              (std::vector<std::string>{"Title", "first line second", "日本語の文章です"}));
    const auto& title = std::get<Rtf::Paragraph>(section.blocks[0]);
    EXPECT_TRUE(title.runs.front().format.bold);
    EXPECT_EQ(title.runs.front().format.size, 16);
    EXPECT_EQ(title.runs.front().format.latinFace, Rtf::LatinFace::Arial);
    // The gap between the blocks becomes space before the block's first paragraph.
    const auto& body = std::get<Rtf::Paragraph>(section.blocks[1]);
    // 52 is the bottom of the title block, so the body's first paragraph at 100 gets 48 points of
    // space before it.
    EXPECT_EQ(body.spaceBefore, 100 - 52);
    const auto& japanese = std::get<Rtf::Paragraph>(section.blocks[2]);
    // The Japanese paragraph's first line starts at 80 but its second at 60; the paragraph's box
    // starts at 60, the margin, so there is no left indent.
    EXPECT_EQ(japanese.leftIndent, 0); // the paragraph's box starts at the margin

    // A rule further out than the text widens the margins' box; the text keeps its place.
    fixture.page().content = {30, 20, 700, 300};
    const Rtf::Section framed = buildRtfPage(fixture.page(), {}).front();
    EXPECT_EQ(framed.margins.left, 30);
    EXPECT_EQ(framed.margins.top, 20);
    EXPECT_EQ(framed.margins.right, 842 - 700);
    EXPECT_EQ(std::get<Rtf::Paragraph>(framed.blocks[0]).leftIndent, 30);
    EXPECT_EQ(std::get<Rtf::Paragraph>(framed.blocks[0]).spaceBefore, 20);
}

TEST(RtfPageBuilderTest, ColumnsOptionMakesSectionColumnsOrOneColumn) {
    const Fixture fixture = twoColumnArticle();
    RtfPageOptions options;
    options.columns = true;
    // With columns on, the heading band becomes a one-column section that starts the page, and the
    // article band becomes a two-column section on the same page.
    const std::vector<Rtf::Section> columned = buildRtfPage(fixture.page(), options);
    ASSERT_EQ(columned.size(), 2u);
    EXPECT_TRUE(columned[0].newPage);
    EXPECT_FALSE(columned[1].newPage);
    EXPECT_EQ(columned[0].columns.count, 1);
    EXPECT_EQ(columned[1].columns.count, 2);
    // The spacing is the gap between the columns, 310 − 280.
    EXPECT_EQ(columned[1].columns.spacing, 30);
    ASSERT_EQ(columned[1].columns.widths.size(), 2u);
    // Text width 495 = 230 + 30 + 235.
    EXPECT_NEAR(columned[1].columns.widths[0], 230, 0.01);
    EXPECT_NEAR(columned[1].columns.widths[1], 235, 0.01);
    EXPECT_EQ(paragraphTexts(columned[0]), std::vector<std::string>{"Heading"});
    EXPECT_EQ(paragraphTexts(columned[1]),
              (std::vector<std::string>{"Left one left two", "右の段の続き"}));
    EXPECT_FALSE(std::get<Rtf::Paragraph>(columned[1].blocks[0]).columnBreakBefore);
    // The right column's block begins with a column break; the left column's block does not.
    EXPECT_TRUE(std::get<Rtf::Paragraph>(columned[1].blocks[1]).columnBreakBefore);
    // The right column's text starts at its column, not indented from the page's margin.
    EXPECT_EQ(std::get<Rtf::Paragraph>(columned[1].blocks[1]).spaceBefore, 0);
    EXPECT_EQ(std::get<Rtf::Paragraph>(columned[1].blocks[1]).leftIndent, 0);

    options.columns = false;
    // With columns off, everything flows as one column in reading order, with no column breaks.
    const std::vector<Rtf::Section> flat = buildRtfPage(fixture.page(), options);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat[0].columns.count, 1);
    EXPECT_EQ(paragraphTexts(flat[0]),
              (std::vector<std::string>{"Heading", "Left one left two", "右の段の続き"}));
    for (const Rtf::Block& block : flat[0].blocks) {
        EXPECT_FALSE(std::get<Rtf::Paragraph>(block).columnBreakBefore);
        // Each column's text starts at the margin, not where its column stood.
        EXPECT_EQ(std::get<Rtf::Paragraph>(block).leftIndent, 0);
    }
}

TEST(RtfPageBuilderTest, TablesBecomeRtfTablesWithSpansFillsAndRules) {
    Fixture fixture;
    // The arguments are column edges, row edges, then cells as row, column, row span, column span
    // and text. The edges give widths 100, 60 and 80 and rows 20 high; cell 0 spans two rows and
    // cell 1 spans two columns.
    fixture.addTable({100, 200, 260, 340}, {100, 120, 140, 160},
                     {{0, 0, 2, 1, u"品名"},
                      {0, 1, 1, 2, u"数量と金額"},
                      {1, 1, 1, 1, u"10"},
                      {1, 2, 1, 1, u"120,000"},
                      {2, 0, 1, 1, u"ペン"},
                      {2, 1, 1, 1, u""},
                      {2, 2, 1, 1, u"360"}});
    Layout::Table& table = fixture.page().tables.front();
    table.cells[0].fill = Layout::Color{200, 200, 255};
    // Only cell 6's right border is removed; its left rule must stay.
    table.cells[6].borders.right = false;
    const std::vector<Rtf::Section> sections = buildRtfPage(fixture.page(), {});
    ASSERT_EQ(sections.front().blocks.size(), 1u);
    const auto& grid = std::get<Rtf::Table>(sections.front().blocks.front());
    // The table is the only content, so its left edge becomes the margin.
    EXPECT_EQ(grid.left, 0); // the table starts at the margin
    EXPECT_EQ(grid.columnWidths, (std::vector<double>{100, 60, 80}));
    EXPECT_EQ(grid.rowHeights, (std::vector<double>{20, 20, 20}));
    EXPECT_TRUE(grid.ruled);
    ASSERT_EQ(grid.cells.size(), 7u);
    EXPECT_EQ(grid.cells[0].rowSpan, 2);
    EXPECT_EQ(grid.cells[1].columnSpan, 2);
    EXPECT_EQ(grid.cells[0].fill, (Rtf::Colour{200, 200, 255}));
    EXPECT_EQ(textOf(grid.cells[3].paragraphs.front()), "120,000");
    // A cell with empty text gets no paragraph at all.
    EXPECT_TRUE(grid.cells[5].paragraphs.empty());
    EXPECT_FALSE(grid.cells[6].ruleRight);
    EXPECT_TRUE(grid.cells[6].ruleLeft);
}

TEST(RtfPageBuilderTest, UnruledTableStaysUnruled) {
    Fixture fixture;
    // The trailing false makes this table unruled.
    fixture.addTable({100, 200, 300}, {100, 120}, {{0, 0, 1, 1, u"a"}, {0, 1, 1, 1, u"b"}}, false);
    const Rtf::Section section = buildRtfPage(fixture.page(), {}).front();
    const auto& grid = std::get<Rtf::Table>(section.blocks.front());
    EXPECT_FALSE(grid.ruled);
}

TEST(RtfPageBuilderTest, TablesNotAsCellsBecomePicturesOrTabbedRows) {
    Fixture fixture;
    // "Above" sits over the first table, which is pictured; the second table, at 200–220, has no
    // line art and becomes tabbed rows.
    fixture.addBlock({{Fixture::line(u"Above", 100, 80)}});
    fixture.addTable({100, 200, 300}, {100, 120, 140},
                     {{0, 0, 1, 1, u"a"}, {0, 1, 1, 1, u"b"}, {1, 0, 1, 2, u"wide"}});
    fixture.addTable({100, 150, 300}, {200, 220}, {{0, 0, 1, 1, u"x"}, {0, 1, 1, 1, u"y"}});
    Layout::Table& mixed = fixture.page().tables.front();
    mixed.mixedWithLineArt = true;
    // A diagonal inside the pictured table and a rule outside it.
    fixture.page().lineArt.push_back({Layout::ShapeKind::Line,
                                      {{200, 120}, {300, 140}},
                                      false,
                                      Layout::Color{},
                                      std::nullopt,
                                      1,
                                      {200, 120, 300, 140}});
    fixture.page().lineArt.push_back({Layout::ShapeKind::Line,
                                      {{100, 150}, {300, 150}},
                                      false,
                                      Layout::Color{},
                                      std::nullopt,
                                      1,
                                      {100, 150, 300, 150}});
    std::vector<Layout::Rect> rendered;
    // The stub records every region it is asked to draw and returns the same fixed bytes each
    // time.
    fixture.page().renderRegion = [&](const Layout::Rect& region, double) {
        rendered.push_back(region);
        return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x30\0\0\0\x10", 24);
    };
    RtfPageOptions options;
    options.tablesAsCells = false;
    const Rtf::Section section = buildRtfPage(fixture.page(), options).front();
    // Only the mixed table is drawn, from its box 100, 100 to 300, 140.
    ASSERT_EQ(rendered.size(), 1u);
    EXPECT_EQ(rendered[0].left, 100);
    EXPECT_EQ(rendered[0].top, 100);
    EXPECT_EQ(rendered[0].right, 300);
    EXPECT_EQ(rendered[0].bottom, 140);
    // Above, a spacer for the gap to the table, the picture, a spacer, the second table.
    ASSERT_EQ(section.blocks.size(), 5u);
    // The spacer's height is the table's top, 100, minus the bottom of "Above", 92.
    EXPECT_EQ(std::get<Rtf::Paragraph>(section.blocks[1]).exactLineSpacing, 100 - 92);
    EXPECT_TRUE(std::get<Rtf::Paragraph>(section.blocks[1]).runs.empty());
    const auto* picture = std::get_if<Rtf::InlinePicture>(&section.blocks[2]);
    ASSERT_NE(picture, nullptr);
    // The picture keeps the region's size, 200 by 40 points.
    EXPECT_EQ(picture->width, 200);
    EXPECT_EQ(picture->height, 40);
    EXPECT_EQ(picture->picture.pixelWidth, 0x30);
    EXPECT_EQ(picture->picture.pixelHeight, 0x10);
    // This second spacer covers the gap from the picture's bottom at 140 to the second table at
    // 200.
    EXPECT_EQ(std::get<Rtf::Paragraph>(section.blocks[3]).exactLineSpacing, 200 - 140);
    // The table without line art: its text in rows, cells at tab stops.
    const auto& row = std::get<Rtf::Paragraph>(section.blocks[4]);
    EXPECT_EQ(textOf(row), "x\ty");
    // The tab stop at 50 is the second column's offset from the table's left edge, 150 − 100.
    EXPECT_EQ(row.tabStops, std::vector<double>{50});
    // The diagonal is in the picture already; the rule outside stays.
    ASSERT_EQ(anchoredOf<Rtf::Line>(section).size(), 1u);
    EXPECT_EQ(anchoredOf<Rtf::Line>(section).front()->from.y, 150);
    for (const Rtf::Block& block : section.blocks) {
        EXPECT_FALSE(std::holds_alternative<Rtf::Table>(block));
    }

    // Without a renderer the mixed table is kept as text too.
    fixture.page().renderRegion = nullptr;
    // Without a renderer both lines stay, and the mixed table becomes the rows "a\tb" and "wide",
    // with its spanning cell on a row by itself.
    const Rtf::Section unrendered = buildRtfPage(fixture.page(), options).front();
    EXPECT_EQ(anchoredOf<Rtf::Line>(unrendered).size(), 2u);
    EXPECT_EQ(paragraphTexts(unrendered),
              (std::vector<std::string>{"Above", "", "a\tb", "wide", "", "x\ty"}));
}

TEST(RtfPageBuilderTest, LineArtAndImages) {
    Fixture fixture;
    fixture.addBlock({{Fixture::line(u"text", 100, 100)}});
    // The rule is red and 2 wide. The box is filled blue with no stroke. The path is closed, with
    // a default stroke, a green fill and a 0.1 hairline. The invisible line has neither stroke nor
    // fill.
    Layout::Shape rule{Layout::ShapeKind::Line,  {{10, 20}, {200, 20}}, false,
                       Layout::Color{255, 0, 0}, std::nullopt,          2,
                       {10, 20, 200, 20}};
    Layout::Shape box{Layout::ShapeKind::Rectangle,
                      {{10, 30}, {60, 30}, {60, 80}, {10, 80}},
                      true,
                      std::nullopt,
                      Layout::Color{0, 0, 255},
                      0,
                      {10, 30, 60, 80}};
    Layout::Shape path{Layout::ShapeKind::Polyline,
                       {{0, 0}, {5, 5}, {0, 9}},
                       true,
                       Layout::Color{},
                       Layout::Color{0, 255, 0},
                       0.1,
                       {0, 0, 5, 9}};
    Layout::Shape invisible{Layout::ShapeKind::Line,
                            {{0, 0}, {1, 1}},
                            false,
                            std::nullopt,
                            std::nullopt,
                            1,
                            {0, 0, 1, 1}};
    fixture.page().lineArt = {rule, box, path, invisible};
    fixture.page().images.push_back(
        {{300, 300, 400, 350}, Layout::ImageEncoding::Jpeg, "jpeg bytes", 20, 10});
    fixture.page().images.push_back(
        {{0, 0, 595, 842}, Layout::ImageEncoding::Png, "scan bytes", 100, 140});

    RtfPageOptions options;
    const Rtf::Section drawn = buildRtfPage(fixture.page(), options).front();
    const auto lines = anchoredOf<Rtf::Line>(drawn);
    // The invisible line has no stroke and no fill, so only the red rule is drawn.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->to.x, 200);
    EXPECT_EQ(lines[0]->stroke.colour, (Rtf::Colour{255, 0, 0}));
    EXPECT_EQ(lines[0]->stroke.width, 2);
    const auto rectangles = anchoredOf<Rtf::Rectangle>(drawn);
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_FALSE(rectangles[0]->stroke.has_value());
    EXPECT_EQ(rectangles[0]->fill, (Rtf::Colour{0, 0, 255}));
    // 60 − 10 = 50.
    EXPECT_EQ(rectangles[0]->box.width, 50);
    const auto paths = anchoredOf<Rtf::Polyline>(drawn);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->points.size(), 3u);
    EXPECT_TRUE(paths[0]->closed);
    EXPECT_EQ(paths[0]->stroke->width, 0.25); // hairlines stay visible
    const auto pictures = anchoredOf<Rtf::PositionedPicture>(drawn);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->picture.format, Rtf::PictureFormat::Jpeg);
    EXPECT_EQ(pictures[0]->box.left, 300);
    // The JPEG's height is 350 − 300.
    EXPECT_EQ(pictures[0]->box.height, 50);
    EXPECT_FALSE(pictures[0]->behindText);
    // The full-page image, 0, 0 to 595, 842, goes behind the text; the small one stays in front.
    EXPECT_TRUE(pictures[1]->behindText);

    // Without line art the shapes go but both images stay.
    options.lineArt = false;
    const Rtf::Section plain = buildRtfPage(fixture.page(), options).front();
    EXPECT_TRUE(anchoredOf<Rtf::Line>(plain).empty());
    EXPECT_TRUE(anchoredOf<Rtf::Rectangle>(plain).empty());
    EXPECT_TRUE(anchoredOf<Rtf::Polyline>(plain).empty());
    EXPECT_EQ(anchoredOf<Rtf::PositionedPicture>(plain).size(), 2u);
}

TEST(RtfPageBuilderTest, LayoutPriorityPutsEveryBlockInATextBoxAtItsPlace) {
    Fixture fixture = twoColumnArticle();
    fixture.addTable({100, 200, 300}, {400, 420}, {{0, 0, 1, 1, u"c1"}, {0, 1, 1, 1, u"c2"}});
    fixture.page().lineArt.push_back({Layout::ShapeKind::Line,
                                      {{10, 800}, {500, 800}},
                                      false,
                                      Layout::Color{},
                                      std::nullopt,
                                      1,
                                      {10, 800, 500, 800}});
    RtfPageOptions options;
    options.layoutPriority = true;
    // Line art stays off here, yet the page's line at y 800 must still appear among the lines.
    options.lineArt = false; // belongs to the standard conversion
    options.columns = true;
    const std::vector<Rtf::Section> sections = buildRtfPage(fixture.page(), options);
    ASSERT_EQ(sections.size(), 1u);
    const Rtf::Section& section = sections.front();
    // In layout priority nothing flows: the margins are zero and there is one column even though
    // columns is on.
    EXPECT_TRUE(section.blocks.empty());
    EXPECT_EQ(section.margins.left, 0);
    EXPECT_EQ(section.margins.top, 0);
    EXPECT_EQ(section.columns.count, 1);
    const auto boxes = anchoredOf<Rtf::TextBox>(section);
    // Two cell boxes and three block boxes.
    ASSERT_EQ(boxes.size(), 5u);
    // The cell boxes come first, then the heading, left and right blocks, so index 3 is the left
    // column.
    const Rtf::TextBox& left = *boxes[3];
    EXPECT_EQ(left.box.left, 50);
    EXPECT_EQ(left.box.top, 80);
    EXPECT_GE(left.box.width, 48);
    ASSERT_EQ(left.paragraphs.size(), 2u); // one paragraph per line
    EXPECT_EQ(textOf(left.paragraphs[0]), "Left one");
    // 14 is the pitch of the left block's lines, 94 − 80.
    EXPECT_EQ(left.paragraphs[0].exactLineSpacing, 14);
    EXPECT_EQ(textOf(boxes[4]->paragraphs[1]), "の続き");
    EXPECT_EQ(boxes[4]->box.left, 310);
    EXPECT_EQ(textOf(boxes[0]->paragraphs.front()), "c1");
    // Where the cell's text stands (two points into the cell), reaching the cell's sides.
    EXPECT_EQ(boxes[0]->box.left, 102);
    EXPECT_EQ(boxes[0]->box.top, 402);
    EXPECT_EQ(boxes[0]->box.width, 98);
    EXPECT_EQ(boxes[0]->box.height, 18);
    // The table's rules: four sides of two cells; the page's line art.
    EXPECT_EQ(anchoredOf<Rtf::Line>(section).size(), 9u);
}

TEST(RtfPageBuilderTest, LayoutPriorityTurnsVerticalAndRotatedBlocks) {
    Fixture fixture;
    fixture.addBlock({{Fixture::line(u"縦書き", 500, 100)}});
    fixture.page().blocks[0].direction = Layout::WritingDirection::Vertical;
    fixture.addBlock({{Fixture::line(u"rotated", 100, 300)}});
    Layout::TextBlock& turned = fixture.page().blocks[1];
    // A 90-degree rotation must give bottom-to-top flow; the vertical block must give vertical
    // flow.
    turned.rotation = 90;
    turned.box = {100, 300, 112, 342}; // 12 wide, 42 high as shown
    RtfPageOptions options;
    options.layoutPriority = true;
    const Rtf::Section section = buildRtfPage(fixture.page(), options).front();
    const auto boxes = anchoredOf<Rtf::TextBox>(section);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->flow, Rtf::TextFlow::Vertical);
    EXPECT_EQ(boxes[1]->flow, Rtf::TextFlow::BottomToTop);
    // Read upwards from its foot at 342: the box grows upwards and to the right.
    EXPECT_EQ(boxes[1]->box.left, 100);
    EXPECT_NEAR(boxes[1]->box.top + boxes[1]->box.height, 342, 0.01);
    EXPECT_GT(boxes[1]->box.height, 42);
    EXPECT_GT(boxes[1]->box.width, 12);
    // The vertical box grows downwards and to the left.
    EXPECT_EQ(boxes[0]->box.top, 100);
    // The vertical box keeps its right edge fixed and grows to the left.
    EXPECT_NEAR(boxes[0]->box.left + boxes[0]->box.width, 518, 0.01);
}

TEST(RtfPageBuilderTest, VerticalWritingFollowsTheWordRecord) {
    Fixture fixture;
    fixture.addBlock({{Fixture::line(u"見出し", 60, 40)}});
    fixture.addBlock(
        {{Fixture::line(u"縦書きの本文", 500, 100)}, {Fixture::line(u"二段落目", 480, 130)}});
    fixture.page().blocks[1].direction = Layout::WritingDirection::Vertical;
    fixture.page().blocks[1].paragraphs[1].spaceBefore = 8;
    fixture.page().vertical = true;
    // Vertical text keeps no indent or gap measured across the page.
    const std::vector<Rtf::Section> flowing = buildRtfPage(fixture.page(), {});
    // In every paragraph of a vertical page the indent and space before are zero, even where the
    // layout set a gap.
    for (const Rtf::Block& block : flowing.front().blocks) {
        const auto& paragraph = std::get<Rtf::Paragraph>(block);
        EXPECT_EQ(paragraph.leftIndent, 0);
        EXPECT_EQ(paragraph.spaceBefore, 0);
    }
    RtfPageOptions options;
    // Vertical sections need both verticalWriting in the options and a vertical page; either one
    // alone gives a horizontal section.
    EXPECT_FALSE(buildRtfPage(fixture.page(), options).front().vertical);
    options.verticalWriting = true;
    EXPECT_TRUE(buildRtfPage(fixture.page(), options).front().vertical);
    fixture.page().vertical = false;
    EXPECT_FALSE(buildRtfPage(fixture.page(), options).front().vertical);
}

TEST(RtfPageBuilderTest, ColumnsOfVerticalTextFlowInReadingOrder) {
    // A vertical page: its heading column on the right is read before the body to its left.
    // Section columns fill left to right, so the page flows as one column, with or without
    // vertical sections.
    Fixture fixture;
    // The band has a wide column at 100–440 and a narrow one at 480–520. The heading is put in the
    // right column (1) and the body in the left column (0).
    fixture.addBand(40, 800, {{100, 440}, {480, 520}});
    fixture.addBlock({{Fixture::line(u"縦書きの見出し", 490, 40)}}, 0, 1);
    fixture.addBlock({{Fixture::line(u"右の行から読む本文", 420, 40)}}, 0, 0);
    for (Layout::TextBlock& block : fixture.page().blocks) {
        block.direction = Layout::WritingDirection::Vertical;
    }
    fixture.page().vertical = true;
    for (bool verticalWriting : {false, true}) {
        SCOPED_TRACE(verticalWriting ? "vertical sections" : "horizontal sections");
        RtfPageOptions options;
        options.columns = true;
        options.verticalWriting = verticalWriting;
        const std::vector<Rtf::Section> sections = buildRtfPage(fixture.page(), options);
        ASSERT_EQ(sections.size(), 1u);
        // Whether or not vertical sections are on, the page flows as one column with the heading
        // first.
        EXPECT_EQ(sections[0].columns.count, 1);
        EXPECT_EQ(paragraphTexts(sections[0]),
                  (std::vector<std::string>{"縦書きの見出し", "右の行から読む本文"}));
    }
}

TEST(RtfPageBuilderTest, PageWithoutTextIsOneEmptySectionOfItsSize) {
    Fixture fixture(300, 400);
    // A page with no text layer still gives one empty section of its size, in both modes.
    fixture.page().hasTextLayer = false;
    for (const bool layoutPriority : {false, true}) {
        RtfPageOptions options;
        options.layoutPriority = layoutPriority;
        const std::vector<Rtf::Section> sections = buildRtfPage(fixture.page(), options);
        ASSERT_EQ(sections.size(), 1u);
        EXPECT_EQ(sections[0].pageWidth, 300);
        EXPECT_EQ(sections[0].pageHeight, 400);
        EXPECT_TRUE(sections[0].blocks.empty());
    }
}

} // namespace

namespace {

TEST(RtfPageBuilderTest, SectionAfterColumnsStartsBelowTheLongerColumn) {
    Fixture fixture = twoColumnArticle();
    fixture.addBand(200, 220, {{50, 545}});
    // A third, full-width band from 200 to 220 holds a one-cell table, placed in band 2, column 0.
    fixture.addTable({50, 150}, {200, 220}, {{0, 0, 1, 1, u"t"}}, true, 2, 0);
    const std::vector<Rtf::Section> sections = buildRtfPage(fixture.page(), {});
    ASSERT_EQ(sections.size(), 3u);
    // The table's section follows the columns on the same page: three sections in all, with no new
    // page.
    EXPECT_FALSE(sections[2].newPage);
    ASSERT_EQ(sections[2].blocks.size(), 2u);
    // Both columns end at 106: the gap down to the table is kept by a spacer.
    EXPECT_EQ(std::get<Rtf::Paragraph>(sections[2].blocks[0]).exactLineSpacing, 200 - 106);
    EXPECT_TRUE(std::holds_alternative<Rtf::Table>(sections[2].blocks[1]));
}

} // namespace
