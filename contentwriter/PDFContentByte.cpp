/*
 * Emits PDF graphics operators into the content buffer: each method appends its operands, then its
 * operator through writeOperator, which adds the separator. saveState and restoreState write q and
 * Q and keep a stack of the text state, so that the state follows the viewer's. Out-of-range line
 * cap, line join, miter limit or flatness values are dropped and nothing is written for them.
 */
#include "inkwright26/PDFContentByte.h"

#include "Operands.h"

#include <stdexcept>

namespace Keelson {

PDFContentByte::PDFContentByte(PDFDocument* doc) : document(doc) {}

PDFContentByte::PDFContentByte(const PDFContentByte& other) = default;

PDFContentByte& PDFContentByte::operator=(const PDFContentByte& other) = default;

PDFContentByte::~PDFContentByte() = default;

void PDFContentByte::writeOperator(const char* op) {
    // The operator gets a leading blank and the separator goes in bare; moveTo(1, 2) gives " 1  2
    // m" followed by the separator.
    content.append(op).append_i(separator);
}

void PDFContentByte::setLineWidth(float width) {
    appendOperands(content, {width});
    writeOperator(" w");
}

void PDFContentByte::setLineCap(int cap) {
    // Values outside 0 to 2 write neither an operand nor the operator.
    if (cap < 0 || cap > 2)
        return;
    content.append(cap);
    writeOperator(" J");
}

void PDFContentByte::setLineJoin(int join) {
    if (join < 0 || join > 2)
        return;
    content.append(join);
    writeOperator(" j");
}

void PDFContentByte::setMiterLimit(float limit) {
    // Written this way so that not-a-number is rejected along with values of 1 or less.
    if (!(limit > 1))
        return;
    appendOperands(content, {limit});
    writeOperator(" M");
}

void PDFContentByte::setFlatness(float flatness) {
    // Not-a-number fails both bounds and is rejected.
    if (!(flatness >= 0 && flatness <= 100))
        return;
    appendOperands(content, {flatness});
    writeOperator(" i");
}

void PDFContentByte::moveTo(float x, float y) {
    appendOperands(content, {x, y});
    writeOperator(" m");
}

void PDFContentByte::lineTo(float x, float y) {
    appendOperands(content, {x, y});
    writeOperator(" l");
}

void PDFContentByte::closePath() {
    writeOperator("h");
}

void PDFContentByte::newPath() {
    writeOperator("n");
}

void PDFContentByte::stroke() {
    writeOperator("S");
}

void PDFContentByte::closePathStroke() {
    writeOperator("s");
}

void PDFContentByte::fill() {
    writeOperator("f");
}

void PDFContentByte::eoFill() {
    writeOperator("f*");
}

void PDFContentByte::fillStroke() {
    writeOperator("B");
}

void PDFContentByte::closePathFillStroke() {
    writeOperator("b");
}

void PDFContentByte::eoFillStroke() {
    writeOperator("B*");
}

void PDFContentByte::closePathEoFillStroke() {
    writeOperator("b*");
}

void PDFContentByte::clip() {
    writeOperator("W");
}

void PDFContentByte::eoClip() {
    writeOperator("W*");
}

void PDFContentByte::saveState() {
    writeOperator("q");
    // The current text state is pushed so that the matching restoreState can bring it back.
    stateStack.push(state);
}

void PDFContentByte::restoreState() {
    writeOperator("Q");
    // "Q" is already in the content when an empty stack throws.
    if (stateStack.empty())
        throw std::runtime_error("Unbalanced save/restore state operators.");
    // As "Q" does in a viewer, the text state saved by the matching "q" applies again.
    state = stateStack.top();
    stateStack.pop();
}

void PDFContentByte::concatCTM(float a, float b, float c, float d, float e, float f) {
    appendOperands(content, {a, b, c, d, e, f});
    writeOperator(" cm");
}

void PDFContentByte::setLiteral(const std::string& literal) {
    // The string goes in with no blank before it; the char overload below does the same, while the
    // float overload adds a blank.
    content.append(literal);
}

void PDFContentByte::setLiteral(char c) {
    content.append(c);
}

void PDFContentByte::setLiteral(float value) {
    content.append(value);
}

void PDFContentByte::add(const PDFContentByte& other) {
    // The other builder's bytes are appended; adding a builder to itself is handled inside
    // ByteBuffer.
    content.append(other.content);
}

PDFSmartPtr<PDFIndirect> PDFContentByte::getIndirectReference() const {
    return indirectReference;
}

void PDFContentByte::reset() {
    content.reset();
    // The save stack and the text state go back to empty and default.
    stateStack = {};
    state = ContentState{};
}

} // namespace Keelson
