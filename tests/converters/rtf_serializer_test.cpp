/*
 * Checks the RTF text that Serializer and TextEscaper produce, comparing control words and their
 * arguments against expected strings. Lengths reach the output as twips, twenty per point, and
 * font sizes as half-points. A Serializer collects fonts and colours while sections are written,
 * so header() is read after section() so that it names what the sections used. serialize joins
 * header and sections into one document.
 */
#include "rtf_serializer.h"

#include <gtest/gtest.h>

using namespace Rtf;

namespace {

Paragraph paragraphOf(const icu::UnicodeString& text, CharacterFormat format = {}) {
    Paragraph paragraph;
    paragraph.runs.push_back({text, format});
    return paragraph;
}

// Uses a fresh Serializer, so colour indices in the result start again from 1.
std::string sectionRtf(const Section& section) {
    Serializer serializer;
    return serializer.section(section);
}

// Counts matches, including overlapping ones, since each search resumes one character after the
// last match.
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(RtfTextTest, EscapesWithCodePage932Fallback) {
    struct Case {
        icu::UnicodeString text;
        std::string rtf;
    };
    const std::vector<Case> cases = {
        {u"plain text", "plain text"},
        {u"a\\b{c}d", "a\\\\b\\{c\\}d"},
        {u"tab\there", "tab\\tab here"},
        {u"two\nlines", "two\\line lines"},
        {u"bell\u0007gone", "bellgone"},
        {u"日本", "\\uc2\\u26085\\'93\\'fa\\u26412\\'96\\'7b"},
        // Half-width katakana is one byte in code page 932.
        {u"ｱ日", "\\u-143\\'b1\\uc2\\u26085\\'93\\'fa"},
        // Not in code page 932: '?' stands in, with the count back at one byte.
        {u"日é", "\\uc2\\u26085\\'93\\'fa\\uc1\\u233?"},
        {u"é", "\\u233?"},
        {u"\uFF21", "\\uc2\\u-223\\'82\\'60"},
        // Windows extensions of the code page: circled digit, IBM kanji, full-width tilde.
        {u"①髙～", "\\uc2\\u9312\\'87\\'40\\u-25895\\'fb\\'fc\\u-162\\'81\\'60"},
        {u"😀", "\\u-10179?\\u-8704?"},
    };
    TextEscaper escaper;
    for (const Case& c : cases) {
        std::string utf8;
        SCOPED_TRACE(c.text.toUTF8String(utf8));
        EXPECT_EQ(escaper.escape(c.text), c.rtf);
    }
}

// twips multiplies points by 20 and rounds to the nearest integer: 10.52 gives 210.4, which rounds
// to 210, and -1.5 gives exactly -30; emus multiplies by 12700.
TEST(RtfTextTest, UnitConversionsRound) {
    EXPECT_EQ(twips(72), 1440);
    EXPECT_EQ(twips(10.52), 210);
    EXPECT_EQ(twips(-1.5), -30);
    EXPECT_EQ(emus(1), 12700);
    EXPECT_EQ(emus(0.5), 6350);
}

TEST(RtfSerializerTest, HeaderNamesJapaneseFontsInCodePage932) {
    Serializer serializer;
    // A section is written first so that the header has the fonts and the page setup to report.
    serializer.section(Section{});
    const std::string header = serializer.header();
    // rfind at position 0 checks that the header starts with the prefix.
    EXPECT_EQ(header.rfind("{\\rtf1\\ansi\\ansicpg932", 0), 0u);
    EXPECT_TRUE(contains(header, "{\\f0\\froman\\fcharset128\\fprq1 \\'82\\'6c\\'82\\'72 "
                                 "\\'96\\'be\\'92\\'a9{\\*\\falt MS Mincho};}"));
    EXPECT_TRUE(contains(header,
                         "{\\f1\\fmodern\\fcharset128\\fprq1 \\'82\\'6c\\'82\\'72 "
                         "\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e{\\*\\falt MS Gothic};}"));
    EXPECT_TRUE(contains(header, "{\\f2\\froman\\fcharset0\\fprq2 Century;}"));
    EXPECT_TRUE(contains(header, "{\\f3\\froman\\fcharset0\\fprq2 Times New Roman;}"));
    EXPECT_TRUE(contains(header, "{\\f4\\fswiss\\fcharset0\\fprq2 Arial;}"));
    // 11906 by 16838 twips is the 595.3 by 841.9-point default page.
    EXPECT_TRUE(contains(header, "\\paperw11906\\paperh16838"));
}

// 14.5 points becomes \fs29 in half-points; colours are numbered in the order of first use, so the
// red used again in the third run reuses \cf1.
TEST(RtfSerializerTest, RunsCarryFaceSizeStyleAndColour) {
    CharacterFormat format;
    format.japaneseFace = JapaneseFace::Gothic;
    format.latinFace = LatinFace::Arial;
    format.size = 14.5;
    format.bold = true;
    format.italic = true;
    format.colour = {255, 0, 0};
    Section section;
    section.blocks.push_back(paragraphOf(u"Red", format));
    format.colour = {0, 0, 255};
    format.bold = false;
    format.italic = false;
    format.latinFace = LatinFace::TimesNewRoman;
    format.japaneseFace = JapaneseFace::Mincho;
    section.blocks.push_back(paragraphOf(u"Blue", format));
    format.colour = {255, 0, 0};
    section.blocks.push_back(paragraphOf(u"Red again", format));

    Serializer serializer;
    const std::string body = serializer.section(section);
    EXPECT_TRUE(contains(body, "{\\loch\\f4\\hich\\f4\\dbch\\f1\\fs29\\b\\i\\cf1 Red}"));
    EXPECT_TRUE(contains(body, "{\\loch\\f3\\hich\\f3\\dbch\\f0\\fs29\\cf2 Blue}"));
    EXPECT_TRUE(contains(body, "{\\loch\\f3\\hich\\f3\\dbch\\f0\\fs29\\cf1 Red again}"));
    EXPECT_TRUE(contains(serializer.header(),
                         "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"));
}

// Margins are given as left, right, top and bottom: 36, 54, 18 and 27 points become 720, 1080, 360
// and 540 twips.
TEST(RtfSerializerTest, SectionsCarryPageSetupColumnsAndBreaks) {
    Section portrait;
    portrait.margins = {36, 54, 18, 27};
    portrait.blocks.push_back(paragraphOf(u"one"));
    Section landscape;
    landscape.pageWidth = 841.9;
    landscape.pageHeight = 595.3;
    landscape.columns.count = 2;
    landscape.columns.spacing = 18;
    landscape.blocks.push_back(paragraphOf(u"two"));
    Section unequal;
    // Two columns 12 points apart with widths 300 and 150 give \colsx240 and widths of 6000 and
    // 3000 twips.
    unequal.columns = {2, 12, {300, 150}};
    unequal.vertical = true;
    Paragraph broken = paragraphOf(u"right");
    broken.columnBreakBefore = true;
    unequal.blocks.push_back(broken);

    Serializer serializer;
    const std::string first = serializer.section(portrait);
    const std::string second = serializer.section(landscape);
    const std::string third = serializer.section(unequal);
    EXPECT_EQ(first.rfind("\\sectd\\sbkpage\\pgwsxn11906\\pghsxn16838\\marglsxn720\\margrsxn1080"
                          "\\margtsxn360\\margbsxn540\\cols1\n",
                          0),
              0u);
    // Every section after the first begins with \sect to end the one before it.
    EXPECT_EQ(second.rfind("\\sect\\sectd\\sbkpage\\pgwsxn16838\\pghsxn11906", 0), 0u);
    // A landscape page, wider than it is tall, gets \lndscpsxn, and its width and height stay as
    // given.
    EXPECT_TRUE(contains(second, "\\lndscpsxn\\cols2\\colsx360\n"));
    EXPECT_FALSE(contains(first, "\\lndscpsxn"));
    EXPECT_TRUE(contains(third, "\\cols2\\colsx240\\colno1\\colw6000\\colsr240"
                                "\\colno2\\colw3000\\stextflow1\n"));
    // columnBreakBefore writes \column ahead of the paragraph's first run.
    EXPECT_TRUE(contains(third, "\\column {"));
    // The file's default page is the first section's.
    EXPECT_TRUE(contains(serializer.header(), "\\paperw11906\\paperh16838\\margl720\\margr1080"));
}

TEST(RtfSerializerTest, EmptySectionStillHasAParagraph) {
    EXPECT_TRUE(contains(sectionRtf(Section{}), "\\par"));
}

// Cell boundaries are cumulative twips: widths 50, 60 and 70 give \cellx1000, 2200 and 3600. A row
// height of 20 gives \trrh400, and a height of 0 writes no \trrh.
TEST(RtfSerializerTest, TableSpansBecomeWideCellsAndVerticalMerges) {
    // +-----+-----------+
    // | A   | B (2 col) |
    // |     +-----+-----+
    // | (2) | C   | D   |
    // +-----+-----+-----+
    Table grid;
    grid.columnWidths = {50, 60, 70};
    grid.rowHeights = {20, 0};
    grid.cells.push_back({0, 0, 2, 1, {paragraphOf(u"A")}, Colour{0, 255, 0}});
    grid.cells.push_back({0, 1, 1, 2, {paragraphOf(u"B")}, {}});
    grid.cells.push_back({1, 1, 1, 1, {paragraphOf(u"C"), paragraphOf(u"C2")}, {}});
    grid.cells.push_back({1, 2, 1, 1, {paragraphOf(u"D")}, {}});
    // This cell takes a grid place already filled by C, so its text must not appear in the output.
    grid.cells.push_back({1, 1, 1, 1, {paragraphOf(u"overlaps C")}, {}});
    Section section;
    section.blocks.push_back(grid);

    const std::string body = sectionRtf(section);
    const std::string border = "\\brdrs\\brdrw10";
    const std::string borders =
        "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border;
    // In row 0 the two-column B is one cell ending at 3600, and A opens a vertical merge; in row 1
    // A continues the merge and keeps its fill, and C and D are separate cells.
    EXPECT_TRUE(contains(body, "\\trowd\\trgaph28\\trleft0\\trrh400\\clvmgf" + borders +
                                   "\\clcbpat1\\cellx1000" + borders + "\\cellx3600\n"));
    EXPECT_TRUE(contains(body, "\\trowd\\trgaph28\\trleft0\\clvmrg" + borders +
                                   "\\clcbpat1\\cellx1000" + borders + "\\cellx2200" + borders +
                                   "\\cellx3600\n"));
    // A cell's paragraphs are separated by \par, and only the last ends with \cell; each restarts
    // with \pard\plain\intbl.
    EXPECT_TRUE(contains(body, " {\\loch\\f2\\hich\\f2\\dbch\\f0\\fs21 C}\\par\n"
                               "\\pard\\plain\\intbl\\ql\\sl-273\\slmult0\\fs21 "
                               "{\\loch\\f2\\hich\\f2\\dbch\\f0\\fs21 C2}\\cell\n"));
    // Lines in cells at a fixed pitch from their size (10.5 points: 13.65), so that Japanese
    // and Latin cells of one row share their baseline.
    EXPECT_FALSE(contains(body, "\\intbl\\ql\\fs21"));
    EXPECT_FALSE(contains(body, "overlaps"));
    // Two grid rows give two \row, no matter how many cells span.
    EXPECT_EQ(occurrences(body, "\\row\n"), 2);
    // A table is never the last thing in a section.
    EXPECT_EQ(body.substr(body.size() - 5), "\\par\n");
}

// ruled false drops every border control word but still writes the cell boundary.
TEST(RtfSerializerTest, UnruledTableHasNoBorders) {
    Table grid;
    grid.columnWidths = {50};
    grid.ruled = false;
    grid.cells.push_back({0, 0, 1, 1, {paragraphOf(u"x")}, {}});
    Section section;
    section.blocks.push_back(grid);
    EXPECT_FALSE(contains(sectionRtf(section), "\\clbrdr"));
    EXPECT_TRUE(contains(sectionRtf(section), "\\cellx1000"));
}

// Every anchored object is positioned against the page, and its coordinates become shape bounds in
// twips.
TEST(RtfSerializerTest, DrawingObjectsAreAnchoredToThePage) {
    Section section;
    section.blocks.push_back(paragraphOf(u"body"));
    section.anchored.push_back(Line{{100, 50}, {20, 80}, {{0, 0, 255}, 2}});
    section.anchored.push_back(Rectangle{{10, 20, 30, 40}, std::nullopt, Colour{255, 128, 0}});
    section.anchored.push_back(Polyline{{{0, 0}, {10, 5}, {0, 10}}, true, Stroke{}, Colour{}});
    const std::string body = sectionRtf(section);

    // The line's box is (20,50)-(100,80); it rises from left to right, so it is flipped.
    EXPECT_TRUE(contains(body, "\\shpleft400\\shptop1000\\shpright2000\\shpbottom1600"
                               "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore"));
    // Colours are written as red + 256 × green + 65536 × blue: blue gives 16711680, and orange
    // (255, 128, 0) gives 255 + 32768 = 33023. The width of 2 points is 25400 EMUs.
    EXPECT_TRUE(contains(body, "{\\sp{\\sn shapeType}{\\sv 20}}{\\sp{\\sn fFlipH}{\\sv 1}}"
                               "{\\sp{\\sn fLine}{\\sv 1}}{\\sp{\\sn lineColor}{\\sv 16711680}}"
                               "{\\sp{\\sn lineWidth}{\\sv 25400}}"));
    EXPECT_TRUE(contains(body, "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fLine}{\\sv 0}}"
                               "{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 33023}}"));
    // Polyline vertices are given in twips, so (10, 5) is written as (200, 100).
    EXPECT_TRUE(contains(body, "{\\sp{\\sn pVerticies}{\\sv 8;3;(0,0);(200,100);(0,200)}}"
                               "{\\sp{\\sn pSegmentInfo}{\\sv 2;4;16384;2;24577;32768}}"));
    EXPECT_TRUE(contains(body, "{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn posrelv}{\\sv 1}}"));
    // All in the first paragraph, before its text.
    EXPECT_LT(body.rfind("\\shp"), body.find("body"));
    // Anchors share the section's one paragraph, so no extra \par is written for them.
    EXPECT_EQ(occurrences(body, "\\par\n"), 1);
}

// A table cannot carry the anchors, so a paragraph holding the shapes is written ahead of its
// first row.
TEST(RtfSerializerTest, AnchorsGetTheirOwnParagraphBeforeATable) {
    Table grid;
    grid.columnWidths = {50};
    grid.cells.push_back({0, 0, 1, 1, {paragraphOf(u"cell")}, {}});
    Section section;
    section.blocks.push_back(grid);
    section.anchored.push_back(Rectangle{{10, 20, 30, 40}, Stroke{}, std::nullopt});
    const std::string body = sectionRtf(section);
    EXPECT_LT(body.find("\\shp"), body.find("\\par\n"));
    EXPECT_LT(body.find("\\par\n"), body.find("\\trowd"));
}

// The text box's bounds run from (100, 200) to (250, 230), that is 2000, 4000, 5000 and 4600
// twips. Pictures set their goal size from the given points (40 by 30 gives 800 by 600) and write
// their bytes in hex.
TEST(RtfSerializerTest, TextBoxesAndPictures) {
    TextBox box;
    box.box = {100, 200, 150, 30};
    box.paragraphs.push_back(paragraphOf(u"inside"));
    box.flow = TextFlow::Vertical;
    Picture png{PictureFormat::Png, std::string("\x89PNG\x00\xff", 6), 4, 3};
    Section section;
    section.anchored.push_back(box);
    section.anchored.push_back(PositionedPicture{png, {0, 0, 40, 30}});
    section.blocks.push_back(
        InlinePicture{{PictureFormat::Jpeg, "\xff\xd8", 8, 8}, 20, 10, Alignment::Center});
    const std::string body = sectionRtf(section);
    EXPECT_TRUE(contains(body, "\\shpleft2000\\shptop4000\\shpright5000\\shpbottom4600"));
    EXPECT_TRUE(contains(body, "{\\sp{\\sn shapeType}{\\sv 202}}"));
    EXPECT_TRUE(contains(body, "{\\sp{\\sn txflTextFlow}{\\sv 1}}{\\shptxt \\pard\\plain\\ql"));
    EXPECT_TRUE(contains(body, " inside}\\par\n}}}"));
    EXPECT_TRUE(contains(body, "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fLine}{\\sv 0}}"
                               "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw4\\pich3\\picwgoal800"
                               "\\pichgoal600\n89504e4700ff}}}"));
    EXPECT_TRUE(contains(body, "\\pard\\plain\\qc {\\pict\\jpegblip\\picw8\\pich8\\picwgoal400"
                               "\\pichgoal200\nffd8}\\par\n"));
}

// After a backslash the scanner skips one character, so escaped braces and the first letter of a
// control word never count toward depth.
TEST(RtfSerializerTest, WholeDocumentIsOneBalancedGroup) {
    Document document;
    document.sections.resize(2);
    document.sections[0].blocks.push_back(paragraphOf(u"{braces} \\ and 日本"));
    const std::string rtf = serialize(document);
    int depth = 0;
    bool closedEarly = false;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i; // an escaped character or the first letter of a control word
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}') {
            // Depth reaching zero with more than the final "}\n" left means the outer group closed
            // before the end of the text.
            closedEarly = closedEarly || (--depth == 0 && i + 2 < rtf.size());
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_FALSE(closedEarly);
    EXPECT_EQ(rtf.substr(rtf.size() - 2), "}\n");
    EXPECT_TRUE(contains(rtf, "\\sect\\sectd"));
}

} // namespace

