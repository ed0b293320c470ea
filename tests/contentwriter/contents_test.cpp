/*
 * Tests PDFContents, the builder bound to one page of a PDFDocument. Its constructor writes an
 * opening q and gives the page a resources dictionary if it lacks one. outputContents appends the
 * closing Q, turns the rotation prefix plus the buffer into a stream object and adds its reference
 * to the page's /Contents. A second stream on the same page turns /Contents into an array. Other
 * tests cover streams taken before output, repeated output, foreign fonts, copies, a builder
 * without a document, a missing page, and whole documents checked by qpdf and rendered by
 * pdftoppm.
 */
#include "inkwright26/PDFContents.h"

#include "keelson/FontDetails.h"
#include "keelson/PDFArray.h"
#include "keelson/PDFDocument.h"
#include "keelson/PDFStream.h"

#include "ExpectThrowMsg.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Keelson;

namespace {

// Returns placeholder text when the object is not an indirect stream, so a failed expectation
// shows that instead of crashing.
std::string contentOf(PDFObject* reference) {
    auto* indirect = dynamic_cast<PDFIndirect*>(reference);
    auto* stream = indirect ? dynamic_cast<PDFStream*>(indirect->getObject()) : nullptr;
    return stream ? stream->getContent() : "<no stream>";
}

// Assumes an indirect stream; gives -1 when /Length is absent.
long lengthOf(PDFObject* reference) {
    auto* stream = dynamic_cast<PDFStream*>(dynamic_cast<PDFIndirect*>(reference)->getObject());
    return stream->getParam()->getInteger("/Length", -1);
}

} // namespace

TEST(PDFContents, EmptyContentIsOneSavedState) {
    PDFDocument document;
    PDFPage* page = document.createPage(Rectangle(0, 0, 612, 792));
    PDFContents contents(&document, 1, page->getRectangle());
    EXPECT_EQ(contents.getInternalBuffer().toString(), " q\n");
    contents.outputContents();
    EXPECT_EQ(contentOf(page->getObject("/Contents")), " q\n Q\n");
    // 6 is " q\n" plus " Q\n".
    EXPECT_EQ(lengthOf(page->getObject("/Contents")), 6);
}

TEST(PDFContents, RotatedPagesGetTheirTransformationFirst) {
    struct Case {
        int rotation;
        std::string prefix;
    };
    // A 90 rotation translates by the page height 792, 180 by width and height, and 270 by the
    // width as the last number. 45 and -90 get no prefix at all.
    const std::vector<Case> cases = {
        {0, ""},
        {90, " 0 1 -1 0  792  0  cm\n"},
        {180, " -1 0 0 -1  612  792  cm\n"},
        {270, " 0 -1 1 0  0  612  cm\n"},
        {45, ""},
        {-90, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        PDFDocument document;
        PDFPage* page = document.createPage(Rectangle(0, 0, 612, 792));
        PDFContents contents(&document, 1, Rectangle(0, 0, 612, 792, c.rotation));
        contents.moveTo(10, 20);
        contents.outputContents();
        // The prefix sits before the opening q, outside the saved state, and never enters the
        // buffer itself.
        const std::string expected = c.prefix + " q\n 10  20  m\n Q\n";
        EXPECT_EQ(contentOf(page->getObject("/Contents")), expected);
        EXPECT_EQ(lengthOf(page->getObject("/Contents")), static_cast<long>(expected.size()));
    }
}

TEST(PDFContents, ContentsStreamBeforeOutputLacksTheClosingRestore) {
    PDFDocument document;
    document.createPage(Rectangle(0, 0, 100, 100));
    PDFContents contents(&document, 1, Rectangle(0, 0, 100, 100, 180));
    contents.lineTo(1, 1);
    // Each call builds a new stream from the prefix plus the current buffer, without the closing
    // Q, and leaves the buffer untouched; /Length counts the prefix too.
    PDFSmartPtr<PDFStream> first(contents.getContentsStream());
    PDFSmartPtr<PDFStream> second(contents.getContentsStream());
    const std::string expected = " -1 0 0 -1  100  100  cm\n q\n 1  1  l\n";
    EXPECT_EQ(first->getContent(), expected);
    EXPECT_EQ(second->getContent(), expected);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->getParam()->getInteger("/Length"), static_cast<long>(expected.size()));
    EXPECT_EQ(contents.getInternalBuffer().toString(), " q\n 1  1  l\n");
}

