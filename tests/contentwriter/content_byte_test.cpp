/*
 * Tests PDFContentByte on its own through Builder, a subclass with no page or resources that
 * exposes the byte buffer, the current ContentState, the save stack, the stream reference and the
 * font name. The operator tests run tables of calls through expectBytes, each on a fresh builder,
 * checking both the text written and size(). The remaining tests cover several behaviours: how
 * state moves through saveState, restoreState and reset; that copies and assignment carry bytes,
 * state and stack; that add carries bytes alone; and that the stream reference's count follows
 * every copy, assignment and destruction.
 */
#include "ExpectThrowMsg.h"
#include "inkwright26/PDFContentByte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using Keelson::ContentState;
using Keelson::PageResources;
using Keelson::PDFContentByte;
using Keelson::PDFIndirect;
using Keelson::PDFSmartPtr;

namespace {

// A builder without a page, with its state open to inspection.
class Builder : public PDFContentByte {
public:
    // The base is built with nullptr as its page, and resources are reported as absent.
    Builder() : PDFContentByte(nullptr) {}
    PageResources* getResources() const override { return nullptr; }

    // Each accessor returns the protected member itself, by reference where it can be changed, so
    // tests can set state directly and inspect it.
    std::string bytes() const { return getInternalBuffer().toString(); }
    ContentState& current() { return state; }
    std::size_t depth() const { return stateStack.size(); }
    PDFSmartPtr<PDFIndirect>& reference() { return indirectReference; }
    std::string& name() { return fontName; }
};

struct Case {
    std::string call;
    std::function<void(Builder&)> write;
    std::string bytes;
};

void expectBytes(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Builder builder;
        c.write(builder);
        EXPECT_EQ(builder.bytes(), c.bytes);
        // size() must agree with the length of the written text, not only the text itself.
        EXPECT_EQ(builder.size(), static_cast<int>(c.bytes.size()));
    }
}

// Three dash lengths, passed through the pointer overloads of setLineDash.
float dashArray[] = {3, 2, 1};

} // namespace

// Out-of-range values write nothing and do not throw. This applies to caps and joins outside 0 to
// 2, a miter limit of 1 or NaN, and flatness outside 0 to 100 (both ends accepted) or NaN. Line
// width is written as given, even when negative.
TEST(PDFContentByte, LineStyleOperators) {
    expectBytes({
        {"setLineWidth(0.5)", [](Builder& b) { b.setLineWidth(0.5f); }, " 0.5  w\n"},
        {"setLineWidth(0)", [](Builder& b) { b.setLineWidth(0); }, " 0  w\n"},
        {"setLineWidth(-2)", [](Builder& b) { b.setLineWidth(-2); }, " -2  w\n"},
        {"setLineCap(0)", [](Builder& b) { b.setLineCap(0); }, " 0  J\n"},
        {"setLineCap(1)", [](Builder& b) { b.setLineCap(1); }, " 1  J\n"},
        {"setLineCap(3)", [](Builder& b) { b.setLineCap(3); }, ""},
        {"setLineCap(-1)", [](Builder& b) { b.setLineCap(-1); }, ""},
        {"setLineJoin(2)", [](Builder& b) { b.setLineJoin(2); }, " 2  j\n"},
        {"setLineJoin(3)", [](Builder& b) { b.setLineJoin(3); }, ""},
        {"setMiterLimit(10)", [](Builder& b) { b.setMiterLimit(10); }, " 10  M\n"},
        {"setMiterLimit(1.5)", [](Builder& b) { b.setMiterLimit(1.5f); }, " 1.5  M\n"},
        {"setMiterLimit(1)", [](Builder& b) { b.setMiterLimit(1); }, ""},
        {"setMiterLimit(NaN)", [](Builder& b) { b.setMiterLimit(std::nanf("")); }, ""},
        {"setFlatness(0)", [](Builder& b) { b.setFlatness(0); }, " 0  i\n"},
        {"setFlatness(100)", [](Builder& b) { b.setFlatness(100); }, " 100  i\n"},
        {"setFlatness(100.5)", [](Builder& b) { b.setFlatness(100.5f); }, ""},
        {"setFlatness(-0.1)", [](Builder& b) { b.setFlatness(-0.1f); }, ""},
        {"setFlatness(NaN)", [](Builder& b) { b.setFlatness(std::nanf("")); }, ""},
    });
}

