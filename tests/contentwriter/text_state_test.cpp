/*
 * Tests the text-state side of PDFContents. Each setter writes its operator with the exact spacing
 * and number format, while the object also keeps character and word spacing, scaling, leading and
 * the start of the current line for later reads. Font selection registers the details as a named
 * font resource on the page and reuses the name on later selections. Further cases cover a new
 * builder's defaults, reset dropping the font, and failures that must leave the stream untouched.
 */
#include "ink_text_fixture.h"

#include "ExpectThrowMsg.h"
#include "keelson/PDFDictionary.h"
#include "keelson/PDFPage.h"
#include "keelson/PageResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using inktext::PageFixture;
using Keelson::PDFContents;

namespace {

struct OperatorCase {
    const char* name;
    std::function<void(PDFContents&)> call;
    std::string bytes;
};

TEST(TextStateTest, OperatorsWriteExactBytes) {
    // Operands are written as given: rendering mode 9 goes out like 7, and setting the same
    // spacing twice writes it twice.
    const std::vector<OperatorCase> cases = {
        {"beginText", [](PDFContents& c) { c.beginText(); }, " BT\n"},
        {"endText", [](PDFContents& c) { c.endText(); }, " ET\n"},
        {"beginTextState", [](PDFContents& c) { c.beginTextState(); }, " /Tx BMC\n"},
        {"endTextState", [](PDFContents& c) { c.endTextState(); }, " EMC\n"},
        {"newlineText", [](PDFContents& c) { c.newlineText(); }, " T*\n"},
        {"characterSpacing", [](PDFContents& c) { c.setCharacterSpacing(0.5f); }, " 0.5  Tc\n"},
        {"wordSpacing", [](PDFContents& c) { c.setWordSpacing(2); }, " 2  Tw\n"},
        {"horizontalScaling", [](PDFContents& c) { c.setHorizontalScaling(80); }, " 80  Tz\n"},
        {"leading", [](PDFContents& c) { c.setLeading(12); }, " 12  TL\n"},
        {"renderingMode7", [](PDFContents& c) { c.setTextRenderingMode(7); }, " 7  Tr\n"},
        {"renderingMode9", [](PDFContents& c) { c.setTextRenderingMode(9); }, " 9  Tr\n"},
        {"rise", [](PDFContents& c) { c.setTextRise(-2.5f); }, " -2.5  Ts\n"},
        {"matrix6", [](PDFContents& c) { c.setTextMatrix(1, 0, 0, 1, 72, 700); },
         " 1  0  0  1  72  700  Tm\n"},
        {"matrix2", [](PDFContents& c) { c.setTextMatrix(50, 60); }, " 1  0  0  1  50  60  Tm\n"},
        {"moveText", [](PDFContents& c) { c.moveText(10, -14); }, " 10  -14  Td\n"},
        {"moveTextWithLeading", [](PDFContents& c) { c.moveTextWithLeading(0, -14); },
         " 0  -14  TD\n"},
        {"sameSpacingTwice",
         [](PDFContents& c) {
             c.setCharacterSpacing(1);
             c.setCharacterSpacing(1);
         },
         " 1  Tc\n 1  Tc\n"},
        {"setFontSize writes nothing", [](PDFContents& c) { c.setFontSize(30); }, ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PageFixture page;
        EXPECT_EQ(page.bytesOf(testCase.call), testCase.bytes);
    }
}

TEST(TextStateTest, NewBuilderHasDefaultTextState) {
    // A new builder has scaling 100, zero leading, spacing and line start, and an empty font name.
    PageFixture page;
    EXPECT_EQ(page.contents.getHorizontalScaling(), 100);
    EXPECT_EQ(page.contents.getLeading(), 0);
    EXPECT_EQ(page.contents.getCharacterSpacing(), 0);
    EXPECT_EQ(page.contents.getWordSpacing(), 0);
    EXPECT_EQ(page.contents.getXTLM(), 0);
    EXPECT_EQ(page.contents.getYTLM(), 0);
    EXPECT_STREQ(page.contents.getFontName(), "");
}

TEST(TextStateTest, TextPositionFollowsMatrixMovesAndNewLines) {
    PageFixture page;
    PDFContents& c = page.contents;
    // Tm sets the line start to (72, 700), and Td adds (10, −14) to give (82, 686). TD also sets
    // the leading to 14 and moves to 672. T* moves down by the leading to 658, and after
    // setLeading(20) to 638. beginText resets the line start to (0, 0).
    c.setTextMatrix(1, 0, 0, 1, 72, 700);
    EXPECT_EQ(c.getXTLM(), 72);
    EXPECT_EQ(c.getYTLM(), 700);
    c.moveText(10, -14);
    EXPECT_EQ(c.getXTLM(), 82);
    EXPECT_EQ(c.getYTLM(), 686);
    c.moveTextWithLeading(0, -14);
    EXPECT_EQ(c.getLeading(), 14);
    EXPECT_EQ(c.getYTLM(), 672);
    c.newlineText();
    EXPECT_EQ(c.getXTLM(), 82);
    EXPECT_EQ(c.getYTLM(), 658);
    c.setLeading(20);
    c.newlineText();
    EXPECT_EQ(c.getYTLM(), 638);
    c.beginText();
    EXPECT_EQ(c.getXTLM(), 0);
    EXPECT_EQ(c.getYTLM(), 0);
    c.setTextMatrix(5, 6);
    EXPECT_EQ(c.getXTLM(), 5);
    EXPECT_EQ(c.getYTLM(), 6);
}

TEST(TextStateTest, SpacingAndScalingAreRecorded) {
    PageFixture page;
    PDFContents& c = page.contents;
    c.setCharacterSpacing(0.25f);
    c.setWordSpacing(-3);
    // Negative values are kept as given.
    c.setHorizontalScaling(-50);
    EXPECT_EQ(c.getCharacterSpacing(), 0.25f);
    EXPECT_EQ(c.getWordSpacing(), -3);
    EXPECT_EQ(c.getHorizontalScaling(), -50);
}

TEST(TextStateTest, FontSelectionRegistersTheFontAndWritesItsName) {
    PageFixture page;
    // Helvetica is named /F1 and Times /F2; choosing Helvetica again reuses /F1, so the page's
    // font dictionary holds two entries, and /F1 refers to Helvetica's object.
    auto helvetica = page.font("Helvetica");
    auto times = page.font("Times-Roman");
    EXPECT_EQ(page.bytesOf([&](PDFContents& c) { c.setFontAndSize(helvetica.get(), 12); }),
              " /F1  12  Tf\n");
    EXPECT_STREQ(page.contents.getFontName(), "/F1");
    EXPECT_EQ(page.bytesOf([&](PDFContents& c) { c.setFontAndSize(times.get(), 9.5f); }),
              " /F2  9.5  Tf\n");
    EXPECT_EQ(page.bytesOf([&](PDFContents& c) { c.setFontAndSize(helvetica.get(), 8); }),
              " /F1  8  Tf\n");
    EXPECT_STREQ(page.contents.getFontName(), "/F1");

    Keelson::PDFDictionary* fonts = page.document.getPage(1)->getResource()->getDictionary("/Font");
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->size(), 2u);
    auto* reference = dynamic_cast<Keelson::PDFIndirect*>(fonts->getObject("/F1"));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->getObjectNumber(), helvetica->getIndirectReference()->getObjectNumber());
}

