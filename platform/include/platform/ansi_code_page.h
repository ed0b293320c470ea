#pragma once

// The ANSI code page of the original program, Windows code page 932 (Shift-JIS with the NEC
// and IBM extensions, as Windows maps it). Passwords are stored in it; PDF files want them
// as UTF-8 (AES-256) or, for the older security handlers, as the bytes a program gave
// (code page 932) or in PDFDocEncoding.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct AnsiConversion {
    std::string bytes;      // the code page 932 bytes; empty when a character did not fit
    std::string unwritable; // the first character (UTF-8) that code page 932 cannot write
    bool ok() const { return unwritable.empty(); }
};

// UTF-8 text to code page 932 bytes. Characters that Japanese input methods on Linux type in
// their JIS form (wave dash U+301C, minus U+2212, double vertical line U+2016, em dash U+2014,
// cent, pound and not signs) are written as Windows writes their look-alikes.
AnsiConversion toAnsiCodePage(std::string_view utf8);
// Code page 932 bytes to UTF-8; nothing when the bytes are not valid code page 932.
std::optional<std::string> fromAnsiCodePage(std::string_view bytes);

// The forms a stored (code page 932) password may take in a PDF, each once, in the order to
// try them: the bytes as stored, their UTF-8 text, and that text in PDFDocEncoding.
std::vector<std::string> pdfPasswordCandidates(std::string_view storedBytes);

} // namespace Platform