TEST(PDFContents, SecondOutputThrowsAndLeavesThePageAlone) {
    PDFDocument document;
    PDFPage* page = document.createPage(Rectangle(0, 0, 100, 100));
    PDFContents contents(&document, 1, page->getRectangle());
    contents.outputContents();
    const int objects = document.getObjectCount();
    // The second call still appends a Q before finding no saved state, then throws without adding
    // objects or changing the page.
    EXPECT_THROW_MSG(contents.outputContents(), std::runtime_error,
                     "Unbalanced save/restore state operators.");
    EXPECT_EQ(contents.getInternalBuffer().toString(), " q\n Q\n Q\n");
    EXPECT_EQ(document.getObjectCount(), objects);
    EXPECT_EQ(contentOf(page->getObject("/Contents")), " q\n Q\n");
}

TEST(PDFContents, OutputKeepsTheStreamReference) {
    PDFDocument document;
    PDFPage* page = document.createPage(Rectangle(0, 0, 100, 100));
    PDFContents contents(&document, 1, page->getRectangle());
    // There is no reference until outputContents has run.
    EXPECT_FALSE(contents.getIndirectReference());
    contents.outputContents();
    PDFSmartPtr<PDFIndirect> reference = contents.getIndirectReference();
    ASSERT_TRUE(reference);
    EXPECT_EQ(page->getObject("/Contents"), reference.get());
}

TEST(PDFContents, TwoBuildersOnOnePageAddTwoStreams) {
    PDFDocument document;
    PDFPage* page = document.createPage(Rectangle(0, 0, 100, 100));
    PDFContents background(&document, 1, page->getRectangle());
    background.fill();
    background.outputContents();
    PDFContents foreground(&document, 1, page->getRectangle());
    foreground.stroke();
    foreground.outputContents();
    // The second output turns the single reference into an array, in output order.
    PDFArray* streams = page->getArray("/Contents");
    ASSERT_NE(streams, nullptr);
    ASSERT_EQ(streams->size(), 2U);
    EXPECT_EQ(contentOf(streams->get(0)), " q\n f\n Q\n");
    EXPECT_EQ(contentOf(streams->get(1)), " q\n S\n Q\n");
}

TEST(PDFContents, PageWithoutResourcesGainsTheDictionaryFontsGoInto) {
    PDFDocument document;
    PDFPage* page = document.createPage(Rectangle(0, 0, 100, 100));
    ASSERT_EQ(page->getResource(), nullptr);
    PDFContents contents(&document, 1, page->getRectangle());
    // The constructor added the dictionary, and getResources wraps that same dictionary.
    ASSERT_NE(page->getResource(), nullptr);
    EXPECT_EQ(page->getResource(), contents.getResources()->getResources());

    auto font = document.addObject(new PDFDictionary);
    // The first font under the prefix "/F" is named "/F1", and the /Font subdictionary now exists.
    EXPECT_EQ(contents.getResources()->addFont("/F", font.get()).getName(), "/F1");
    EXPECT_NE(page->getResource()->getDictionary("/Font"), nullptr);

    // A later builder of the same page works in the same dictionary.
    PDFContents later(&document, 1, page->getRectangle());
    EXPECT_EQ(later.getResources()->getResources(), page->getResource());
    // The same font object added through the later builder gets the same name again, not "/F2".
    EXPECT_EQ(later.getResources()->addFont("/F", font.get()).getName(), "/F1");
}

