#pragma once

#include "page_layout.h"

#include <unicode/unistr.h>

#include <memory>
#include <string>
#include <vector>

namespace Layout {
class PdfDocument;
}

namespace Converter {

class SourceFile;

enum class OpenStatus {
    Opened,
    Unreadable,    // missing, a folder, a pipe or device, no permission
    NotPdf,        // not a PDF, or damaged beyond repair
    WrongPassword, // the password does not open the document
    CopyForbidden, // copying text is not permitted and the password is not the owner password
};

// A PDF document opened for page analysis with poppler.
class PdfSource {
public:
    ~PdfSource();
    PdfSource(const PdfSource&) = delete;
    PdfSource& operator=(const PdfSource&) = delete;

    // Reads the opened source with password, tried as owner and as user password; a wrong
    // password on a document that opens without one counts as no password. On failure the
    // result holds nothing and status says why; message is a one-line explanation.
    static std::unique_ptr<PdfSource> open(const SourceFile& source, const std::string& password,
                                           OpenStatus& status, std::string& message);
    // The same for a path, which is opened as a SourceFile first.
    static std::unique_ptr<PdfSource> open(const std::string& path, const std::string& password,
                                           OpenStatus& status, std::string& message);

    int pageCount() const;
    // How many of the pages the document claims can actually be read.
    int readablePageCount() const;
    // Page index (from 0) analysed; its images keep their pixels only when withImages.
    Layout::PageLayout page(int index, bool withImages) const;

private:
    explicit PdfSource(std::unique_ptr<Layout::PdfDocument> document);

    std::unique_ptr<SourceFile> m_ownedSource; // set when opened from a path
    std::unique_ptr<Layout::PdfDocument> m_document;
};

// Splits extracted text into lines: "\n", "\r\n" and "\r" end a line, form feeds are dropped,
// trailing blanks are removed, and trailing empty lines are not kept.
std::vector<icu::UnicodeString> splitLines(const icu::UnicodeString& text);

} // namespace Converter
