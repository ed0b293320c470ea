#pragma once

#include "page_layout.h"
#include "rtf_page_builder.h"
#include "rtf_serializer.h"

#include <string>

namespace Converter {

// Word and Ichitaro output of analysed pages. The file opens with the colour table of every
// page, so the pages are kept until end() returns the whole file; begin() and page() return
// nothing.
class RtfLayoutWriter {
public:
    explicit RtfLayoutWriter(const RtfPageOptions& options) : m_options(options) {}

    std::string begin() { return {}; }
    std::string page(const Layout::PageLayout& page, int index);
    std::string end();

private:
    RtfPageOptions m_options;
    Rtf::Serializer m_serializer;
    std::string m_body;
};

} // namespace Converter
