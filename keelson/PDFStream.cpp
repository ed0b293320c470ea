/*
 * Holds a stream's dictionary and bytes and writes them as a PDF stream, plain or deflated. The
 * bytes live in an owned string followed by blocks shared from memory streams. Appending shared
 * blocks copies no bytes, while a string append or getContent first moves the shared bytes into
 * the string, so order is kept.
 */
#include "keelson/PDFStream.h"

#include "Deflate.h"

#include <ostream>

namespace Keelson {

PDFStream::PDFStream(PDFDictionary* params) : params_(params ? params : new PDFDictionary) {}

void PDFStream::setContent(const char* data, long length) {
    // Setting content drops shared blocks too, so the new bytes replace all old ones; null data or
    // a non-positive length leaves the stream empty.
    shared_.clear();
    sharedLength_ = 0;
    if (!data || length <= 0) {
        content_.clear();
        return;
    }
    content_.assign(data, static_cast<std::size_t>(length));
}

void PDFStream::setContent(std::string bytes) {
    shared_.clear();
    sharedLength_ = 0;
    content_ = std::move(bytes);
}

void PDFStream::appendContent(const char* data, long length) {
    if (!data || length <= 0)
        return;
    // Shared bytes come before these, so they are joined into the string first.
    takeSharedBytes();
    content_.append(data, static_cast<std::size_t>(length));
}

void PDFStream::appendContent(const PDFMemStream& bytes) {
    for (auto& block : bytes.buffer()->share()) {
        sharedLength_ += block.count;
        shared_.push_back(std::move(block));
    }
}

// Const because it only changes how the same bytes are held.
void PDFStream::takeSharedBytes() const {
    if (shared_.empty())
        return;
    content_.reserve(content_.size() + sharedLength_);
    for (const auto& block : shared_)
        content_.append(block.data.get(), block.count);
    shared_.clear();
    sharedLength_ = 0;
}

const std::string& PDFStream::getContent() const {
    takeSharedBytes();
    return content_;
}

void PDFStream::writeTo(std::ostream& out) const {
    // The real byte count replaces whatever "/Length" says, so the file is always readable.
    params_->writeWithEntry(out, PDFName("/Length"), PDFInteger(getContentLength()));
    out << "\nstream\n";
    out.write(content_.data(), static_cast<std::streamsize>(content_.size()));
    // Shared blocks follow the string, matching the order in which bytes were appended.
    for (const auto& block : shared_)
        out.write(block.data.get(), static_cast<std::streamsize>(block.count));
    out << "\nendstream";
}

void PDFStream::writeCompressed(std::ostream& out, int level) const {
    // A level of 0 or below, or a stream that already names a filter, is written as it is, so data
    // is never filtered twice.
    if (level <= 0 || params_->hasKey("/Filter")) {
        writeTo(out);
        return;
    }
    // Content shared with a memory stream is joined for the compressor only, so that it is
    // not held twice once written.
    std::string joined;
    if (!shared_.empty()) {
        joined.reserve(content_.size() + sharedLength_);
        joined = content_;
        for (const auto& block : shared_)
            joined.append(block.data.get(), block.count);
    }
    const std::string& content = shared_.empty() ? content_ : joined;
    const std::string compressed = detail::deflate(content.data(), content.size(), level);
    PDFDictionary params;
    params.setName("/Filter", "/FlateDecode");
    // Every original entry is carried over after the new /Filter; /Length is replaced when
    // writing.
    for (const auto& [key, value] : params_->entries()) {
        if (!(key == PDFName("/Filter")))
            params.setObject(key, value.get());
    }
    params.writeWithEntry(out, PDFName("/Length"),
                          PDFInteger(static_cast<long>(compressed.size())));
    out << "\nstream\n";
    out.write(compressed.data(), static_cast<std::streamsize>(compressed.size()));
    out << "\nendstream";
}

} // namespace Keelson
