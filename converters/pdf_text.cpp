/*
 * Opens a PDF for page analysis and splits extracted text into lines. The path overload opens a
 * SourceFile first and keeps it inside the result. The SourceFile overload tries the password
 * forms through openWithPassword and maps the outcome to an OpenStatus and a one-line message.
 * Once opened, page counts and page analysis are passed on to the Layout::PdfDocument.
 */
#include "pdf_text.h"

#include "pdf_document.h"
#include "source_file.h"

#include <platform/ansi_code_page.h>

namespace Converter {
namespace {

// Space, tab and the ideographic space U+3000 count as trailing blanks.
bool isTrailingBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

} // namespace

std::vector<icu::UnicodeString> splitLines(const icu::UnicodeString& text) {
    std::vector<icu::UnicodeString> lines;
    icu::UnicodeString line;
    // Trims the current line, appends it and empties it for the next one.
    auto finishLine = [&] {
        int end = line.length();
        while (end > 0 && isTrailingBlank(line.charAt(end - 1))) {
            --end;
        }
        line.truncate(end);
        lines.push_back(line);
        line.remove();
    };
    for (int i = 0; i < text.length(); ++i) {
        const char16_t c = text.charAt(i);
        if (c == u'\r') {
            finishLine();
            // "\r\n" ends one line, not two, so "a\r\nb" gives "a" and "b".
            if (i + 1 < text.length() && text.charAt(i + 1) == u'\n') {
                ++i;
            }
        } else if (c == u'\n') {
            finishLine();
        } else if (c != u'\f') {
            line.append(c);
        }
    }
    // The text after the last line end is kept even without a terminator. "a\n" first gives "a"
    // and "", and the empty tail is removed below; empty lines between others stay.
    finishLine();
    while (!lines.empty() && lines.back().isEmpty()) {
        lines.pop_back();
    }
    return lines;
}

PdfSource::PdfSource(std::unique_ptr<Layout::PdfDocument> document)
    : m_document(std::move(document)) {}

PdfSource::~PdfSource() = default;

namespace {

// The password is stored in code page 932; each form it may take in the document (the bytes,
// UTF-8 for AES-256, PDFDocEncoding) is tried, preferring one that allows copying the text
// (the owner password in whichever form opened the document).
std::unique_ptr<Layout::PdfDocument> openWithPassword(const std::string& path,
                                                      const std::string& password,
                                                      Layout::PdfDocument::OpenError& error) {
    // The first document that opened without copy permission is kept as the fallback.
    std::unique_ptr<Layout::PdfDocument> firstOpened;
    // With no candidates at all, the result is empty and the error stays NotPdf.
    error = Layout::PdfDocument::OpenError::NotPdf;
    for (const std::string& candidate : Platform::pdfPasswordCandidates(password)) {
        Layout::PdfDocument::OpenError candidateError = Layout::PdfDocument::OpenError::None;
        std::unique_ptr<Layout::PdfDocument> document =
            Layout::PdfDocument::open(path, candidate, candidateError);
        if (!document) {
            // On failure, error keeps the last failing candidate's reason, unless a later
            // candidate opens.
            error = candidateError;
            continue;
        }
        // A document that allows copying is returned at once, so later candidates are not tried.
        if (document->copyPermitted()) {
            error = Layout::PdfDocument::OpenError::None;
            return document;
        }
        if (!firstOpened)
            firstOpened = std::move(document);
    }
    if (firstOpened)
        error = Layout::PdfDocument::OpenError::None;
    return firstOpened;
}

} // namespace

std::unique_ptr<PdfSource> PdfSource::open(const SourceFile& source, const std::string& password,
                                           OpenStatus& status, std::string& message) {
    const std::string& path = source.path();
    // Read through the descriptor opened once, so the file checked is the file read.
    Layout::PdfDocument::OpenError error = Layout::PdfDocument::OpenError::None;
    std::unique_ptr<Layout::PdfDocument> document =
        openWithPassword(source.readPath(), password, error);
    // NeedsPassword can only arrive here when no candidate opened, since any opened document sets
    // error to None.
    if (error == Layout::PdfDocument::OpenError::NeedsPassword) {
        status = OpenStatus::WrongPassword;
        message = path + (password.empty() ? ": the document needs a password"
                                           : ": the password does not open the document");
        return nullptr;
    }
    // Every other failure to open, whatever its reason, is reported as NotPdf.
    if (!document) {
        status = OpenStatus::NotPdf;
        message = path + ": not a PDF document, or damaged beyond repair";
        return nullptr;
    }
    if (!document->copyPermitted()) {
        status = OpenStatus::CopyForbidden;
        message = path + ": copying text needs the owner password";
        return nullptr;
    }
    status = OpenStatus::Opened;
    // The constructor is private, so std::make_unique cannot reach it; new is used inside the
    // class.
    return std::unique_ptr<PdfSource>(new PdfSource(std::move(document)));
}

std::unique_ptr<PdfSource> PdfSource::open(const std::string& path, const std::string& password,
                                           OpenStatus& status, std::string& message) {
    std::unique_ptr<SourceFile> file = SourceFile::open(path, message);
    if (!file) {
        status = OpenStatus::Unreadable;
        return nullptr;
    }
    std::unique_ptr<PdfSource> source = open(*file, password, status, message);
    if (source) {
        // The file stays alive as long as the source. On failure it is destroyed on return, and
        // the message and status set by the overload above are kept.
        source->m_ownedSource = std::move(file);
    }
    return source;
}

int PdfSource::pageCount() const {
    return m_document->pageCount();
}

int PdfSource::readablePageCount() const {
    int readable = 0;
    // Asks the document about every page in turn, so the cost grows with the page count.
    for (int index = 0; index < pageCount(); ++index) {
        if (m_document->pageReadable(index)) {
            ++readable;
        }
    }
    return readable;
}

Layout::PageLayout PdfSource::page(int index, bool withImages) const {
    return m_document->analysePage(index, withImages);
}

} // namespace Converter