// Each scalar dash length becomes one array element, and the phase is always the last number
// before d. An empty vector or a null pointer writes an empty array. The pointer-and-phase
// overload writes a single element here, while the overload with a count writes that many.
TEST(PDFContentByte, DashPatterns) {
    expectBytes({
        {"setLineDash(0)", [](Builder& b) { b.setLineDash(0.0f); }, " []  0  d\n"},
        {"setLineDash(3, 0)", [](Builder& b) { b.setLineDash(3.0f, 0.0f); }, " [ 3 ]  0  d\n"},
        {"setLineDash(3, 2, 0)", [](Builder& b) { b.setLineDash(3.0f, 2.0f, 0.0f); },
         " [ 3  2 ]  0  d\n"},
        {"setLineDash({3, 2, 1}, 0.5)",
         [](Builder& b) {
             b.setLineDash(std::vector<float>{3, 2, 1}, 0.5f);
         },
         " [ 3  2  1 ]  0.5  d\n"},
        {"setLineDash({}, 0.5)", [](Builder& b) { b.setLineDash(std::vector<float>{}, 0.5f); },
         " [ ]  0.5  d\n"},
        {"setLineDash(float[], 0)", [](Builder& b) { b.setLineDash(dashArray, 0.0f); },
         " [ 3  ]  0  d\n"},
        {"setLineDash(float[], 3, 1)", [](Builder& b) { b.setLineDash(dashArray, 3, 1.0f); },
         " [ 3  2  1 ]  1  d\n"},
        {"setLineDash(nullptr, 0)",
         [](Builder& b) { b.setLineDash(static_cast<float*>(nullptr), 0.0f); }, " [ ]  0  d\n"},
        {"setLineDash(-1, 0)", [](Builder& b) { b.setLineDash(-1.0f, 0.0f); }, " [ -1 ]  0  d\n"},
    });
}

// Every operator writes a leading space, its name and a newline, with two spaces between numbers.
// Floats are shortened to at most five decimals, so 0.7071068 prints as 0.70711.
TEST(PDFContentByte, PathPaintingClippingAndMatrix) {
    expectBytes({
        {"moveTo(10, 20)", [](Builder& b) { b.moveTo(10, 20); }, " 10  20  m\n"},
        {"lineTo(0.25, -3)", [](Builder& b) { b.lineTo(0.25f, -3); }, " 0.25  -3  l\n"},
        {"closePath", [](Builder& b) { b.closePath(); }, " h\n"},
        {"newPath", [](Builder& b) { b.newPath(); }, " n\n"},
        {"stroke", [](Builder& b) { b.stroke(); }, " S\n"},
        {"closePathStroke", [](Builder& b) { b.closePathStroke(); }, " s\n"},
        {"fill", [](Builder& b) { b.fill(); }, " f\n"},
        {"eoFill", [](Builder& b) { b.eoFill(); }, " f*\n"},
        {"fillStroke", [](Builder& b) { b.fillStroke(); }, " B\n"},
        {"closePathFillStroke", [](Builder& b) { b.closePathFillStroke(); }, " b\n"},
        {"eoFillStroke", [](Builder& b) { b.eoFillStroke(); }, " B*\n"},
        {"closePathEoFillStroke", [](Builder& b) { b.closePathEoFillStroke(); }, " b*\n"},
        {"clip", [](Builder& b) { b.clip(); }, " W\n"},
        {"eoClip", [](Builder& b) { b.eoClip(); }, " W*\n"},
        {"concatCTM(1, 0, 0, 1, 72, 720)", [](Builder& b) { b.concatCTM(1, 0, 0, 1, 72, 720); },
         " 1  0  0  1  72  720  cm\n"},
        {"concatCTM(0.70711, ...)",
         [](Builder& b) { b.concatCTM(0.7071068f, 0.7071068f, -0.7071068f, 0.7071068f, 0, 0); },
         " 0.70711  0.70711  -0.70711  0.70711  0  0  cm\n"},
        {"saveState, restoreState",
         [](Builder& b) {
             b.saveState();
             b.restoreState();
         },
         " q\n Q\n"},
        {"setLiteral('x'), setLiteral(\"1 0 0 RG\\n\")",
         [](Builder& b) {
             // setLiteral writes a char or string with no added space or newline, while a float
             // gets a leading space and no newline.
             b.setLiteral('x');
             b.setLiteral(std::string("1 0 0 RG\n"));
         },
         "x1 0 0 RG\n"},
        {"setLiteral(2.5f)", [](Builder& b) { b.setLiteral(2.5f); }, " 2.5"},
        {"a chain of a path",
         [](Builder& b) {
             b.moveTo(0, 0);
             b.lineTo(100, 0);
             b.lineTo(100.5f, 50.125f);
             b.closePathStroke();
         },
         " 0  0  m\n 100  0  l\n 100.5  50.125  l\n s\n"},
    });
}

