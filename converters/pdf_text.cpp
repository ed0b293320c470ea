#include "pdf_text.h"

#include "source_file.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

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

std::unique_ptr<PdfSource> PdfSource::open(const SourceFile& source, const std::string& password,
                                           OpenStatus& status, std::string& message) {
    poppler::set_debug_error_function(&ignorePopplerMessage, nullptr);
    const std::string& path = source.path();
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_file(source.readPath(), password, password));
    if (document && document->is_locked() && !password.empty()) {
        // A wrong password does not matter for a document that opens without one.
        std::unique_ptr<poppler::document> unprotected(
            poppler::document::load_from_file(source.readPath()));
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

std::unique_ptr<PdfSource> PdfSource::open(const std::string& path, const std::string& password,
                                           OpenStatus& status, std::string& message) {
    std::unique_ptr<SourceFile> file = SourceFile::open(path, message);
    if (!file) {
        status = OpenStatus::Unreadable;
        return nullptr;
    }
    std::unique_ptr<PdfSource> source = open(*file, password, status, message);
    if (source) {
        source->m_ownedSource = std::move(file);
    }
    return source;
}

int PdfSource::pageCount() const {
    return m_document->pages();
}

int PdfSource::readablePageCount() const {
    int readable = 0;
    for (int index = 0; index < pageCount(); ++index) {
        if (std::unique_ptr<poppler::page>(m_document->create_page(index))) {
            ++readable;
        }
    }
    return readable;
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
