#pragma once

#include "keelson/Export.h"
#include "keelson/PDFDictionary.h"
#include "keelson/PDFMemStream.h"
#include "keelson/PDFObject.h"
#include "keelson/PDFSmartPtr.h"

#include <cstddef>
#include <string>
#include <vector>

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
    void setContent(std::string bytes);
    // Appends a copy of length bytes at data.
    void appendContent(const char* data, long length);
    // Appends the bytes that bytes holds now without copying them: the stream shares the
    // memory stream's storage, whose bytes stay as they are while the memory stream goes on
    // being written to. Large content thus exists once in memory.
    void appendContent(const PDFMemStream& bytes);

    // All bytes of the content as one string. Content shared with a memory stream is first
    // copied into the stream's own storage (once; the stream then no longer shares it).
    const std::string& getContent() const;
    long getContentLength() const { return static_cast<long>(content_.size() + sharedLength_); }

    // Writes the dictionary and the content, the content straight from where it is held.
    void writeTo(std::ostream& out) const override;
    // Writes the stream with its content compressed at level (1 fastest to 12 smallest) and
    // "/Filter /FlateDecode" added. A stream that has a "/Filter" already, or level 0, is
    // written as writeTo writes it.
    void writeCompressed(std::ostream& out, int level) const;

private:
    // Makes content_ hold all bytes.
    void takeSharedBytes() const;

    PDFSmartPtr<PDFDictionary> params_;
    // The content: the stream's own bytes, then the shared blocks.
    mutable std::string content_;
    mutable std::vector<PDFMemBuf::SharedBlock> shared_;
    mutable std::size_t sharedLength_ = 0;
};

} // namespace Keelson