// Q is written before the stack is checked, so the line stays in the buffer when the call throws.
// Depth and the current state are left as they were, and every later call throws again.
TEST(PDFContentByte, RestoreWithoutSaveWritesTheLineThenThrows) {
    Builder builder;
    builder.current().leading = 14;
    EXPECT_THROW_MSG(builder.restoreState(), std::exception,
                     "Unbalanced save/restore state operators.");
    EXPECT_EQ(builder.bytes(), " Q\n");
    EXPECT_EQ(builder.depth(), 0U);
    EXPECT_EQ(builder.current().leading, 14);
    EXPECT_THROW(builder.restoreState(), std::runtime_error);
}

// Trace: with size 12 saved, then size 20 saved, the first restore brings back the second
// snapshot, so wordSpacing returns to 0 and size is 20. The second restore brings back size 12 and
// spacing 1, and xTLM is 0 because it was set only after the first save.
TEST(PDFContentByte, RestoreMakesTheSavedStateCurrentAgain) {
    Builder builder;
    builder.current().size = 12;
    builder.current().characterSpacing = 1;
    builder.saveState();
    builder.current().size = 20;
    builder.current().characterSpacing = 3;
    builder.current().xTLM = 50;
    builder.saveState();
    builder.current().wordSpacing = 7;
    EXPECT_EQ(builder.depth(), 2U);

    builder.restoreState();
    EXPECT_EQ(builder.current().wordSpacing, 0);
    EXPECT_EQ(builder.current().size, 20);
    builder.restoreState();
    EXPECT_EQ(builder.current().size, 12);
    EXPECT_EQ(builder.current().characterSpacing, 1);
    EXPECT_EQ(builder.current().xTLM, 0);
    EXPECT_EQ(builder.depth(), 0U);
    EXPECT_EQ(builder.bytes(), " q\n q\n Q\n Q\n");
}

// reset empties the stack and returns the state to its defaults (size 10, scaling 100, no font)
// but keeps the bytes. A later restore then has nothing to pop and throws.
TEST(PDFContentByte, ResetClearsStateAndStackButKeepsBytes) {
    Builder builder;
    builder.saveState();
    builder.saveState();
    builder.current().size = 30;
    builder.current().horizontalScaling = 50;
    builder.reset();
    EXPECT_EQ(builder.depth(), 0U);
    EXPECT_EQ(builder.current().size, 10);
    EXPECT_EQ(builder.current().horizontalScaling, 100);
    EXPECT_EQ(builder.current().fontDetails, nullptr);
    EXPECT_EQ(builder.bytes(), " q\n q\n");
    EXPECT_THROW(builder.restoreState(), std::runtime_error);
}

// A new builder has no bytes, no saved states and no stream reference; its state starts at size
// 10, leading 0 and scaling 100.
TEST(PDFContentByte, NewBuilderStartsEmpty) {
    Builder builder;
    EXPECT_EQ(builder.size(), 0);
    EXPECT_EQ(builder.depth(), 0U);
    EXPECT_FALSE(builder.getIndirectReference());
    const ContentState& state = builder.current();
    EXPECT_EQ(state.font, nullptr);
    EXPECT_EQ(state.size, 10);
    EXPECT_EQ(state.leading, 0);
    EXPECT_EQ(state.horizontalScaling, 100);
}

