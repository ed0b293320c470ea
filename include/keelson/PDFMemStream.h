#pragma once

#include "keelson/Export.h"

#include <climits>
#include <cstddef>
#include <istream>
#include <memory>
#include <streambuf>
#include <vector>

namespace Keelson {

// The storage behind PDFMemStream: bytes kept in a list of blocks that is only ever appended
// to, so growing never moves or copies what is already held. Writing always appends at the
// end; reading has its own position, which can be moved anywhere within the bytes held, and
// reading does not consume anything.
class KEELSON_EXPORT PDFMemBuf : public std::streambuf {
public:
    // source: when not null, its remaining bytes become the initial content. blockSize: the
    // size of the first storage block. readOnly: refuse writes after loading the source.
    explicit PDFMemBuf(std::istream* source = nullptr, std::size_t blockSize = 8192,
                       bool readOnly = false);
    PDFMemBuf(const PDFMemBuf& other);
    PDFMemBuf& operator=(const PDFMemBuf& other);
    ~PDFMemBuf() override;

    // Number of bytes held.
    std::size_t length() const;
    // Copies all bytes to dest, which must have room for length() bytes.
    void copyTo(char* dest) const;
    // Calls sink(data, count) for each stored block in order.
    template <typename Sink> void forEachBlock(Sink&& sink) const {
        for (std::size_t i = 0; i < blocks_.size(); ++i)
            sink(blocks_[i].data.get(), usedIn(i));
    }

    // count bytes at the start of a storage block that holders of the block may read.
    struct SharedBlock {
        std::shared_ptr<const char[]> data;
        std::size_t count = 0;
    };
    // The bytes held now, without copying them: the storage blocks themselves, shared with this
    // buffer. Bytes once written are never changed (writing only appends, and an assignment
    // takes new blocks), so what is shared stays as it is however the buffer goes on.
    std::vector<SharedBlock> share() const;
    // True once a write could not be stored (memory exhausted or a read-only stream).
    bool failed() const { return failed_; }

    // Appends bytes; used by the stream's output side, and directly by fast writers.
    void appendBytes(const char* data, std::size_t count);
    void appendByte(char c) {
        if (pptr() != epptr()) {
            *pptr() = c;
            pbump(1);
        } else {
            overflow(static_cast<unsigned char>(c));
        }
    }
    // Room for up to count more bytes, written in place: returns where they go, and commit()
    // then adds those written. Null when nothing can be stored (a read-only or failed buffer,
    // memory exhausted). A pointer stays usable only until the next append or reserve.
    char* reserve(std::size_t count) {
        if (static_cast<std::size_t>(epptr() - pptr()) >= count)
            return pptr();
        return reserveBlock(count);
    }
    // Adds the bytes written from the pointer reserve() returned up to end.
    void commit(const char* end) { advancePut(static_cast<std::size_t>(end - pptr())); }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int_type underflow() override;
    std::streamsize showmanyc() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
    struct Block {
        std::shared_ptr<char[]> data;
        std::size_t capacity = 0;
        std::size_t used = 0;  // bytes of completed blocks; the last block's count is in pptr()
        std::size_t start = 0; // offset of the block's first byte within the whole stream
    };

    std::size_t usedIn(std::size_t index) const;
    void advancePut(std::size_t count) {
        if (count <= static_cast<std::size_t>(INT_MAX))
            pbump(static_cast<int>(count));
        else
            advancePutLarge(count);
    }
    void advancePutLarge(std::size_t count);
    bool addBlock(std::size_t minimum);
    char* reserveBlock(std::size_t count);
    void syncLastBlock();
    void setReadPosition(std::size_t position);
    std::size_t readPosition() const;
    void copyFrom(const PDFMemBuf& other);

    std::vector<Block> blocks_;
    std::size_t blockSize_;
    std::size_t readBlock_ = 0;
    bool readOnly_;
    bool failed_ = false;
};

// An iostream over a growable in-memory buffer (PDFMemBuf). Bytes written are appended in
// order; length() gives their count; reading yields them in order from the read position,
// which seekg() moves (seekg(0) reads everything again). Copies hold the same bytes.
class KEELSON_EXPORT PDFMemStream : private PDFMemBuf, public std::iostream {
public:
    // source: when not null, its remaining bytes become the initial content. blockSize: the
    // size of the first storage block (later blocks grow with the content). readOnly: refuse
    // writes (the stream then only gives back the source's bytes).
    explicit PDFMemStream(std::istream* source = nullptr, int blockSize = 8192,
                          bool readOnly = false);
    PDFMemStream(const PDFMemStream& other);
    PDFMemStream& operator=(const PDFMemStream& other);
    ~PDFMemStream() override;

    long length() const { return static_cast<long>(PDFMemBuf::length()); }
    PDFMemBuf* buffer() { return this; }
    const PDFMemBuf* buffer() const { return this; }
};

} // namespace Keelson
