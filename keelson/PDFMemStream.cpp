/*
 * Implements an in-memory stream buffer that keeps written bytes in a growing list of separately
 * allocated blocks and reads them back through the standard get area. Writes only append. The put
 * area is the tail of the last block, whose fill level lives in pptr, while earlier blocks store
 * theirs in used. Every block records its start offset in the whole content, and reading maps a
 * position to a block by binary search over those starts. share() hands out the blocks' storage
 * with their counts without copying bytes, and PDFMemStream wraps the buffer as an iostream.
 */
#include "keelson/PDFMemStream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace Keelson {

// readOnly_ starts false so the source's bytes can be appended; it is set only after the copy, and
// blockSize_ is at least 1.
PDFMemBuf::PDFMemBuf(std::istream* source, std::size_t blockSize, bool readOnly)
    : blockSize_(std::max<std::size_t>(blockSize, 1)), readOnly_(false) {
    if (source) {
        char chunk[8192];
        // The last, partial read sets failbit, but gcount still holds its bytes, so the loop takes
        // them before stopping.
        while (source->read(chunk, sizeof chunk) || source->gcount() > 0)
            appendBytes(chunk, static_cast<std::size_t>(source->gcount()));
    }
    if (readOnly) {
        // Nothing more may be written: the put area ends where the bytes end.
        if (!blocks_.empty()) {
            char* begin = pbase();
            auto used = static_cast<std::size_t>(pptr() - begin);
            // setp moves pptr back to pbase, so advancePut restores it; epptr now equals pptr, and
            // any further put reaches overflow, which refuses it.
            setp(begin, begin + used);
            advancePut(used);
        }
        readOnly_ = true;
    }
}

PDFMemBuf::PDFMemBuf(const PDFMemBuf& other)
    : std::streambuf(), blockSize_(other.blockSize_), readOnly_(other.readOnly_) {
    copyFrom(other);
}

PDFMemBuf& PDFMemBuf::operator=(const PDFMemBuf& other) {
    if (this != &other) {
        blockSize_ = other.blockSize_;
        readOnly_ = other.readOnly_;
        copyFrom(other);
    }
    return *this;
}

PDFMemBuf::~PDFMemBuf() = default;

void PDFMemBuf::copyFrom(const PDFMemBuf& other) {
    // The copy holds all bytes in one block. It is exactly their size when read-only, so no room
    // is left; otherwise it is at least blockSize_, e.g. 100 bytes with blockSize_ 8192 get 8192.
    const std::size_t count = other.length();
    std::vector<Block> blocks;
    if (count > 0) {
        Block block;
        block.capacity = readOnly_ ? count : std::max(blockSize_, count);
        block.data.reset(new char[block.capacity]);
        other.copyTo(block.data.get());
        blocks.push_back(std::move(block));
    }
    blocks_ = std::move(blocks);
    // The get area is cleared, so the copy reads from position 0, and an earlier allocation
    // failure is forgotten.
    readBlock_ = 0;
    failed_ = false;
    setg(nullptr, nullptr, nullptr);
    if (blocks_.empty()) {
        setp(nullptr, nullptr);
    } else {
        char* data = blocks_.front().data.get();
        setp(data, data + blocks_.front().capacity);
        advancePut(count);
    }
}

// The last block's count is live in pptr; earlier blocks' counts were stored by syncLastBlock when
// the next block was added.
std::size_t PDFMemBuf::usedIn(std::size_t index) const {
    if (index + 1 == blocks_.size())
        return static_cast<std::size_t>(pptr() - pbase());
    return blocks_[index].used;
}

// E.g. blocks starting at 0 and 8192 with 100 bytes in the second give 8292.
std::size_t PDFMemBuf::length() const {
    if (blocks_.empty())
        return 0;
    return blocks_.back().start + usedIn(blocks_.size() - 1);
}

