// Each reading option visibly changes the Word output of one sample page: the converter program
// writes the RTF, LibreOffice Writer lays it out, poppler reads the result.
#include "converter_harness.h"
#include "image_page_pdf.h"
#include "office_render.h"
#include "option_sample_pdf.h"
#include "pdf_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using OfficeRender::PlacedWord;
using OfficeRender::RenderedDocument;

namespace {

// Each field is copied into the option record at the word offset in its comment; all zeros is the
// standard conversion.
struct ReadOptions {
    std::uint32_t columns = 0; // word 12: 0 reproduces columns
    std::uint32_t tables = 0;  // word 16: 1 keeps tables out of cells
    std::uint32_t lineArt = 0; // word 20: 1 leaves line art out
    std::uint32_t mode = 0;    // word 28: non-zero is layout priority
};

class RtfOptionsTest : public testing::Test {
protected:
    // gtest builds a fresh fixture for each test, so every test gets its own harness directory and
    // its own copy of the sample PDF.
    RtfOptionsTest() {
        m_source = m_harness.file("sample.pdf");
        writeOptionSamplePdf(m_source);
    }

    // Converts the sample with the options; the RTF is kept in m_rtf, the layout returned.
    std::unique_ptr<RenderedDocument> convert(const ReadOptions& options, const std::string& name) {
        // The record is 328 zero bytes with the words at offsets 4 and 8 set to 1 and four words
        // taken from the options. It is stored before the conversion runs so that the converter
        // program reads it.
        std::vector<std::uint8_t> record(328, 0);
        putWord(record, 4, 1);
        putWord(record, 8, 1);
        putWord(record, 12, options.columns);
        putWord(record, 16, options.tables);
        putWord(record, 20, options.lineArt);
        putWord(record, 28, options.mode);
        m_harness.storeRawReadOption(record);
        const std::string output = m_harness.file(name + ".doc");
        // A bad exit only fails the expectation; the output is still read and laid out so the
        // later checks report too.
        const TestFixtures::ExitStatus status =
            m_harness.convert(ConverterHarness::program("Outdoc.exe"), m_source, output);
        EXPECT_TRUE(status.exited && status.code == 0);
        m_rtf = TestFixtures::readFile(output);
        // The name keeps the files of each conversion apart in the harness directory.
        return std::make_unique<RenderedDocument>(m_harness.dir(), name, m_rtf);
    }

    // A plain substring search on the raw RTF, so control words such as \cols2 can be checked
    // directly.
    bool rtfHas(const std::string& part) const { return m_rtf.find(part) != std::string::npos; }

    // Returns the first word with exactly this text. Throwing instead of returning makes a missing
    // word end the test with its text in the message.
    static const PlacedWord& word(const std::vector<PlacedWord>& words, const std::string& text) {
        const auto found = std::find_if(words.begin(), words.end(),
                                        [&](const PlacedWord& w) { return w.text == text; });
        if (found == words.end()) {
            throw std::runtime_error("no word \"" + text + "\" in the rendered document");
        }
        return *found;
    }

    // The lowest of the words with this text.
    static const PlacedWord& lowest(const std::vector<PlacedWord>& words, const std::string& text) {
        // Starts from the first match, which throws if there is none, then keeps whichever match
        // has the larger top, since top grows down the page.
        const PlacedWord* found = &word(words, text);
        for (const PlacedWord& w : words) {
            if (w.text == text && w.top > found->top) {
                found = &w;
            }
        }
        return *found;
    }

    static bool hasWord(const std::vector<PlacedWord>& words, const std::string& text) {
        return std::any_of(words.begin(), words.end(),
                           [&](const PlacedWord& w) { return w.text == text; });
    }

    // The colour is packed as 0xRRGGBB. It counts as red when red is above 200 and green and blue
    // are below 80: 0xFF0000 passes, but 0xFF8080 fails on its green of 128.
    static bool isRed(unsigned colour) {
        return (colour >> 16 & 0xFF) > 200 && (colour >> 8 & 0xFF) < 80 && (colour & 0xFF) < 80;
    }

