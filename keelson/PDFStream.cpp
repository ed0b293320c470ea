#include "keelson/PDFStream.h"

#include <ostream>

namespace Keelson {

PDFStream::PDFStream(PDFDictionary* params) : params_(params ? params : new PDFDictionary) {}

void PDFStream::setContent(const char* data, long length) {
    if (!data || length <= 0) {
        content_.clear();
        return;
    }
    content_.assign(data, static_cast<std::size_t>(length));
}

void PDFStream::appendContent(const char* data, long length) {
    if (data && length > 0)
        content_.append(data, static_cast<std::size_t>(length));
}

void PDFStream::writeTo(std::ostream& out) const {
    // The real byte count replaces whatever "/Length" says, so the file is always readable.
    params_->writeWithEntry(out, PDFName("/Length"), PDFInteger(getContentLength()));
    out << "\nstream\n";
    out.write(content_.data(), static_cast<std::streamsize>(content_.size()));
    out << "\nendstream";
}

} // namespace Keelson
