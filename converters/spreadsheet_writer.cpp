#include "document_writer.h"
#include "page_sheet.h"
#include "workbook.h"

#include <cstdio>

namespace Converter {
namespace {

// An Excel 97-2003 workbook with one worksheet per page. The workbook is written whole at the
// end, since the shared strings and the sheets' positions come before the sheets in the file.
class SpreadsheetWriter : public DocumentWriter {
public:
    std::string begin() override { return {}; }

    std::string page(const Layout::PageLayout& page) override {
        const Xls::PageSheetResult result = Xls::addPageSheet(m_book, page);
        if (result.linesLeftOut > 0) {
            std::fprintf(stderr,
                         "page %d: %d table rows beyond the last row of a worksheet are left out\n",
                         page.index + 1, result.linesLeftOut);
        }
        return {};
    }

    // A workbook needs a sheet, even for a document without pages.
    std::string end() override {
        if (m_book.sheets().empty()) {
            m_book.addSheet(icu::UnicodeString(u"Page 1"));
        }
        return m_book.fileBytes();
    }

private:
    Xls::Workbook m_book;
};

} // namespace

std::unique_ptr<DocumentWriter> makeSpreadsheetWriter(const ConverterOptions&) {
    return std::make_unique<SpreadsheetWriter>();
}

} // namespace Converter
