#include "pdf_text.h"

#include "pdf_document.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Converter {
namespace {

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

PdfSource::PdfSource(std::unique_ptr<Layout::PdfDocument> document)
    : m_document(std::move(document)) {}

PdfSource::~PdfSource() = default;

std::unique_ptr<PdfSource> PdfSource::open(const std::string& path, const std::string& password,
                                           OpenStatus& status, std::string& message) {
    if (!checkReadable(path, message)) {
        status = OpenStatus::Unreadable;
        return nullptr;
    }
    Layout::PdfDocument::OpenError error = Layout::PdfDocument::OpenError::None;
    std::unique_ptr<Layout::PdfDocument> document =
        Layout::PdfDocument::open(path, password, error);
    if (error == Layout::PdfDocument::OpenError::NeedsPassword) {
        status = OpenStatus::WrongPassword;
        message = path + (password.empty() ? ": the document needs a password"
                                           : ": the password does not open the document");
        return nullptr;
    }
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
    return std::unique_ptr<PdfSource>(new PdfSource(std::move(document)));
}

int PdfSource::pageCount() const {
    return m_document->pageCount();
}

Layout::PageLayout PdfSource::page(int index, bool withImages) const {
    return m_document->analysePage(index, withImages);
}

} // namespace Converter