TEST(PDFContents, FontOfAnotherDocumentIsRefusedAndLeavesThePageAlone) {
    PDFDocument document;
    PDFDocument other;
    PDFPage* page = document.createPage(Rectangle(0, 0, 100, 100));
    auto foreign = FontDetails::create(&other, "Helvetica");
    PDFContents contents(&document, 1, page->getRectangle());
    const std::string before = contents.getInternalBuffer().toString();
    // A font from another document throws before any operator is written or the font is
    // registered.
    EXPECT_THROW(contents.setFontAndSize(foreign.get(), 12), std::invalid_argument);
    EXPECT_EQ(contents.getInternalBuffer().toString(), before);
    EXPECT_EQ(page->getResource()->getDictionary("/Font"), nullptr);

    auto own = FontDetails::create(&document, "Helvetica");
    contents.setFontAndSize(own.get(), 12);
    EXPECT_EQ(std::string(contents.getFontName()), "/F1");
}

TEST(PDFContents, CopiesShareResourcesAndCopyTheBuilder) {
    PDFDocument document;
    PDFPage* page = document.createPage(Rectangle(0, 0, 100, 100));
    PDFContents original(&document, 1, Rectangle(0, 0, 100, 100, 90));
    original.moveTo(5, 5);
    PDFContents copy(original);
    // The copy shares the original's resources and page, and carries its bytes and saved state
    // forward.
    EXPECT_EQ(copy.getResources(), original.getResources());
    EXPECT_EQ(copy.getPage(), page);
    copy.lineTo(6, 6);
    copy.outputContents();
    EXPECT_EQ(contentOf(page->getObject("/Contents")),
              " 0 1 -1 0  100  0  cm\n q\n 5  5  m\n 6  6  l\n Q\n");
    original.outputContents(); // the original still holds its own saved state
    EXPECT_EQ(page->getArray("/Contents")->size(), 2U);
}

TEST(PDFContents, NullDocumentGivesAnUnboundBuilder) {
    // Without a document no opening q is written, and there are no resources or page.
    PDFContents contents(nullptr, 1, Rectangle(0, 0, 10, 10));
    EXPECT_EQ(contents.getResources(), nullptr);
    EXPECT_EQ(contents.getPage(), nullptr);
    EXPECT_EQ(contents.size(), 0);
    // The closing Q is written, then the call throws because no state was saved.
    EXPECT_THROW(contents.outputContents(), std::runtime_error);
    EXPECT_EQ(contents.getInternalBuffer().toString(), " Q\n");
}

TEST(PDFContents, UnboundBuilderWithABalancedStateHasNothingToOutputTo) {
    PDFContents contents(nullptr, 1, Rectangle(0, 0, 10, 10));
    contents.saveState();
    contents.moveTo(1, 1);
    // With balanced state the failure is a logic_error, the Q stays in the buffer, and no
    // reference is set.
    EXPECT_THROW(contents.outputContents(), std::logic_error);
    EXPECT_EQ(contents.getInternalBuffer().toString(), " q\n 1  1  m\n Q\n");
    EXPECT_FALSE(contents.getIndirectReference());
    // The stream itself can still be taken, by a caller that binds it.
    PDFSmartPtr<PDFStream> stream(contents.getContentsStream());
    EXPECT_EQ(stream->getContent(), " q\n 1  1  m\n Q\n");
}

TEST(PDFContents, MissingPageIsReported) {
    PDFDocument document;
    document.createPage(Rectangle(0, 0, 10, 10));
    // Page numbers start at 1, so page 2 of a one-page document throws out_of_range.
    EXPECT_THROW(PDFContents(&document, 2, Rectangle(0, 0, 10, 10)), std::out_of_range);
}