void PDFMemBuf::copyTo(char* dest) const {
    forEachBlock([&dest](const char* data, std::size_t count) {
        if (count > 0)
            std::memcpy(dest, data, count);
        dest += count;
    });
}

// pbump takes an int, so counts beyond INT_MAX are applied in INT_MAX steps.
void PDFMemBuf::advancePutLarge(std::size_t count) {
    while (count > static_cast<std::size_t>(INT_MAX)) {
        pbump(INT_MAX);
        count -= static_cast<std::size_t>(INT_MAX);
    }
    pbump(static_cast<int>(count));
}

void PDFMemBuf::syncLastBlock() {
    if (!blocks_.empty())
        blocks_.back().used = static_cast<std::size_t>(pptr() - pbase());
}

bool PDFMemBuf::addBlock(std::size_t minimum) {
    // Blocks grow with the content (an eighth of it), so the number of blocks stays small and
    // the unused room of the last block stays below an eighth of the bytes held.
    const std::size_t held = length();
    Block block;
    // E.g. with blockSize_ 8192 and 1048576 bytes held, the new block gets 131072 bytes, or
    // minimum if that is larger.
    block.capacity = std::max({blockSize_, minimum, held / 8});
    block.start = held;
    try {
        block.data.reset(new char[block.capacity]);
    } catch (const std::bad_alloc&) {
        // Once marked failed, every later write is refused; the current block stays the put area.
        failed_ = true;
        return false;
    }
    // The old last block's count must be saved before setp moves the put area, since usedIn reads
    // pptr only for the last block.
    syncLastBlock();
    blocks_.push_back(std::move(block));
    char* data = blocks_.back().data.get();
    setp(data, data + blocks_.back().capacity);
    return true;
}

char* PDFMemBuf::reserveBlock(std::size_t count) {
    // The rest of the current block stays unused: the new block takes all count bytes, so that
    // they can be written in one piece.
    if (readOnly_ || failed_ || !addBlock(count))
        return nullptr;
    // The put pointer is not moved: the returned bytes count as written only once it is advanced.
    return pptr();
}

// Empty blocks are skipped, and counts are taken now, so bytes appended later are not part of the
// shared view.
std::vector<PDFMemBuf::SharedBlock> PDFMemBuf::share() const {
    std::vector<SharedBlock> shared;
    shared.reserve(blocks_.size());
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (const std::size_t count = usedIn(i); count > 0)
            shared.push_back(SharedBlock{blocks_[i].data, count});
    }
    return shared;
}

// Fills the rest of the current block, then puts all remaining bytes into one new block sized for
// them; if that allocation fails, the remainder is dropped.
void PDFMemBuf::appendBytes(const char* data, std::size_t count) {
    if (readOnly_ || failed_ || count == 0)
        return;
    const auto room = static_cast<std::size_t>(epptr() - pptr());
    const std::size_t first = std::min(room, count);
    if (first > 0) {
        std::memcpy(pptr(), data, first);
        advancePut(first);
    }
    const std::size_t rest = count - first;
    if (rest > 0 && addBlock(rest)) {
        std::memcpy(pptr(), data + first, rest);
        advancePut(rest);
    }
}