    ConverterHarness m_harness;
    std::string m_source;
    std::string m_rtf;
};

TEST_F(RtfOptionsTest, StandardConversionReproducesColumnsTableAndLineArt) {
    // All-zero options: columns reproduced, tables as cells, line art kept, standard mode.
    const auto rendered = convert({}, "standard");
    EXPECT_TRUE(rtfHas("\\cols2"));
    EXPECT_TRUE(rtfHas("\\trowd"));
    const std::vector<PlacedWord> words = rendered->words();
    // Columns side by side below the heading.
    const PlacedWord& alpha = word(words, "Alpha");
    const PlacedWord& beta = word(words, "Beta");
    // Word sets the heading above the left column a little taller than the PDF does.
    EXPECT_NEAR(beta.top, alpha.top, 6);
    // Beta stands level with Alpha and far to its right, so the two columns sit side by side.
    EXPECT_GT(beta.left, 280);
    EXPECT_GT(alpha.top, word(words, "Quarterly").bottom);
    // A real table: the cells of a row on one line, in their columns.
    const PlacedWord& pen = word(words, "Pen");
    const PlacedWord& amount = word(words, "120,000");
    EXPECT_NEAR(pen.top, amount.top, 2);
    // The amount's cell starts about 250 points to the right of the pen's cell.
    EXPECT_NEAR(amount.left - pen.left, 250, 6);
    EXPECT_GT(pen.top, word(words, "Item").bottom);
    // Line art: the red rectangle.
    EXPECT_TRUE(isRed(rendered->pixel(0, 450, 630)));
    EXPECT_EQ(rendered->pageSizes().size(), 1u);
}

TEST_F(RtfOptionsTest, WithoutColumnsTheArticleIsOneColumnInReadingOrder) {
    // A columns word of 1 turns column reproduction off.
    const auto rendered = convert({1, 0, 0, 0}, "one-column");
    EXPECT_FALSE(rtfHas("\\cols2"));
    const std::vector<PlacedWord> words = rendered->words();
    const PlacedWord& alpha = word(words, "Alpha");
    const PlacedWord& beta = word(words, "Beta");
    EXPECT_LT(beta.left, 100);
    // Beta must start below the last "Left" word, so the whole left column is read before the
    // right one.
    EXPECT_GT(beta.top, lowest(words, "Left").bottom); // after the whole left column
    EXPECT_GT(alpha.top, word(words, "Quarterly").bottom);
}

TEST_F(RtfOptionsTest, TablesNotAsCellsPlaceTheTableWithItsDiagonalAsAPicture) {
    const auto rendered = convert({0, 1, 0, 0}, "table-picture");
    EXPECT_FALSE(rtfHas("\\trowd"));
    EXPECT_TRUE(rtfHas("\\pngblip"));
    // The only image is the picture of the table.
    EXPECT_EQ(rendered->imageCount(), 1);
    const std::vector<PlacedWord> words = rendered->words();
    EXPECT_FALSE(hasWord(words, "120,000")); // drawn in the picture, not text
    EXPECT_TRUE(hasWord(words, "Alpha"));
}

TEST_F(RtfOptionsTest, NoLineArtLeavesTheRectangleOut) {
    const auto rendered = convert({0, 0, 1, 0}, "no-line-art");
    EXPECT_FALSE(isRed(rendered->pixel(0, 450, 630)));
    // Turning line art off leaves the table's cells in place.
    EXPECT_TRUE(rtfHas("\\trowd")); // tables are not line art
}

TEST_F(RtfOptionsTest, LayoutPriorityPlacesTextExactlyInTextBoxes) {
    // In layout priority mode neither RTF tables nor section columns appear.
    const auto rendered = convert({0, 0, 0, 1}, "layout");
    EXPECT_TRUE(rtfHas("{\\sv 202}"));
    EXPECT_FALSE(rtfHas("\\trowd"));
    EXPECT_FALSE(rtfHas("\\cols2"));
    const std::vector<PlacedWord> words = rendered->words();
    // Each entry is a word with its expected left and top. A left of 0 means only the top is
    // checked, as for "closes".
    const std::pair<const char*, std::pair<double, double>> expected[] = {
        {"Quarterly", {50, 53}}, {"Alpha", {50, 101}}, {"Beta", {310, 101}},
        {"closes", {0, 223}},    {"Pen", {54, 325}},   {"120,000", {304, 325}}};
    for (const auto& [text, place] : expected) {
        SCOPED_TRACE(text);
        const PlacedWord& found = word(words, text);
        if (place.first > 0) {
            EXPECT_NEAR(found.left, place.first, 4);
        }
        EXPECT_NEAR(found.top, place.second, 5);
    }
    // Line art stays in layout priority mode.
    EXPECT_TRUE(isRed(rendered->pixel(0, 450, 630)));
    EXPECT_EQ(rendered->pageSizes().size(), 1u);
}

} // namespace

