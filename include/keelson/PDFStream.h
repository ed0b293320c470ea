#pragma once

#include "keelson/Export.h"
#include "keelson/PDFDictionary.h"
#include "keelson/PDFObject.h"
#include "keelson/PDFSmartPtr.h"

#include <string>

namespace Keelson {

// A PDF stream: a dictionary of parameters and a block of bytes, written without filters.
// When the stream is written its "/Length" entry always states the real byte count.
class KEELSON_EXPORT PDFStream : public PDFObject {
public:
    // The stream holds params (taking a reference); a null pointer gives it a new dictionary.
    explicit PDFStream(PDFDictionary* params = nullptr);

    PDFDictionary* getParam() const { return params_.get(); }

    // Replaces the content by a copy of length bytes at data (nothing for a negative length).
    void setContent(const char* data, long length);
    void setContent(std::string bytes) { content_ = std::move(bytes); }
    // Appends a copy of length bytes at data.
    void appendContent(const char* data, long length);

    const std::string& getContent() const { return content_; }
    long getContentLength() const { return static_cast<long>(content_.size()); }

    void writeTo(std::ostream& out) const override;

private:
    PDFSmartPtr<PDFDictionary> params_;
    std::string content_;
};

} // namespace Keelson
