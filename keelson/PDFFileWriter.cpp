/*
 * Turns a document's object table into the bytes of a PDF file. PDFFileOutput writes through a
 * byte-counting buffer, so each object's offset is known as it is written. Objects go out either
 * one by one with a classic cross-reference table at the end or, with object streams on, with
 * non-stream objects packed into object streams and a cross-reference stream last. Calls must come
 * in order: header, then objects, then one end call, which also flushes and checks the stream.
 * TemporaryFile gives the bytes a hidden file beside the target and renames it over the target
 * only on commit.
 */
#include "PDFFileWriter.h"

#include "Deflate.h"
#include "NumberText.h"
#include "keelson/PDFArray.h"
#include "keelson/PDFDictionary.h"
#include "keelson/PDFName.h"
#include "keelson/PDFStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <unistd.h>
#include <utility>

namespace Keelson::detail {

namespace {

// Pads with leading zeros to width digits. Example: offset 1234 at width 10 gives 0000001234, the
// fixed field of a cross-reference entry.
std::string padded(std::size_t value, std::size_t width) {
    std::string text = integerText(static_cast<long>(value));
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

// XMP metadata is left uncompressed so that tools that do not parse PDF still find it.
bool isMetadata(const PDFStream& stream) {
    // Only a /Type stored as a direct name counts; a stream without /Type is compressed like any
    // other.
    auto* type = dynamic_cast<const PDFName*>(stream.getParam()->getObject("/Type"));
    return type != nullptr && type->getName() == "/Metadata";
}

// Writes to a file descriptor through a buffer.
class DescriptorBuf : public std::streambuf {
public:
    // The put area is the whole 64 KiB buffer; sync empties it to the descriptor and resets it.
    explicit DescriptorBuf(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    // Called when the buffer is full: it flushes the buffer, then stores c in the now empty
    // buffer; eof alone means flush only.
    int_type overflow(int_type c) override {
        if (sync() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    int sync() override {
        const char* data = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        // write may take fewer bytes than asked, so the loop goes on with the rest; an interrupted
        // call is retried, and any other error or a zero-byte write fails the stream.
        while (left > 0) {
            const ssize_t n = ::write(fd_, data, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return -1;
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        return 0;
    }

private:
    int fd_;
    char buffer_[1 << 16];
};

// Used only for temporary names, where a clash with an existing file is handled by trying new
// letters.
std::string randomLetters(std::random_device& random, int count) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    for (int i = 0; i < count; ++i)
        text.push_back(kLetters[random() % (sizeof kLetters - 1)]);
    return text;
}

} // namespace

// Passes bytes on to another stream buffer and counts them: the byte offsets of the objects
// for the cross-reference table, whatever kind of stream the document is written to.
class PDFFileOutput::CountingBuf : public std::streambuf {
public:
    // Has no buffer of its own, so every byte passes through overflow or xsputn and the count is
    // exactly what the target accepted.
    explicit CountingBuf(std::streambuf* target) : target_(target) {}
    std::size_t count() const { return count_; }

protected:
    int_type overflow(int_type c) override {
        // A flush request without a character writes and counts nothing.
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (traits_type::eq_int_type(target_->sputc(traits_type::to_char_type(c)),
                                     traits_type::eof()))
            return traits_type::eof();
        ++count_;
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const std::streamsize written = target_->sputn(s, n);
        // A short write counts only the bytes that went through.
        if (written > 0)
            count_ += static_cast<std::size_t>(written);
        return written;
    }
    int sync() override { return target_->pubsync(); }

private:
    std::streambuf* target_;
    std::size_t count_ = 0;
};

// The count starts at zero here, so offsets are measured from the first byte written through this
// output, not from the stream's own position.
PDFFileOutput::PDFFileOutput(std::ostream& out)
    : counter_(std::make_unique<CountingBuf>(out.rdbuf())),
      pdf_(std::make_unique<std::ostream>(counter_.get())), out_(out) {
    if (!out.rdbuf())
        throw std::runtime_error("Could not write the PDF document: no stream to write to.");
}

PDFFileOutput::~PDFFileOutput() = default;

void PDFFileOutput::writeHeader() {
    // The comment of four bytes above 127 marks the file as binary for transfer programs.
    *pdf_ << "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
}

// Object n sits at index n - 1; the table grows as needed, adding entries for numbers that have
// not been written yet.
PDFFileOutput::Location& PDFFileOutput::locationOf(int objectNumber) {
    const auto index = static_cast<std::size_t>(objectNumber - 1);
    if (locations_.size() <= index)
        locations_.resize(index + 1);
    return locations_[index];
}

void PDFFileOutput::writeObject(const PDFIndirect& object, int compression) {
    // The offset is taken before the first byte of the object, where its cross-reference entry
    // must point.
    locationOf(object.getObjectNumber()).offset = counter_->count();
    std::ostream& pdf = *pdf_;
    // Compression 0 writes every stream as stored; otherwise every stream except XMP metadata is
    // compressed at that level.
    auto* stream = compression > 0 ? dynamic_cast<const PDFStream*>(object.getObject()) : nullptr;
    if (stream == nullptr || isMetadata(*stream)) {
        object.writeDefinition(pdf);
        return;
    }
    pdf << integerText(object.getObjectNumber()) << " 0 obj\n";
    stream->writeCompressed(pdf, compression);
    pdf << "\nendobj\n";
}

// Offset 0 never belongs to an object because the header comes first, so a location with neither
// an offset nor a stream number marks an object not yet written.
bool PDFFileOutput::isWritten(int objectNumber) const {
    const auto index = static_cast<std::size_t>(objectNumber - 1);
    return index < locations_.size() &&
           (locations_[index].offset != 0 || locations_[index].stream != 0);
}

void PDFFileOutput::writeObjectStream(const std::vector<const PDFIndirect*>& objects,
                                      int streamNumber, int compression) {
    // The header lists object number and offset pairs, with offsets counted from the start of the
    // objects, and /First is the header's length. Example: objects 7 and 8, where object 7 with
    // its newline takes 20 bytes, give the header 7 0 8 20 followed by a newline.
    std::ostringstream header;
    std::ostringstream body;
    unsigned index = 0;
    for (const PDFIndirect* object : objects) {
        Location& location = locationOf(object->getObjectNumber());
        location.stream = streamNumber;
        location.index = index++;
        header << integerText(object->getObjectNumber()) << ' '
               << integerText(static_cast<long>(body.tellp())) << ' ';
        // An object already emptied is stored as null, so the numbers and indexes stay in step.
        if (object->getObject())
            object->getObject()->writeTo(body);
        else
            body << "null";
        body << '\n';
    }
    header << '\n';
    std::string content = header.str();
    const auto first = static_cast<long>(content.size());
    content += body.str();
    PDFStream stream;
    stream.getParam()->setName("/Type", "/ObjStm");
    stream.getParam()->setValue("/N", static_cast<long>(objects.size()));
    stream.getParam()->setValue("/First", first);
    stream.setContent(std::move(content));
    // The object stream's own number lies past all document objects; its offset is recorded under
    // that number.
    locationOf(streamNumber).offset = counter_->count();
    *pdf_ << integerText(streamNumber) << " 0 obj\n";
    stream.writeCompressed(*pdf_, compression);
    *pdf_ << "\nendobj\n";
}

void PDFFileOutput::writeEnd(std::size_t objectCount, const PDFIndirect& root,
                             const PDFIndirect* info) {
    std::ostream& pdf = *pdf_;
    // One 20-byte entry is written per object, after the free entry of object 0, so /Size is
    // objectCount + 1.
    const std::size_t xrefOffset = counter_->count();
    const std::string size = integerText(static_cast<long>(objectCount + 1));
    pdf << "xref\n0 " << size << "\n0000000000 65535 f\r\n";
    for (std::size_t i = 0; i < objectCount; ++i)
        pdf << padded(i < locations_.size() ? locations_[i].offset : 0, 10) << " 00000 n\r\n";
    pdf << "trailer\n<< /Size " << size << " /Root ";
    root.writeTo(pdf);
    if (info != nullptr) {
        pdf << " /Info ";
        info->writeTo(pdf);
    }
    // startxref gives the byte where the xref keyword begins.
    pdf << " >>\nstartxref\n" << integerText(static_cast<long>(xrefOffset)) << "\n%%EOF\n";
    finish();
}

void PDFFileOutput::finish() {
    pdf_->flush();
    // Both the counting stream and the caller's stream are checked, so a failure at any earlier
    // point surfaces here.
    if (!*pdf_ || !out_.flush())
        throw std::runtime_error("Could not write the PDF document: the output stream failed.");
}

void PDFFileOutput::writeEndAsStream(int streamNumber, const PDFIndirect& root,
                                     const PDFIndirect* info, int compression) {
    const std::size_t xrefOffset = counter_->count();
    // The cross-reference stream lists itself, so its own location is set before the largest value
    // is measured.
    locationOf(streamNumber).offset = xrefOffset;
    // Each entry: type (0 free, 1 at an offset, 2 in an object stream), offset or stream
    // number, generation or index; the middle field as wide as the largest value needs.
    std::size_t largest = 0;
    for (const Location& location : locations_)
        largest = std::max({largest, location.offset, static_cast<std::size_t>(location.stream)});
    // Width is the fewest bytes that hold the largest offset or stream number, at most 8. Example:
    // a largest value of 70000 needs 3 bytes, since 70000 >> 16 is 1 and 70000 >> 24 is 0, so each
    // row is 1 + 3 + 2 = 6 bytes.
    unsigned width = 1;
    while (width < 8 && (largest >> (8 * width)) != 0)
        ++width;
    const unsigned row = 1 + width + 2;
    std::string table;
    table.reserve((locations_.size() + 1) * row);
    // Appends one row: the type byte, the middle field big-endian over width bytes, then the last
    // field as two bytes.
    auto entry = [&](unsigned type, std::size_t middle, unsigned last) {
        table.push_back(static_cast<char>(type));
        for (unsigned shift = width; shift-- > 0;)
            table.push_back(static_cast<char>((middle >> (8 * shift)) & 0xFF));
        table.push_back(static_cast<char>((last >> 8) & 0xFF));
        table.push_back(static_cast<char>(last & 0xFF));
    };
    // Object 0 heads the free list with generation 65535.
    entry(0, 0, 0xFFFF);
    for (const Location& location : locations_) {
        // An object inside an object stream is type 2 with its stream number and index, one
        // written at an offset is type 1, and any number never written is listed as free.
        if (location.stream != 0)
            entry(2, static_cast<std::size_t>(location.stream), location.index);
        else if (location.offset != 0)
            entry(1, location.offset, 0);
        else
            entry(0, 0, 0);
    }
    PDFStream stream;
    PDFDictionary* params = stream.getParam();
    params->setName("/Type", "/XRef");
    // One more than the number of locations, to count object 0.
    params->setValue("/Size", static_cast<long>(locations_.size() + 1));
    auto* widths = new PDFArray();
    for (unsigned w : {1u, width, 2u})
        widths->addInteger(w);
    params->setObject("/W", widths);
    // The trailer keys live in this stream's dictionary, with /Root and /Info as references to the
    // given objects.
    params->setObject("/Root", new PDFIndirect(root));
    if (info != nullptr)
        params->setObject("/Info", new PDFIndirect(*info));
    if (compression > 0) {
        // Each row as its difference from the row above (the PNG "Up" predictor): the table's
        // columns change little from row to row and compress far better so.
        std::string predicted;
        predicted.reserve(table.size() + table.size() / row);
        // Each output row is the predictor tag byte 2 followed by the row minus the row above,
        // byte by byte, with the first row taken against zeros; /Predictor 12 and /Columns equal
        // to the row width tell readers how to undo it.
        for (std::size_t at = 0; at < table.size(); at += row) {
            predicted.push_back(2);
            for (std::size_t k = 0; k < row; ++k) {
                const auto above = at >= row ? static_cast<unsigned char>(table[at - row + k]) : 0;
                predicted.push_back(
                    static_cast<char>(static_cast<unsigned char>(table[at + k]) - above));
            }
        }
        table = detail::deflate(predicted.data(), predicted.size(), compression);
        params->setName("/Filter", "/FlateDecode");
        auto* decode = new PDFDictionary();
        decode->setValue("/Columns", static_cast<long>(row));
        decode->setValue("/Predictor", 12);
        params->setObject("/DecodeParms", decode);
    }
    stream.setContent(std::move(table));
    *pdf_ << integerText(streamNumber) << " 0 obj\n";
    // The content is already compressed by now, so it is written as it stands, with the filter
    // entries set above.
    stream.writeTo(*pdf_);
    *pdf_ << "\nendobj\nstartxref\n" << integerText(static_cast<long>(xrefOffset)) << "\n%%EOF\n";
    finish();
}

void writePDF(std::ostream& out, const std::vector<PDFSmartPtr<PDFIndirect>>& objects,
              const PDFIndirect& root, int compression, const PDFIndirect* info,
              bool objectStreams) {
    PDFFileOutput output(out);
    // Both paths start with the header; with object streams, all the rest, the end included, is
    // left to writeRestWithObjectStreams.
    output.writeHeader();
    if (objectStreams) {
        writeRestWithObjectStreams(output, objects, root, compression, info);
        return;
    }
    // Objects go out in number order, so their offsets grow with object number.
    for (const auto& object : objects)
        output.writeObject(*object, compression);
    output.writeEnd(objects.size(), root, info);
}

// Streams cannot sit inside object streams, so they are written directly, while all other objects
// are gathered in groups of OBJECTS_PER_STREAM. Null entries (a content stream written page by
// page) and numbers already written are skipped.
void writeRestWithObjectStreams(PDFFileOutput& output,
                                const std::vector<PDFSmartPtr<PDFIndirect>>& objects,
                                const PDFIndirect& root, int compression, const PDFIndirect* info) {
    // The object streams, and then the cross-reference stream, take the numbers that follow the
    // highest document object number.
    int nextNumber = static_cast<int>(objects.size()) + 1;
    std::vector<const PDFIndirect*> packed;
    auto pack = [&] {
        if (!packed.empty())
            output.writeObjectStream(packed, nextNumber++, compression);
        packed.clear();
    };
    for (const auto& object : objects) {
        if (!object || output.isWritten(object->getObjectNumber()))
            continue;
        if (dynamic_cast<const PDFStream*>(object->getObject()) != nullptr) {
            output.writeObject(*object, compression);
        } else {
            packed.push_back(object.get());
            if (packed.size() == OBJECTS_PER_STREAM)
                pack();
        }
    }
    // Writes the last, partly filled group.
    pack();
    output.writeEndAsStream(nextNumber, root, info, compression);
}

TemporaryFile::TemporaryFile(const std::string& path) : path_(path) {
    // Splits the path into folder and name. Example: a/b/c.pdf gives a/b and c.pdf, /c.pdf gives /
    // and c.pdf, and c.pdf gives . and c.pdf; a path ending in a slash has an empty name and
    // fails.
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name_.empty())
        fail("no file name given.");
    // Every name is taken relative to the folder, and the temporary name is short, so every
    // path whose own length fits can be written.
    folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        fail(std::strerror(errno));
    std::random_device random;
    // O_EXCL makes creation fail when the name already exists, so no existing file is overwritten;
    // a clash retries with new letters, and after 102 attempts the last error is reported.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = ".keelson-" + randomLetters(random, 6) + ".part";
        fd_ = ::openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
            const int error = errno;
            ::close(folder_);
            fail(std::strerror(error));
        }
    }
    buffer_ = std::make_unique<DescriptorBuf>(fd_);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
}

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0)
        ::close(fd_);
    // Without a commit the temporary file is removed, so a failed write leaves whatever is at the
    // target path as it was.
    if (!committed_)
        ::unlinkat(folder_, temporary_.c_str(), 0);
    ::close(folder_);
}

void TemporaryFile::fail(const std::string& why) const {
    throw std::runtime_error("Cannot write the PDF file \"" + path_ + "\": " + why);
}

void TemporaryFile::commit() {
    stream_->flush();
    // fsync puts the bytes on disk before the rename makes them visible under the target name.
    const bool written = static_cast<bool>(*stream_) && ::fsync(fd_) == 0;
    // The descriptor is closed and set to -1 in every case, so the destructor never closes it a
    // second time.
    const bool closed = ::close(std::exchange(fd_, -1)) == 0;
    if (!written || !closed)
        fail("the file could not be completed.");
    // A rename within one folder replaces an existing target in one step, so readers see either
    // the old file or the whole new one.
    if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0)
        fail(std::strerror(errno));
    committed_ = true;
}

void writePDFFile(const std::string& path, const std::function<void(std::ostream&)>& write) {
    // If write throws, commit is skipped and the destructor deletes the temporary file.
    TemporaryFile file(path);
    write(file.stream());
    file.commit();
}

} // namespace Keelson::detail