namespace {

TEST(RtfQuotationTest, ShippedQuotationSampleHoldsARealTable) {
    ConverterHarness harness;
    const std::string source = harness.file("quotation.pdf");
    // The sample program writes quotation.pdf itself; it must succeed before there is anything to
    // convert.
    ASSERT_EQ(TestFixtures::runProgram({DROPVERTER_SAMPLE_PROGRAM, source}).code, 0);
    const std::string output = harness.file("quotation.doc");
    ASSERT_EQ(harness.convert(ConverterHarness::program("Outdoc.exe"), source, output).code, 0);
    const std::string rtf = TestFixtures::readFile(output);
    int rows = 0;
    // The search restarts one character past each hit, so every "\row" followed by a newline is
    // counted once.
    for (auto at = rtf.find("\\row\n"); at != std::string::npos; at = rtf.find("\\row\n", at + 1)) {
        ++rows;
    }
    EXPECT_EQ(rows, 5);

    const RenderedDocument rendered(harness.dir(), "quotation", rtf);
    const std::vector<PlacedWord> words = rendered.words();
    // Works like the fixture's word lookup; this test has no fixture.
    const auto find = [&](const std::string& text) -> const PlacedWord& {
        const auto found = std::find_if(words.begin(), words.end(),
                                        [&](const PlacedWord& w) { return w.text == text; });
        if (found == words.end()) {
            throw std::runtime_error("no word \"" + text + "\"");
        }
        return *found;
    };
    // Header and first row: each cell in its column, the rows in order.
    const PlacedWord& name = find("品名");
    const PlacedWord& quantity = find("数量");
    const PlacedWord& amount = find("金額（円）");
    const PlacedWord& licence = find("PDF"); // "PDF変換ライセンス"
    const PlacedWord& ten = find("10");
    const PlacedWord& price = find("120,000");
    EXPECT_NEAR(name.top, quantity.top, 1);
    EXPECT_NEAR(name.top, amount.top, 1);
    EXPECT_LT(name.left, quantity.left);
    EXPECT_LT(quantity.left, amount.left);
    EXPECT_TRUE(onOneLine(licence, ten));
    EXPECT_TRUE(onOneLine(licence, price));
    // A one-point tolerance lets the first row touch the header's bottom edge.
    EXPECT_GT(licence.top, name.bottom - 1);
    EXPECT_NEAR(licence.left, name.left, 2);
    // The next row's amount stands below the first row's price.
    EXPECT_GT(find("174,000").top, price.bottom);
    EXPECT_LT(find("御見積書").bottom, name.top);
}

} // namespace

namespace {

TEST(RtfPicturesTest, ImagesOfThePageArePicturesAtTheirPlace) {
    ConverterHarness harness;
    const std::string source = harness.file("logo.pdf");
    // The image colour fills a box with left 300, top 400, 120 wide and 60 high. The RTF goal
    // sizes 2400 and 1200 are those sizes in twips, 120 × 20 and 60 × 20.
    TestFixtures::writeFile(source, imagePagePdf(0x00A0FF, 300, 400, 120, 60));
    // Both the standard mode and layout priority must place the image the same way.
    for (const std::uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode == 0 ? "standard" : "layout priority");
        harness.storeReadOption("", mode);
        const std::string name = "logo" + std::to_string(mode);
        const std::string output = harness.file(name + ".doc");
        ASSERT_EQ(harness.convert(ConverterHarness::program("Outdoc.exe"), source, output).code, 0);
        const std::string rtf = TestFixtures::readFile(output);
        EXPECT_NE(rtf.find("\\pngblip\\picw8\\pich8\\picwgoal2400\\pichgoal1200"),
                  std::string::npos);
        const RenderedDocument rendered(harness.dir(), name, rtf);
        EXPECT_EQ(rendered.imageCount(), 1);
        // x 360, y 430 is inside the box; x 295 is left of it and y 465 is below its bottom at
        // 460, so both are white.
        EXPECT_EQ(rendered.pixel(0, 360, 430), 0x00A0FFu);
        EXPECT_EQ(rendered.pixel(0, 295, 430), 0xFFFFFFu);
        EXPECT_EQ(rendered.pixel(0, 360, 465), 0xFFFFFFu);
    }
}

} // namespace