PDFMemBuf::int_type PDFMemBuf::overflow(int_type c) {
    // An eof argument is a flush request and succeeds without writing.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (readOnly_ || failed_)
        return traits_type::eof();
    // A full or not yet created put area gets a new block of at least one byte.
    if (pptr() == epptr() && !addBlock(1))
        return traits_type::eof();
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize PDFMemBuf::xsputn(const char* s, std::streamsize n) {
    if (readOnly_ || failed_ || n <= 0)
        return 0;
    const std::size_t before = length();
    appendBytes(s, static_cast<std::size_t>(n));
    // The count is measured by length, so a failed allocation partway through shows up as a short
    // write.
    return static_cast<std::streamsize>(length() - before);
}

std::size_t PDFMemBuf::readPosition() const {
    if (blocks_.empty() || !eback())
        return 0;
    // A null get area means reading has not started, that is, position 0.
    return blocks_[readBlock_].start + static_cast<std::size_t>(gptr() - eback());
}

void PDFMemBuf::setReadPosition(std::size_t position) {
    if (blocks_.empty()) {
        setg(nullptr, nullptr, nullptr);
        return;
    }
    // The last block whose start is not after position; a position at the end of a full block
    // belongs to the next block, where reading continues.
    auto after = std::upper_bound(blocks_.begin(), blocks_.end(), position,
                                  [](std::size_t pos, const Block& b) { return pos < b.start; });
    // E.g. with starts 0 and 8192, position 8192 maps to block 1 at offset 0 and 8191 maps to
    // block 0.
    readBlock_ = static_cast<std::size_t>(after - blocks_.begin()) - 1;
    char* data = blocks_[readBlock_].data.get();
    // The get area ends at the block's used count, so underflow runs at each block boundary.
    setg(data, data + (position - blocks_[readBlock_].start), data + usedIn(readBlock_));
}

// At the end of a block, the current position is resolved again, which moves reading into the next
// block; after the last byte, it returns eof.
PDFMemBuf::int_type PDFMemBuf::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const std::size_t position = readPosition();
    if (position >= length())
        return traits_type::eof();
    setReadPosition(position);
    return traits_type::to_int_type(*gptr());
}

std::streamsize PDFMemBuf::showmanyc() {
    const std::size_t position = readPosition();
    const std::size_t total = length();
    // A result of -1 tells callers that no more characters are available.
    return position < total ? static_cast<std::streamsize>(total - position) : -1;
}

PDFMemBuf::pos_type PDFMemBuf::seekoff(off_type off, std::ios_base::seekdir dir,
                                       std::ios_base::openmode which) {
    const auto total = static_cast<off_type>(length());
    const pos_type invalid(off_type(-1));
    // The get position may go anywhere from 0 to the length; a combined in and out seek succeeds
    // only at the end, since the put position cannot move.
    if (which & std::ios_base::in) {
        off_type base = 0;
        if (dir == std::ios_base::cur)
            base = static_cast<off_type>(readPosition());
        else if (dir == std::ios_base::end)
            base = total;
        const off_type target = base + off;
        if (target < 0 || target > total)
            return invalid;
        if ((which & std::ios_base::out) && target != total)
            return invalid;
        setReadPosition(static_cast<std::size_t>(target));
        return pos_type(target);
    }
    if (which & std::ios_base::out) {
        // Writing always appends: the write position can only be asked for, not moved.
        const off_type target = dir == std::ios_base::beg ? off : total + off;
        return target == total ? pos_type(total) : invalid;
    }
    return invalid;
}

PDFMemBuf::pos_type PDFMemBuf::seekpos(pos_type pos, std::ios_base::openmode which) {
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

// A non-positive block size becomes 8192; the stream reads and writes through this object's own
// buffer part.
PDFMemStream::PDFMemStream(std::istream* source, int blockSize, bool readOnly)
    : PDFMemBuf(source, blockSize > 0 ? static_cast<std::size_t>(blockSize) : 8192, readOnly),
      std::iostream(static_cast<PDFMemBuf*>(this)) {}

// The copy gets its own buffer holding the other's bytes, and a fresh stream state.
PDFMemStream::PDFMemStream(const PDFMemStream& other)
    : std::basic_ios<char>(), PDFMemBuf(other), std::iostream(static_cast<PDFMemBuf*>(this)) {}

PDFMemStream& PDFMemStream::operator=(const PDFMemStream& other) {
    if (this != &other) {
        PDFMemBuf::operator=(other);
        // Stream state flags are cleared after the bytes are copied; reading restarts at 0 because
        // copyFrom clears the get area.
        clear();
    }
    return *this;
}

PDFMemStream::~PDFMemStream() = default;

} // namespace Keelson
