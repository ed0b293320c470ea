#pragma once

#include "inkwright26/ByteBuffer.h"
#include "inkwright26/ContentState.h"
#include "inkwright26/Export.h"
#include "keelson/PDFIndirect.h"
#include "keelson/PDFSmartPtr.h"

#include <boost/array.hpp>
#include <unicode/unistr.h>

#include <cstddef>
#include <stack>
#include <string>
#include <vector>

namespace Keelson {

class Color;
class Font;
class FontDetails;
class PageResources;
class PDFImage;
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

    // --- Text objects and text state ----------------------------------------------------
    // "BT": begin a text object; the text line position goes back to the origin.
    void beginText();
    // "ET": end the text object.
    void endText();
    // "/Tx BMC": begin the marked content of a text field.
    void beginTextState();
    // "EMC": end the marked content.
    void endTextState();
    // "Tc": character spacing, kept for string widths.
    void setCharacterSpacing(float spacing);
    // "Tw": word spacing, kept for string widths.
    void setWordSpacing(float spacing);
    // "Tz": horizontal scaling in percent, kept for string widths.
    void setHorizontalScaling(float scaling);
    // "TL": text leading, kept for newlineText.
    void setLeading(float leading);
    // "Tr": text rendering mode, written as given.
    void setTextRenderingMode(int mode);
    // "Ts": text rise.
    void setTextRise(float rise);
    // "Tm": the text matrix [a b c d x y]; the text line position becomes (x, y).
    void setTextMatrix(float a, float b, float c, float d, float x, float y);
    // "Tm": the text matrix [1 0 0 1 x y].
    void setTextMatrix(float x, float y);
    // "Td": move the text line position by (x, y).
    void moveText(float x, float y);
    // "TD": move the text line position by (x, y) and set the leading to -y.
    void moveTextWithLeading(float x, float y);
    // "T*": move to the next line, down by the leading.
    void newlineText();
    // "Tf": select details at size, registering the font in the page resources; the resource
    // name is kept (getFontName). Throws std::invalid_argument for null details and
    // std::logic_error when the builder has no page resources; nothing is written then.
    void setFontAndSize(FontDetails* details, float size);
    // Makes font (not owned) current with its first font details and its size; writes nothing.
    // showText selects the font of each run itself.
    void setFont(Font* font);
    // Sets the size that string widths use; writes nothing.
    void setFontSize(float size);
    // The resource name of the font selected last ("/F1"), or "" before any selection.
    const char* getFontName() const;
    float getXTLM() const;
    float getYTLM() const;
    float getLeading() const;
    float getCharacterSpacing() const;
    float getWordSpacing() const;
    float getHorizontalScaling() const;

    // --- Colours ------------------------------------------------------------------------
    // "rg" (or "g" for three equal components): the fill colour of color.
    void setColorFill(const Color& color);
    // "RG" (or "G"): the stroke colour of color.
    void setColorStroke(const Color& color);
    // "rg" / "g": integer components, reduced to their low 8 bits, over 255.
    void setRGBColorFill(int red, int green, int blue);
    // "RG" / "G": integer components, reduced to their low 8 bits, over 255.
    void setRGBColorStroke(int red, int green, int blue);
    // "rg" / "g": components clamped to 0 to 1.
    void setRGBColorFillF(float red, float green, float blue);
    // "RG" / "G": components clamped to 0 to 1.
    void setRGBColorStrokeF(float red, float green, float blue);
    // "g": gray fill, written as given.
    void setGrayFill(float gray);
    // "G": gray stroke, written as given.
    void setGrayStroke(float gray);
    // "k": CMYK fill, components clamped to 0 to 1.
    void setCMYKColorFillF(float cyan, float magenta, float yellow, float black);
    // "K": CMYK stroke, components clamped to 0 to 1.
    void setCMYKColorStrokeF(float cyan, float magenta, float yellow, float black);
    // "0 g" / "0 G" / "0 0 0 1 k" / "0 0 0 1 K": back to black.
    void resetGrayFill();
    void resetGrayStroke();
    void resetRGBColorFill();
    void resetRGBColorStroke();
    void resetCMYKColorFill();
    void resetCMYKColorStroke();
    // The three components of color over 255, without operator; the second argument is not
    // used. Throws std::runtime_error "Invalid color type." for a colour that is not RGB.
    void outputColorNumbers(const Color& color, float tint);
    // Whether second equals first.
    bool compareColors(const Color& first, const Color& second) const;