TEST(PDFContentByte, CopiesTakeBytesStateAndStack) {
    Builder original;
    original.moveTo(1, 2);
    original.current().size = 14;
    original.saveState();

    // The copy is independent: its later lineTo and restore leave the original's bytes and depth
    // as they were.
    Builder copy(original);
    EXPECT_EQ(copy.bytes(), original.bytes());
    EXPECT_EQ(copy.current().size, 14);
    EXPECT_EQ(copy.depth(), 1U);
    copy.lineTo(3, 4);
    copy.restoreState();
    EXPECT_EQ(original.bytes(), " 1  2  m\n q\n");
    EXPECT_EQ(original.depth(), 1U);

    Builder assigned;
    assigned.stroke();
    // Assignment replaces the target's bytes wholly, so its earlier " S\n" is gone.
    assigned = copy;
    EXPECT_EQ(assigned.bytes(), " 1  2  m\n q\n 3  4  l\n Q\n");
    EXPECT_EQ(assigned.depth(), 0U);
}

TEST(PDFContentByte, AddAppendsTheOtherBytesOnly) {
    Builder builder;
    builder.stroke();
    Builder other;
    other.moveTo(0, 0);
    other.saveState();
    other.current().size = 99;
    // Only bytes are appended; depth and the current state stay as they were. The size is 3 for "
    // S\n", plus 9 for " 0  0  m\n", plus 3 for " q\n".
    builder.add(other);
    EXPECT_EQ(builder.bytes(), " S\n 0  0  m\n q\n");
    EXPECT_EQ(builder.size(), 3 + 9 + 3);
    EXPECT_EQ(builder.depth(), 0U);
    EXPECT_EQ(builder.current().size, 10);
    EXPECT_EQ(other.bytes(), " 0  0  m\n q\n");
    // Adding a builder to itself doubles its bytes.
    builder.add(builder);
    EXPECT_EQ(builder.bytes(), " S\n 0  0  m\n q\n S\n 0  0  m\n q\n");
}

TEST(PDFContentByte, CopiesAndAssignmentsCountTheStreamReference) {
    // Each count starts at 1, held by the local smart pointer; each builder holding the object
    // adds one.
    PDFSmartPtr<PDFIndirect> stream(new PDFIndirect(nullptr, 7, nullptr));
    PDFSmartPtr<PDFIndirect> earlier(new PDFIndirect(nullptr, 8, nullptr));
    {
        Builder original;
        original.reference() = stream;
        original.name() = "/F2";
        ASSERT_EQ(stream->getRefCount(), 2);

        Builder copy(original);
        EXPECT_EQ(stream->getRefCount(), 3);
        EXPECT_EQ(copy.name(), "/F2");
        {
            // getIndirectReference returns a counted copy, which adds one only while it is in
            // scope.
            const PDFSmartPtr<PDFIndirect> held = copy.getIndirectReference();
            EXPECT_EQ(held.get(), stream.get());
            EXPECT_EQ(stream->getRefCount(), 4);
        }
        EXPECT_EQ(stream->getRefCount(), 3);

        Builder assigned;
        assigned.reference() = earlier;
        ASSERT_EQ(earlier->getRefCount(), 2);
        assigned = original; // releases the reference it held
        EXPECT_EQ(earlier->getRefCount(), 1);
        EXPECT_EQ(stream->getRefCount(), 4);
        assigned = copy; // both hold the same object: the count stays
        EXPECT_EQ(stream->getRefCount(), 4);
        EXPECT_EQ(assigned.name(), "/F2");

        // reset starts a new state; the name and the reference stay.
        original.reset();
        EXPECT_EQ(original.getIndirectReference().get(), stream.get());
        EXPECT_EQ(original.name(), "/F2");
        EXPECT_EQ(stream->getRefCount(), 4);
    }
    // The builders' destructors released all their holds, leaving only the locals.
    EXPECT_EQ(stream->getRefCount(), 1);
    EXPECT_EQ(earlier->getRefCount(), 1);
}