namespace {

// Exact spacing 14 gives \sl-280, tabs at 100 and 250.5 give 2000 and 5010 twips, spaceBefore 6
// gives \sb120, and the indents 12 and -6 give \li240 and \fi-120.
TEST(RtfSerializerTest, ParagraphSpacingTabsAndContinuousSections) {
    Paragraph row = paragraphOf(u"a\tb");
    row.exactLineSpacing = 14;
    row.tabStops = {100, 250.5};
    row.spaceBefore = 6;
    row.leftIndent = 12;
    row.firstLineIndent = -6;
    row.alignment = Alignment::Right;
    Section section;
    section.newPage = false;
    section.blocks.push_back(row);
    const std::string body = sectionRtf(section);
    // newPage false starts the section with \sbknone instead of \sbkpage.
    EXPECT_EQ(body.rfind("\\sectd\\sbknone", 0), 0u);
    EXPECT_TRUE(contains(body, "\\pard\\plain\\qr\\li240\\fi-120\\sb120\\sl-280\\slmult0"
                               "\\tx2000\\tx5010\\fs21 {"));
    EXPECT_TRUE(contains(body, " a\\tab b}"));
}

// Each cell writes only the sides it keeps, always in the order top, left, bottom, right; a rule
// width of 1 point gives \brdrw20, and the rule colour gets index 1.
TEST(RtfSerializerTest, CellsRuleOnlyTheirRuledSides) {
    Table grid;
    grid.columnWidths = {50, 50};
    grid.ruleWidth = 1;
    grid.ruleColour = {0, 0, 128};
    TableCell left{0, 0, 1, 1, {paragraphOf(u"l")}, {}};
    left.ruleRight = false;
    left.ruleLeft = false;
    TableCell right{0, 1, 1, 1, {paragraphOf(u"r")}, {}};
    right.ruleTop = false;
    grid.cells = {left, right};
    Section section;
    section.blocks.push_back(grid);
    const std::string border = "\\brdrs\\brdrw20\\brdrcf1";
    EXPECT_TRUE(contains(sectionRtf(section), "\\clbrdrt" + border + "\\clbrdrb" + border +
                                                  "\\cellx1000\\clbrdrl" + border + "\\clbrdrb" +
                                                  border + "\\clbrdrr" + border + "\\cellx2000"));
}

TEST(RtfSerializerTest, LineArtStandsBehindTextAndTextBoxesInFront) {
    TextBox box;
    box.box = {0, 0, 10, 10};
    box.flow = TextFlow::TopToBottom;
    Section section;
    section.anchored.push_back(Rectangle{{0, 0, 10, 10}, Stroke{}, std::nullopt});
    section.anchored.push_back(box);
    const std::string body = sectionRtf(section);
    const auto textBox = body.find("{\\sv 202}");
    ASSERT_NE(textBox, std::string::npos);
    // The first and last \shpfblwtxt1 are at the same place, so only the rectangle sits behind
    // text; the text box after it gets \shpfblwtxt0.
    EXPECT_EQ(body.find("\\shpfblwtxt1"), body.rfind("\\shpfblwtxt1"));
    EXPECT_LT(body.find("\\shpfblwtxt1"), body.find("{\\sv 1}}"));
    EXPECT_LT(body.find("\\shpfblwtxt0"), textBox);
    EXPECT_GT(body.find("\\shpfblwtxt0"), body.find("\\shpfblwtxt1"));
    EXPECT_TRUE(contains(body, "{\\sp{\\sn txflTextFlow}{\\sv 3}}"));
}

// Courier New becomes a sixth font, \f5, added to the font table beside the ones the header always
// names.
TEST(RtfSerializerTest, MonospacedRunsUseCourierNew) {
    CharacterFormat format;
    format.latinFace = LatinFace::CourierNew;
    format.japaneseFace = JapaneseFace::Gothic;
    Section section;
    section.blocks.push_back(paragraphOf(u"code", format));
    Serializer serializer;
    EXPECT_TRUE(
        contains(serializer.section(section), "{\\loch\\f5\\hich\\f5\\dbch\\f1\\fs21 code}"));
    EXPECT_TRUE(contains(serializer.header(), "{\\f5\\fmodern\\fcharset0\\fprq1 Courier New;}"));
}

} // namespace
