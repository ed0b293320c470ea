// libFuzzer target: arbitrary UTF-16 text and numbers through the text and shape operations of
// a page's content builder; every token of the content written must be well formed, as qpdf's
// content-stream tokenizer reads it.
#include "inkwright26/PDFContents.h"
#include "keelson/Color.h"
#include "keelson/Font.h"
#include "keelson/FontDetails.h"
#include "keelson/PDFDocument.h"
#include "keelson/Rectangle.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

using namespace Keelson;

namespace {

// Words that checkContent accepts as operators. Any other bare word in the content stops the run,
// so an operator newly written by the builder must also be added here.
const std::set<std::string> OPERATORS = {
    "m",  "l",  "c",  "v",   "y",   "re", "h",  "n",  "S",  "s",  "f",  "f*", "B",
    "B*", "b",  "b*", "W",   "W*",  "q",  "Q",  "cm", "w",  "J",  "j",  "M",  "i",
    "d",  "BT", "ET", "BMC", "EMC", "Tc", "Tw", "Tz", "TL", "Tr", "Ts", "Tm", "Td",
    "TD", "T*", "Tf", "Tj",  "rg",  "RG", "g",  "G",  "k",  "K",
};

// Reports the fault on stderr and aborts, so libFuzzer records the input as a crash. The token is
// printed in brackets so an empty value still shows.
[[noreturn]] void finding(const std::string& what, const std::string& token) {
    std::fprintf(stderr, "content stream fault: %s: [%s]\n", what.c_str(), token.c_str());
    std::abort();
}

// Every token well formed, every word a known operator, every "Tj" shows a string.
void checkContent(const std::string& content) {
    auto input = std::make_shared<BufferInputSource>("content", content);
    QPDFTokenizer tokenizer;
    // Makes the end of the buffer come back as a tt_eof token, which ends the loop, instead of
    // being reported as a bad token.
    tokenizer.allowEOF();
    // Starts as tt_eof, so a "Tj" that is the first token is reported as having no string before
    // it.
    QPDFTokenizer::token_type_e previous = QPDFTokenizer::tt_eof;
    for (;;) {
        // With the third argument true, a malformed token is returned as a token rather than
        // thrown. It then reaches the default case and is reported there.
        QPDFTokenizer::Token token = tokenizer.readToken(input, "content", true);
        auto type = token.getType();
        const std::string& value = token.getValue();
        switch (type) {
        case QPDFTokenizer::tt_eof:
            return;
        case QPDFTokenizer::tt_integer:
        case QPDFTokenizer::tt_name:
        case QPDFTokenizer::tt_string:
            break;
        case QPDFTokenizer::tt_real:
            // Content-stream numbers have no exponent form, so any 'e' or 'E' inside a real is
            // reported.
            if (value.find_first_of("eE") != std::string::npos)
                finding("number with an exponent", value);
            break;
        case QPDFTokenizer::tt_word:
            // Input::number can produce not-a-number and infinite floats. If one were written as
            // letters instead of digits, it would be caught here as an unknown word.
            if (!OPERATORS.count(value))
                finding("unknown word", value);
            // previous holds the type of the token just before this one. "Tj" is accepted only
            // when that token is a string, as in "(abc) Tj".
            if (value == "Tj" && previous != QPDFTokenizer::tt_string)
                finding("Tj without a string", value);
            break;
        default:
            // Every other type is reported with its numeric enum value, including bad tokens,
            // arrays, dictionaries and comments.
            finding("unexpected token type " + std::to_string(type), value);
        }
        // Reached only for accepted tokens, since every other path returns or aborts.
        previous = type;
    }
}

// Turns the fuzzer's bytes into arguments. Every method reads from the one provider, so the order
// of calls in LLVMFuzzerTestOneInput decides which bytes become which argument. Once the bytes run
// out, the provider returns its default values, so every method still returns.
class Input {
public:
    Input(const uint8_t* data, size_t size) : provider_(data, size) {}

