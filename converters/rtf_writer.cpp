#include "document_writer.h"
#include "rtf_page_builder.h"
#include "rtf_serializer.h"

namespace Converter {
namespace {

RtfPageOptions pageOptions(const ConverterOptions& options) {
    RtfPageOptions out;
    out.columns = options.reproduceColumns;
    out.tablesAsCells = options.tablesAsCells;
    out.lineArt = options.lineArt;
    out.layoutPriority = options.layoutPriority;
    out.verticalWriting = options.verticalWriting;
    return out;
}

// The file opens with the colour table of every page, so the pages are kept until end()
// returns the whole file; begin() and page() return nothing.
class RtfWriter : public DocumentWriter {
public:
    explicit RtfWriter(const ConverterOptions& options) : m_options(pageOptions(options)) {}

    std::string begin() override { return {}; }

    std::string page(const Layout::PageLayout& page) override {
        for (const Rtf::Section& section : buildRtfPage(page, m_options)) {
            m_body += m_serializer.section(section);
        }
        return {};
    }

    std::string end() override {
        std::string file = m_serializer.header();
        file += m_body;
        file += Rtf::Serializer::trailer();
        m_body.clear();
        return file;
    }

private:
    RtfPageOptions m_options;
    Rtf::Serializer m_serializer;
    std::string m_body;
};

} // namespace

std::unique_ptr<DocumentWriter> makeRtfWriter(const ConverterOptions& options) {
    return std::make_unique<RtfWriter>(options);
}

} // namespace Converter