    // --- Text showing -------------------------------------------------------------------
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_CENTER = 1;
    static constexpr int ALIGN_RIGHT = 2;
    // "Tj": the text, split by the current Font into runs, each shown with its own font
    // selection. Characters no font has are shown as blanks. Throws std::runtime_error "Font
    // and size must be set before writing any text" (nothing written) while no Font is set, or
    // when text is given to a Font without font details.
    void showText(const icu::UnicodeString& text);
    // "Tm" and "Tj": the text at (x, y), aligned left, centre or right there and rotated by
    // rotation degrees (the matrix goes back to the identity after rotated text).
    void showTextAligned(int alignment, const icu::UnicodeString& text, float x, float y,
                         float rotation);
    // The width of the text in points with the current font, size, spacing and scaling.
    float getEffectiveStringWidth(const icu::UnicodeString& text) const;

    // --- Curves and shapes --------------------------------------------------------------
    // "c": a cubic Bezier curve to (x3, y3) with control points (x1, y1) and (x2, y2).
    void curveTo(float x1, float y1, float x2, float y2, float x3, float y3);
    // "v": a curve to (x3, y3) whose first control point is the current point.
    void curveTo(float x2, float y2, float x3, float y3);
    // "y": a curve to (x3, y3) whose second control point is the end point.
    void curveFromTo(float x1, float y1, float x3, float y3);
    // "re": a rectangle.
    void rectangle(float x, float y, float width, float height);
    // "m" and four "c": a circle.
    void circle(float x, float y, float r);
    // The ellipse in the box with corners (x1, y1) and (x2, y2).
    void ellipse(float x1, float y1, float x2, float y2);
    // "m" and one "c" per segment of at most 90 degrees: the arc of the ellipse in the box,
    // from startAngle over extent degrees (counter-clockwise for a positive extent).
    void arc(float x1, float y1, float x2, float y2, float startAngle, float extent);
    // "m", "l" and "c": a rectangle with rounded corners of radius r; the path is left open.
    void roundRectangle(float x, float y, float w, float h, float r);

    // --- Bordered rectangles and text fields --------------------------------------------
    // The background and the uniform or per-side borders of r.
    void rectangle(const Rectangle& r);
    // The appearance of a text-entry field in the box with corners (llx, lly), (urx, ury).
    void drawTextField(float llx, float lly, float urx, float ury);

    // --- Images -------------------------------------------------------------------------
    // "q", "cm", "Do", "Q": the image, which fills the unit square, drawn through the matrix
    // [a b c d e f] (a width a and a height d at (e, f) when b and c are 0) and registered in
    // the page resources ("/Im1", ...). The graphics and text state are as before afterwards.
    // Throws std::logic_error when the builder has no page resources; nothing is written then.
    void addImage(const PDFImage& image, float a, float b, float c, float d, float e, float f);
    // The image in the box of that width and height whose lower left corner is (x, y).
    void addImage(const PDFImage& image, float x, float y, float width, float height);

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

private:
    // Text showing: one run's string, literal or hexadecimal, with the current font details.
    void showText2(const icu::UnicodeString& text);
    // Colours: the clamped components; true when three were written, false for one gray.
    bool HelperRGB(float red, float green, float blue);
    void HelperCMYK(float cyan, float magenta, float yellow, float black);
    // Shapes: the Bezier segments (start, two control points, end) of an arc.
    static std::vector<boost::array<float, 8>> bezierArc(float x1, float y1, float x2, float y2,
                                                         float startAngle, float extent);
    // Bordered rectangles: the per-side borders with mitred corners.
    void variableRectangle(const Rectangle& r);
};

} // namespace Keelson
