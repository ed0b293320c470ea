#pragma once

#include "keelson/PDFIndirect.h"
#include "keelson/PDFSmartPtr.h"

#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace Keelson::detail {

// Writes the parts of a PDF file to a stream and keeps the byte offset of every object written,
// for the cross-reference table. Objects may be written in any order.
class PDFFileOutput {
public:
    explicit PDFFileOutput(std::ostream& out);
    ~PDFFileOutput();
    PDFFileOutput(const PDFFileOutput&) = delete;
    PDFFileOutput& operator=(const PDFFileOutput&) = delete;

    void writeHeader();
    // Writes the object (a stream compressed at compression) and notes where it begins.
    void writeObject(const PDFIndirect& object, int compression);
    bool isWritten(int objectNumber) const;
    // Writes objects (none of them a stream) packed into one object stream numbered
    // streamNumber, compressed at compression.
    void writeObjectStream(const std::vector<const PDFIndirect*>& objects, int streamNumber,
                           int compression);
    // The cross-reference table for objectCount objects, all of which must have been written,
    // and the trailer. Throws std::runtime_error when the stream failed.
    void writeEnd(std::size_t objectCount, const PDFIndirect& root, const PDFIndirect* info);
    // As writeEnd, with the table and the trailer as a cross-reference stream numbered
    // streamNumber, the last object of the file.
    void writeEndAsStream(int streamNumber, const PDFIndirect& root, const PDFIndirect* info,
                          int compression);

private:
    // Where an object is: at a byte offset of the file, or the index-th object of the object
    // stream numbered stream.
    struct Location {
        std::size_t offset = 0; // 0 while not written
        int stream = 0;
        unsigned index = 0;
    };
    class CountingBuf;
    std::unique_ptr<CountingBuf> counter_;
    std::unique_ptr<std::ostream> pdf_;
    std::ostream& out_;
    std::vector<Location> locations_; // by object number - 1
    Location& locationOf(int objectNumber);
    void finish();
};

// Non-stream objects are packed into object streams of at most this many objects.
constexpr std::size_t OBJECTS_PER_STREAM = 200;

// A file written under a temporary name beside path and renamed to path by commit(), so that
// path never holds half a file. Destroyed before commit, the temporary file is removed.
class TemporaryFile {
public:
    // Throws std::runtime_error naming path when the file cannot be made.
    explicit TemporaryFile(const std::string& path);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::ostream& stream() { return *stream_; }
    // Closes the file and gives it its name. Throws std::runtime_error naming path on failure.
    void commit();
    [[noreturn]] void fail(const std::string& why) const;

private:
    std::string path_;
    std::string name_;      // the file's name in its folder
    std::string temporary_; // the temporary file's name in the same folder
    int folder_ = -1;
    int fd_ = -1;
    std::unique_ptr<std::streambuf> buffer_;
    std::unique_ptr<std::ostream> stream_;
    bool committed_ = false;
};

// Writes a whole PDF file: header, every object in order of its number, the cross-reference
// table and the trailer naming root as the catalog (and info as the document information, when
// not null); streams compressed at compression (0: as they are). With objectStreams, the objects
// that are not streams go into object streams and the table into a cross-reference stream.
// Throws std::runtime_error when out fails.
void writePDF(std::ostream& out, const std::vector<PDFSmartPtr<PDFIndirect>>& objects,
              const PDFIndirect& root, int compression = 0, const PDFIndirect* info = nullptr,
              bool objectStreams = false);

// Writes every object of objects not written yet, the non-stream ones packed into object
// streams numbered after the last object, then the cross-reference stream.
void writeRestWithObjectStreams(PDFFileOutput& output,
                                const std::vector<PDFSmartPtr<PDFIndirect>>& objects,
                                const PDFIndirect& root, int compression, const PDFIndirect* info);

// Runs write on a temporary file beside path and renames it to path once it is complete, so
// path never holds half a file. Throws std::runtime_error naming path on failure.
void writePDFFile(const std::string& path, const std::function<void(std::ostream&)>& write);

} // namespace Keelson::detail