namespace {

TEST(RtfPagesTest, EachPageKeepsItsSizeAndOrientation) {
    ConverterHarness harness;
    const std::string source = harness.file("pages.pdf");
    // The sample has a landscape page followed by a Letter page, so the first section must carry
    // \lndscpsxn.
    writeLandscapeSamplePdf(source);
    const std::string output = harness.file("pages.doc");
    ASSERT_EQ(harness.convert(ConverterHarness::program("Outdoc.exe"), source, output).code, 0);
    const std::string rtf = TestFixtures::readFile(output);
    EXPECT_NE(rtf.find("\\lndscpsxn"), std::string::npos);
    const RenderedDocument rendered(harness.dir(), "pages", rtf);
    const std::vector<OfficeRender::PageSize> sizes = rendered.pageSizes();
    ASSERT_EQ(sizes.size(), 2u);
    // 841.89 by 595.28 points is A4 turned on its side; 612 by 792 is Letter.
    EXPECT_NEAR(sizes[0].width, 841.89, 1);
    EXPECT_NEAR(sizes[0].height, 595.28, 1);
    EXPECT_NEAR(sizes[1].width, 612, 1);
    EXPECT_NEAR(sizes[1].height, 792, 1);
    const std::vector<PlacedWord> words = rendered.words();
    // Returns the page of the first word with this text, or -1 when no word has it.
    const auto onPage = [&](const std::string& text) {
        for (const PlacedWord& word : words) {
            if (word.text == text) {
                return word.page;
            }
        }
        return -1;
    };
    EXPECT_EQ(onPage("Landscape"), 0);
    EXPECT_EQ(onPage("Letter"), 1);
}

} // namespace

namespace {

TEST(RtfVerticalTest, VerticalPdfTextStaysVertical) {
    ConverterHarness harness;
    const std::string source = harness.file("vertical.pdf");
    TestFixtures::writeFile(source, TestFixtures::makeTextPdf({{"縦書きの文章", "二行目です"}},
                                                              TestFixtures::Writing::Vertical));
    struct Case {
        const char* name;
        std::uint32_t mode;
        std::uint32_t verticalWriting;
        const char* keyword;
    };
    // Mode 0 with vertical writing on must produce vertical sections. Mode 1, with vertical
    // writing off, must produce text boxes whose text flows vertically; the keyword is the RTF
    // each case looks for.
    const std::vector<Case> cases = {
        {"vertical sections", 0, 1, "\\stextflow1"},
        {"vertical text boxes", 1, 0, "{\\sn txflTextFlow}{\\sv 1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.storeReadOption("", c.mode);
        harness.storeVerticalWriting(c.verticalWriting);
        const std::string name = "vertical" + std::to_string(c.mode);
        const std::string output = harness.file(name + ".doc");
        ASSERT_EQ(harness.convert(ConverterHarness::program("Outdoc.exe"), source, output).code, 0);
        const std::string rtf = TestFixtures::readFile(output);
        EXPECT_NE(rtf.find(c.keyword), std::string::npos);
        const RenderedDocument rendered(harness.dir(), name, rtf);
        const std::vector<PlacedWord> words = rendered.words();
        // The first column reads down the page: its characters one below the other.
        const auto find = [&](const std::string& text) -> const PlacedWord& {
            const auto found = std::find_if(words.begin(), words.end(),
                                            [&](const PlacedWord& w) { return w.text == text; });
            if (found == words.end()) {
                throw std::runtime_error("no word \"" + text + "\"");
            }
            return *found;
        };
        const PlacedWord& first = find("縦");
        const PlacedWord& last = find("章");
        EXPECT_NEAR(first.left, last.left, 2);
        // The last character of the first line is more than 30 points below the first, so the line
        // reads downwards.
        EXPECT_GT(last.top, first.bottom + 30);
        // The second line follows: further down the same column when the text flows, in the
        // next column to the left when each line keeps its place.
        const PlacedWord& second = find("二");
        if (c.mode == 0) {
            // In flowing text the second line may continue further down or wrap to the next column
            // on the left; either one is accepted.
            EXPECT_TRUE(second.top > last.top || second.right < first.left + 1);
        } else {
            EXPECT_LT(second.right, first.left + 1);
        }
    }
}

} // namespace