TEST(PDFContents, StaticTexts) {
    // These are the pieces the rotation prefixes and the q/Q lines are built from, e.g. " 0 1 -1 0
    // 792  0  cm\n".
    EXPECT_STREQ(PDFContents::SAVESTATE, "q\n");
    EXPECT_STREQ(PDFContents::RESTORESTATE, "Q\n");
    EXPECT_STREQ(PDFContents::ROTATE90, "0 1 -1 0 ");
    EXPECT_STREQ(PDFContents::ROTATE180, "-1 0 0 -1 ");
    EXPECT_STREQ(PDFContents::ROTATE270, "0 -1 1 0 ");
    EXPECT_STREQ(PDFContents::ROTATEFINAL, " cm\n");
}

TEST(PDFContents, DrawnPagesPassQpdfAndRender) {
    TestSupport::TempDir dir;
    PDFDocument document;
    for (int rotation : {0, 90, 180, 270}) {
        PDFPage* page = document.createPage(Rectangle(0, 0, 300, 200, rotation));
        // Passing the current page count binds each builder to the page just created.
        PDFContents contents(&document, document.getPageCount(), page->getRectangle());
        contents.setLineWidth(4);
        contents.setLineDash(6.0f, 3.0f, 0.0f);
        contents.moveTo(20, 20);
        contents.lineTo(280, 180);
        contents.stroke();
        // The save and restore pair limits the translation to the triangle.
        contents.saveState();
        contents.concatCTM(1, 0, 0, 1, 150, 100);
        contents.moveTo(-10, -10);
        contents.lineTo(10, -10);
        contents.lineTo(0, 10);
        contents.closePath();
        contents.fill();
        contents.restoreState();
        contents.outputContents();
    }
    const std::string path = dir.file("contents.pdf");
    document.save(path);
    const auto check = TestSupport::qpdfCheck(path);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
        << check.output;
    const auto render =
        TestSupport::runCommand(std::string("pdftoppm -r 20 -png ") + TestSupport::quoted(path) +
                                " " + TestSupport::quoted(dir.file("page")));
    EXPECT_EQ(render.exitCode, 0) << render.output;
    // pdftoppm must print no warnings at all.
    EXPECT_EQ(render.output, "");
    // The fourth page's image shows that all four rotated pages rendered.
    EXPECT_TRUE(std::filesystem::exists(dir.file("page-4.png")));
}

// The stream shares the builder's bytes instead of copying them: what the builder writes later,
// and the builder's end, leave the stream as it was made.
TEST(PDFContents, StreamKeepsItsBytesWhenTheBuilderGoesOnOrGoesAway) {
    PDFDocument document;
    PDFPage* page = document.createPage(Rectangle(0, 0, 100, 100));
    std::string expected = " q\n";
    PDFSmartPtr<PDFStream> early;
    {
        PDFContents contents(&document, 1, page->getRectangle());
        // The expected text is built alongside the calls, in the same number format.
        for (int i = 0; i < 4000; ++i) {
            contents.lineTo(static_cast<float>(i), 0.5f);
            expected.append(" ").append(std::to_string(i)).append("  0.5  l\n");
        }
        // This stream is taken before stroke and output, so none of the later writes may reach it.
        early.reset(contents.getContentsStream());
        contents.stroke();
        contents.outputContents();
        contents.moveTo(1, 2);
        // The buffer keeps growing after output, but the moveTo written afterwards is not in the
        // bound stream.
        EXPECT_EQ(contents.getInternalBuffer().toString(), expected + " S\n Q\n 1  2  m\n");
    }
    EXPECT_EQ(early->getContent(), expected);
    expected += " S\n Q\n";
    std::ostringstream saved; // written straight from the shared bytes
    document.save(saved);
    // The bound stream is the buffer as it stood at output time: the lines plus S and Q, with
    // /Length matching.
    EXPECT_NE(saved.str().find("<< /Length " + std::to_string(expected.size()) + " >>\nstream\n" +
                               expected + "\nendstream"),
              std::string::npos);
    EXPECT_EQ(contentOf(page->getObject("/Contents")), expected);
    EXPECT_EQ(lengthOf(page->getObject("/Contents")), static_cast<long>(expected.size()));
}
