/*
 * Serializes each page's sections into a kept body; end() wraps it in the serializer's header and
 * trailer, then clears it.
 */
#include "rtf_layout_writer.h"

namespace Converter {

std::string RtfLayoutWriter::page(const Layout::PageLayout& page, int /*index*/) {
    for (const Rtf::Section& section : buildRtfPage(page, m_options)) {
        m_body += m_serializer.section(section);
    }
    return {};
}

std::string RtfLayoutWriter::end() {
    std::string file = m_serializer.header();
    file += m_body;
    file += Rtf::Serializer::trailer();
    m_body.clear();
    return file;
}

} // namespace Converter