    bool more() { return provider_.remaining_bytes() > 0; }
    // count must be at least 1. For example, choice(16) yields 0 to 15.
    int choice(int count) { return provider_.ConsumeIntegralInRange<int>(0, count - 1); }
    int integer() { return provider_.ConsumeIntegral<int>(); }
    // Any float half of the time (not-a-number and infinities included), a plain one else.
    float number() {
        // Reinterpreting 32 arbitrary bits reaches every float pattern, including subnormals and
        // magnitudes far beyond the page.
        if (provider_.ConsumeBool())
            return std::bit_cast<float>(provider_.ConsumeIntegral<uint32_t>());
        return provider_.ConsumeFloatingPointInRange<float>(-1000, 1000);
    }
    Color color() {
        // Half of the time the colour is default-constructed. Otherwise its four components are
        // arbitrary ints, negatives included.
        if (provider_.ConsumeBool())
            return Color();
        return Color(integer(), integer(), integer(), integer());
    }
    icu::UnicodeString text() {
        icu::UnicodeString text;
        // Up to 400 arbitrary UTF-16 code units, unpaired surrogates and control characters
        // included. The loop stops early once the data is used up.
        int length = provider_.ConsumeIntegralInRange<int>(0, 400);
        for (int i = 0; i < length && more(); ++i)
            text.append(static_cast<UChar>(provider_.ConsumeIntegral<uint16_t>()));
        // In one case of 16 the text is repeated 200 times. For example, a 400-unit text becomes
        // 80,000 units, which exercises long strings.
        if (provider_.ConsumeIntegralInRange<int>(0, 15) == 0) {
            icu::UnicodeString longer;
            for (int i = 0; i < 200; ++i)
                longer.append(text);
            return longer;
        }
        return text;
    }
    // Sets every border and background field of the rectangle from the input, in a fixed order.
    // The border value ranges from -1 to 16 inclusive.
    Rectangle rectangle() {
        Rectangle r(number(), number(), number(), number());
        r.setBorder(provider_.ConsumeIntegralInRange<int>(-1, 16));
        r.setBorderWidth(number());
        r.setBorderColor(color());
        r.setBorderColorLeft(color());
        r.setBorderColorRight(color());
        r.setBorderColorTop(color());
        r.setBorderColorBottom(color());
        r.setBorderWidthLeft(number());
        r.setBorderWidthRight(number());
        r.setBorderWidthTop(number());
        r.setBorderWidthBottom(number());
        r.setUseVariableBorders(provider_.ConsumeBool());
        r.setBackgroundColor(color());
        return r;
    }

private:
    FuzzedDataProvider provider_;
};

// A text operation without a font must throw and write nothing.
template <typename Call> void textCall(PDFContents& contents, Call&& call) {
    // The size is taken before the call, so a call that throws can be compared against it. Only
    // std::runtime_error is caught; any other exception reaches libFuzzer as a crash.
    int before = contents.size();
    try {
        call();
    } catch (const std::runtime_error&) {
        if (contents.size() != before)
            finding("a failed text operation wrote bytes", "");
    }
}

} // namespace

// Each run builds a fresh document with one 612 by 792 page and a builder for page 1. It applies
// operations until the input is used up, then checks the whole content once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const Rectangle page(0, 0, 612, 792);
    PDFDocument document;
    document.createPage(page);
    PDFContents contents(&document, 1, page);
    // Two base fonts, combined in both orders below at sizes 12 and 9. This makes each one the
    // first choice for some text.
    auto latin = FontDetails::create(&document, "Helvetica");
    auto japanese = FontDetails::create(&document, "HeiseiKakuGo-W5");
    Font mixed({latin, japanese}, 12);
    Font japaneseFirst({japanese, latin}, 9);

    // Each pass consumes at least one byte while data remains, so the loop always ends.
    while (in.more()) {
        switch (in.choice(16)) {
        case 0:
            contents.setFont(in.choice(2) == 0 ? &mixed : &japaneseFirst);
            break;
        case 1:
            // The text is read inside the lambda, so its bytes are consumed only when textCall
            // runs the call.
            textCall(contents, [&] { contents.showText(in.text()); });
            break;
        case 2: {
            // The arguments are read before the lambda in a fixed order, because separate
            // declarators are sequenced. In the single calls of the other cases, the order in
            // which the arguments are read is unspecified.
            int alignment = in.choice(4);
            icu::UnicodeString text = in.text();
            float x = in.number(), y = in.number(), rotation = in.number();
            textCall(contents, [&] { contents.showTextAligned(alignment, text, x, y, rotation); });
            break;
        }
        case 3:
            // The width is discarded. Only whether the call throws, and whether it writes nothing
            // when it does, is checked.
            textCall(contents, [&] { (void)contents.getEffectiveStringWidth(in.text()); });
            break;
        case 4:
            contents.setCharacterSpacing(in.number());
            contents.setWordSpacing(in.number());
            contents.setHorizontalScaling(in.number());
            break;
        case 5:
            contents.setTextMatrix(in.number(), in.number(), in.number(), in.number(), in.number(),
                                   in.number());
            contents.moveTextWithLeading(in.number(), in.number());
            contents.newlineText();
            break;
        case 6:
            // Sets a single base font directly, which also lets the text cases run without a
            // composite Font.
            contents.setFontAndSize(in.choice(2) == 0 ? latin.get() : japanese.get(), in.number());
            break;
        case 7:
            contents.arc(in.number(), in.number(), in.number(), in.number(), in.number(),
                         in.number());
            break;
        case 8:
            contents.ellipse(in.number(), in.number(), in.number(), in.number());
            contents.circle(in.number(), in.number(), in.number());
            break;
        case 9:
            contents.roundRectangle(in.number(), in.number(), in.number(), in.number(),
                                    in.number());
            break;
        case 10:
            contents.rectangle(in.rectangle());
            break;
        case 11:
            contents.drawTextField(in.number(), in.number(), in.number(), in.number());
            break;
        case 12:
            contents.setRGBColorFill(in.integer(), in.integer(), in.integer());
            contents.setRGBColorStrokeF(in.number(), in.number(), in.number());
            break;
        case 13:
            contents.setCMYKColorFillF(in.number(), in.number(), in.number(), in.number());
            contents.setGrayStroke(in.number());
            break;
        case 14:
            contents.outputColorNumbers(in.color(), in.number());
            contents.fill();
            break;
        default:
            contents.curveTo(in.number(), in.number(), in.number(), in.number(), in.number(),
                             in.number());
            contents.curveFromTo(in.number(), in.number(), in.number(), in.number());
            break;
        }
    }
    // The check runs on the builder's buffer before outputContents.
    checkContent(contents.getInternalBuffer().toString());
    // Exercises the final output step on the same content; its result is not inspected.
    contents.outputContents();
    return 0;
}
