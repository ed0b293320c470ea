#pragma once

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <string>

namespace Rtf {

// Points to the whole twips (1/20 point) RTF measures lengths in.
long twips(double points);
// Points to the EMUs (1/12700 point) drawing-object properties measure widths in.
long emus(double points);

// Turns text into RTF: printable ASCII as is (\, { and } escaped), a tab as \tab, a line feed
// as \line, other control characters dropped, anything else as \uN followed by the character's
// Windows code page 932 bytes as \'hh for readers without Unicode, or '?' where code page 932
// lacks it. \ucN says how many fallback bytes follow; it is written whenever that changes, so
// the escaped text belongs in a group of its own that starts at \uc1.
class TextEscaper {
public:
    TextEscaper(); // throws std::runtime_error without a code page 932 converter
    ~TextEscaper();
    TextEscaper(const TextEscaper&) = delete;
    TextEscaper& operator=(const TextEscaper&) = delete;

    std::string escape(const icu::UnicodeString& text);
    // The code page 932 bytes of text as \'hh escapes only (font names in the font table).
    std::string codePageBytes(const icu::UnicodeString& text);

private:
    // The code page 932 bytes of one character, empty when the code page lacks it.
    std::string encode(const icu::UnicodeString& character);

    UConverter* m_converter = nullptr;
};

} // namespace Rtf
