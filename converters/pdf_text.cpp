#include "pdf_text.h"

#include <platform/ansi_code_page.h>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Converter {
namespace {

void ignorePopplerMessage(const std::string&, void*) {}

icu::UnicodeString toUnicode(const poppler::ustring& text) {
    icu::UnicodeString result;
    for (unsigned short unit : text) {
        result.append(static_cast<char16_t>(unit));
    }
    return result;
}

bool isTrailingBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

// Whether the file can be read at all, with the reason when it cannot.
bool checkReadable(const std::string& path, std::string& message) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        message = path + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        message = path + ": is a folder";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        message = path + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

std::vector<icu::UnicodeString> splitLines(const icu::UnicodeString& text) {
    std::vector<icu::UnicodeString> lines;
    icu::UnicodeString line;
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
            if (i + 1 < text.length() && text.charAt(i + 1) == u'\n') {
                ++i;
            }
        } else if (c == u'\n') {
            finishLine();
        } else if (c != u'\f') {
            line.append(c);
        }
    }
    finishLine();
    while (!lines.empty() && lines.back().isEmpty()) {
        lines.pop_back();
    }
    return lines;
}

PdfSource::PdfSource(std::unique_ptr<poppler::document> document)
    : m_document(std::move(document)) {}

PdfSource::~PdfSource() = default;

namespace {

// The password is stored in code page 932; each form it may take in the document (the bytes,
// UTF-8 for AES-256, PDFDocEncoding) is tried, preferring one that allows copying the text
// (the owner password in whichever form opened the document).
std::unique_ptr<poppler::document> openWithPassword(const std::string& path,
                                                    const std::string& password) {
    std::unique_ptr<poppler::document> firstOpened;
    std::unique_ptr<poppler::document> last;
    for (const std::string& candidate : Platform::pdfPasswordCandidates(password)) {
        std::unique_ptr<poppler::document> document(
            poppler::document::load_from_file(path, candidate, candidate));
        if (!document || document->is_locked()) {
            last = std::move(document);
            continue;
        }
        if (document->has_permission(poppler::perm_copy))
            return document;
        if (!firstOpened)
            firstOpened = std::move(document);
    }
    return firstOpened ? std::move(firstOpened) : std::move(last);
}

} // namespace

std::unique_ptr<PdfSource> PdfSource::open(const std::string& path, const std::string& password,
                                           OpenStatus& status, std::string& message) {
    poppler::set_debug_error_function(&ignorePopplerMessage, nullptr);
    if (!checkReadable(path, message)) {
        status = OpenStatus::Unreadable;
        return nullptr;
    }
    std::unique_ptr<poppler::document> document = openWithPassword(path, password);
    if (document && document->is_locked() && !password.empty()) {
        // A wrong password does not matter for a document that opens without one.
        std::unique_ptr<poppler::document> unprotected(poppler::document::load_from_file(path));
        if (unprotected && !unprotected->is_locked()) {
            document = std::move(unprotected);
        }
    }
    if (!document) {
        status = OpenStatus::NotPdf;
        message = path + ": not a PDF document, or damaged beyond repair";
        return nullptr;
    }
    if (document->is_locked()) {
        status = OpenStatus::WrongPassword;
        message = path + (password.empty() ? ": the document needs a password"
                                           : ": the password does not open the document");
        return nullptr;
    }
    if (!document->has_permission(poppler::perm_copy)) {
        status = OpenStatus::CopyForbidden;
        message = path + ": copying text needs the owner password";
        return nullptr;
    }
    status = OpenStatus::Opened;
    return std::unique_ptr<PdfSource>(new PdfSource(std::move(document)));
}

int PdfSource::pageCount() const {
    return m_document->pages();
}

PageText PdfSource::page(int index, bool layoutPriority, bool detectVertical) const {
    PageText result;
    const std::unique_ptr<poppler::page> page(m_document->create_page(index));
    if (!page) {
        return result;
    }
    const auto layout = layoutPriority ? poppler::page::physical_layout
                                       : poppler::page::non_raw_non_physical_layout;
    result.lines = splitLines(toUnicode(page->text(poppler::rectf(), layout)));
    if (detectVertical) {
        std::size_t vertical = 0;
        const std::vector<poppler::text_box> boxes =
            page->text_list(poppler::page::text_list_include_font);
        for (const poppler::text_box& box : boxes) {
            if (box.get_wmode() == poppler::text_box::vertical_wmode) {
                ++vertical;
            }
        }
        result.vertical = vertical * 2 > boxes.size();
    }
    return result;
}

} // namespace Converter
