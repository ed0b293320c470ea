/*
 * Converts between UTF-8 and code page 932 using ICU converters that stop at the first unmappable
 * character. toAnsiCodePage encodes one character at a time, after remapping a few JIS forms, so
 * the offending character can be reported. fromAnsiCodePage decodes the whole buffer at once.
 * pdfPasswordCandidates chains decoding with a PDFDocEncoding re-encoding to list byte strings
 * worth trying as a PDF password.
 */
#include <platform/ansi_code_page.h>

#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace Platform {

namespace {

constexpr const char* kCodePage = "windows-932";

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// The STOP callbacks make an unmappable character an error instead of a substitute byte. Null is
// returned if the open or either callback setup fails.
Converter openStrict(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

// The JIS forms that code page 932 writes as their Windows look-alikes.
UChar32 windowsLookAlike(UChar32 c) {
    switch (c) {
    case 0x301C:
        return 0xFF5E; // wave dash -> fullwidth tilde
    case 0x2212:
        return 0xFF0D; // minus sign -> fullwidth hyphen-minus
    case 0x2016:
        return 0x2225; // double vertical line -> parallel to
    case 0x2014:
        return 0x2015; // em dash -> horizontal bar
    case 0x00A2:
        return 0xFFE0; // cent
    case 0x00A3:
        return 0xFFE1; // pound
    case 0x00AC:
        return 0xFFE2; // not
    default:
        return c;
    }
}

// One character to code page 932; empty when it cannot be written.
std::string encodeOne(UConverter* converter, UChar32 c) {
    UChar units[2];
    int32_t count = 0;
    UBool error = false;
    // U16_APPEND writes one or two UTF-16 units and sets error for a value it cannot encode, such
    // as a lone surrogate.
    U16_APPEND(units, count, 2, c, error);
    char out[8];
    UErrorCode status = U_ZERO_ERROR;
    // The converter is reused for every character, so state left by the previous call is cleared
    // first.
    ucnv_resetFromUnicode(converter);
    const int32_t length = ucnv_fromUChars(converter, out, sizeof out, units, count, &status);
    // Unmappable input and conversion failure both yield an empty string, which callers treat as
    // unwritable.
    if (error || U_FAILURE(status) || length <= 0)
        return {};
    return std::string(out, static_cast<std::size_t>(length));
}

// PDFDocEncoding of the characters outside ASCII and Latin-1 that it has (bytes 0x80-0xA0).
constexpr char16_t kPdfDocHigh[] = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0x0000, 0x20AC};

std::optional<char> pdfDocByte(UChar32 c) {
    // The fullwidth signs code page 932 gives back stand for their Latin-1 originals.
    switch (c) {
    case 0xFFE0:
        c = 0xA2;
        break;
    case 0xFFE1:
        c = 0xA3;
        break;
    case 0xFFE2:
        c = 0xAC;
        break;
    case 0xFFE4:
        c = 0xA6;
        break;
    case 0xFFE5:
        c = 0xA5;
        break;
    default:
        break;
    }
    // Printable ASCII and Latin-1 from 0xA1 keep their value as the byte, except 0xAD. Control
    // characters, DEL and 0x80-0xA0 are looked up in the table instead.
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA1 && c <= 0xFF && c != 0xAD))
        return static_cast<char>(c);
    // Table index i stands for byte 0x80 + i. Zero entries never match.
    for (std::size_t i = 0; i < std::size(kPdfDocHigh); ++i) {
        if (kPdfDocHigh[i] != 0 && kPdfDocHigh[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// Malformed UTF-8 or any character without a PDFDocEncoding byte rejects the whole string.
std::optional<std::string> toPdfDoc(std::string_view utf8) {
    std::string out;
    int32_t at = 0;
    const auto length = static_cast<int32_t>(utf8.size());
    while (at < length) {
        UChar32 c = 0;
        U8_NEXT(utf8.data(), at, length, c);
        // U8_NEXT sets c negative for a malformed sequence.
        const std::optional<char> byte = c < 0 ? std::nullopt : pdfDocByte(c);
        if (!byte)
            return std::nullopt;
        out.push_back(*byte);
    }
    return out;
}

} // namespace

// On the first failure, bytes is cleared and unwritable holds that character's UTF-8, or the
// malformed bytes consumed. If the converter cannot open, the first character is reported. Empty
// input gives both fields empty.
AnsiConversion toAnsiCodePage(std::string_view utf8) {
    AnsiConversion result;
    Converter converter = openStrict(kCodePage);
    int32_t at = 0;
    const auto length = static_cast<int32_t>(utf8.size());
    while (at < length) {
        const int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(utf8.data(), at, length, c);
        const std::string bytes =
            c < 0 || !converter ? std::string() : encodeOne(converter.get(), windowsLookAlike(c));
        if (bytes.empty()) {
            result.bytes.clear();
            // at - start is the number of bytes U8_NEXT consumed for this character.
            result.unwritable.assign(utf8.data() + start, static_cast<std::size_t>(at - start));
            return result;
        }
        result.bytes.append(bytes.data(), bytes.size());
    }
    return result;
}

std::optional<std::string> fromAnsiCodePage(std::string_view bytes) {
    if (bytes.empty())
        return std::string();
    Converter converter = openStrict(kCodePage);
    if (!converter)
        return std::nullopt;
    // One UTF-16 unit per input byte plus one is allocated. Should more be needed, ICU reports
    // overflow and nullopt is returned.
    std::vector<UChar> units(bytes.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t count =
        ucnv_toUChars(converter.get(), units.data(), static_cast<int32_t>(units.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt; // a byte sequence code page 932 does not define
    // A UTF-16 unit needs at most 3 UTF-8 bytes (a surrogate pair takes 4 for 2 units), plus one
    // for the terminator.
    std::string out(static_cast<std::size_t>(count) * 3 + 1, '\0');
    int32_t length = 0;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, units.data(), count,
                &status);
    if (U_FAILURE(status))
        return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// The stored bytes come first, then their decoded UTF-8, then its PDFDocEncoding. Duplicates are
// skipped, so when a step reproduces an earlier string fewer candidates result.
std::vector<std::string> pdfPasswordCandidates(std::string_view storedBytes) {
    std::vector<std::string> candidates{std::string(storedBytes)};
    const auto add = [&](const std::string& candidate) {
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
            candidates.push_back(candidate);
    };
    // If decoding fails only the raw bytes remain. Text outside PDFDocEncoding adds just the
    // decoded form.
    if (const std::optional<std::string> text = fromAnsiCodePage(storedBytes)) {
        add(*text);
        if (const std::optional<std::string> pdfDoc = toPdfDoc(*text))
            add(*pdfDoc);
    }
    return candidates;
}

} // namespace Platform
