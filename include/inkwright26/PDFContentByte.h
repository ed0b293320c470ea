#pragma once

#include "inkwright26/ByteBuffer.h"
#include "inkwright26/ContentState.h"
#include "inkwright26/Export.h"
#include "keelson/PDFIndirect.h"
#include "keelson/PDFSmartPtr.h"

#include <cstddef>
#include <stack>
#include <string>
#include <vector>

namespace Keelson {

class Color;
class PageResources;
class PDFDocument;
class Rectangle;

// The builder of one PDF content stream. Each operation appends one operator line to the
// content buffer: the operands as numbers (blank, number text) with one more blank between
// two numbers, the operator with a blank before it, and a line feed; moveTo(10, 20) writes
// " 10  20  m\n". Text operations also keep the current text state (ContentState).
class INKWRIGHT26_EXPORT PDFContentByte {
public:
    explicit PDFContentByte(PDFDocument* document);
    PDFContentByte(const PDFContentByte& other);
    PDFContentByte& operator=(const PDFContentByte& other);
    virtual ~PDFContentByte();

    // The page resources in which fonts are registered.
    virtual PageResources* getResources() const = 0;

    // --- Line style ---------------------------------------------------------------------
    // "w": line width.
    void setLineWidth(float width);
    // "J": line cap 0, 1 or 2; other values write nothing.
    void setLineCap(int cap);
    // "j": line join 0, 1 or 2; other values write nothing.
    void setLineJoin(int join);
    // "M": miter limit, written only when greater than 1.
    void setMiterLimit(float limit);
    // "i": flatness, written only within 0 to 100.
    void setFlatness(float flatness);
    // "d": a solid line, "[] phase d".
    void setLineDash(float phase);
    // "d": equal dashes and gaps of length dash.
    void setLineDash(float dash, float phase);
    // "d": dashes of length on with gaps of length off.
    void setLineDash(float on, float off, float phase);
    // "d": the dash array given.
    void setLineDash(const std::vector<float>& array, float phase);
    // "d": the first element of array only, written " [ a  ]  phase  d" (the array's length is
    // unknown); use the counted or vector form for a whole array.
    void setLineDash(float array[], float phase);
    // "d": the count elements of array.
    void setLineDash(const float* array, std::size_t count, float phase);

    // --- Path construction --------------------------------------------------------------
    // "m": begin a new subpath at (x, y).
    void moveTo(float x, float y);
    // "l": a straight line to (x, y).
    void lineTo(float x, float y);

    // --- Path painting and clipping -----------------------------------------------------
    // "h": close the current subpath.
    void closePath();
    // "n": end the path without painting it.
    void newPath();
    // "S": stroke the path.
    void stroke();
    // "s": close and stroke the path.
    void closePathStroke();
    // "f": fill the path (nonzero winding).
    void fill();
    // "f*": fill the path (even-odd).
    void eoFill();
    // "B": fill and stroke the path.
    void fillStroke();
    // "b": close, fill and stroke the path.
    void closePathFillStroke();
    // "B*": fill (even-odd) and stroke the path.
    void eoFillStroke();
    // "b*": close, fill (even-odd) and stroke the path.
    void closePathEoFillStroke();
    // "W": clip to the path (nonzero winding).
    void clip();
    // "W*": clip to the path (even-odd).
    void eoClip();

    // --- Graphics state -----------------------------------------------------------------
    // "q": save the graphics state; the text state record is pushed.
    void saveState();
    // "Q": restore the graphics state; the record saved by the matching saveState becomes
    // current again. The line is written first; then, with nothing saved, throws
    // std::runtime_error "Unbalanced save/restore state operators.".
    void restoreState();
    // "cm": concatenate the matrix [a b c d e f] to the transformation matrix.
    void concatCTM(float a, float b, float c, float d, float e, float f);

    // --- Raw output (no line feed) ------------------------------------------------------
    // The bytes of literal, unchanged.
    void setLiteral(const std::string& literal);
    // The byte c.
    void setLiteral(char c);
    // A number (blank and number text).
    void setLiteral(float value);

    // --- Whole buffer -------------------------------------------------------------------
    const ByteBuffer& getInternalBuffer() const { return content; }
    int size() const { return content.size(); }
    // Appends all bytes of other's content; none of its state is taken over.
    void add(const PDFContentByte& other);
    // The counted reference of the stream this content was bound to, if any.
    PDFSmartPtr<PDFIndirect> getIndirectReference() const;
    // Empties the state stack and starts a new state record; the bytes written stay.
    void reset();

protected:
    // Writes the operator string op (with its blank) and the line feed.
    void writeOperator(const char* op);

    static constexpr char separator = '\n';
    static constexpr float PI = 3.1415f;

    ContentState state;
    ByteBuffer content;
    PDFDocument* document;
    std::stack<ContentState> stateStack;
    std::string fontName;
    PDFSmartPtr<PDFIndirect> indirectReference;
};

} // namespace Keelson