TEST(TextStateTest, SetFontTakesDetailsAndSizeAndWritesNothing) {
    PageFixture page;
    auto helvetica = page.font("Helvetica");
    Keelson::Font font({helvetica}, 14);
    EXPECT_EQ(page.bytesOf([&](PDFContents& c) { c.setFont(&font); }), "");
    // The width of "ii" at 14 points shows the size and details were taken over.
    float width = page.contents.getEffectiveStringWidth(inktext::utf16("ii"));
    // Helvetica's "i" is 222 units wide, so "ii" at 14 points is 2 × 222 × 14 / 1000 = 6.216.
    EXPECT_FLOAT_EQ(width, 2 * 222 * 14 / 1000.0f);
}

TEST(TextStateTest, FontSelectionRefusesNullDetailsWithoutWriting) {
    PageFixture page;
    // Null details throw invalid_argument before anything beyond the fixture's " q" is written.
    EXPECT_THROW(page.contents.setFontAndSize(nullptr, 12), std::invalid_argument);
    EXPECT_EQ(page.all(), " q\n");
}

TEST(TextStateTest, FontSelectionWithoutPageResourcesThrowsWithoutWriting) {
    Keelson::PDFDocument document;
    auto helvetica = Keelson::FontDetails::create(&document, "Helvetica");
    // Built without a document, these contents have no page resources to register a font in, and
    // unlike the fixture they start empty, so their size stays 0.
    PDFContents detached(nullptr, 1, Keelson::Rectangle(0, 0, 100, 100));
    EXPECT_THROW(detached.setFontAndSize(helvetica.get(), 12), std::logic_error);
    EXPECT_EQ(detached.size(), 0);
}

TEST(TextStateTest, ResetForgetsTheFont) {
    PageFixture page;
    auto helvetica = page.font("Helvetica");
    Keelson::Font font({helvetica}, 12);
    page.contents.setFont(&font);
    // After reset the Font set before is gone, so showText fails as if none had been set.
    page.contents.reset();
    EXPECT_THROW_MSG(page.contents.showText(inktext::utf16("x")), std::runtime_error,
                     "Font and size must be set before writing any text");
}

} // namespace
