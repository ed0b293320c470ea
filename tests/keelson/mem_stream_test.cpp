/*
 * Exercises PDFMemStream, an iostream whose bytes sit in a chain of blocks, with separate read and
 * write positions. The constructor takes a source stream, a block size and a read-only flag. Small
 * block sizes (4, 8, 16) make short texts cross block boundaries. readAll clears error flags and
 * seeks to the start before reading to the end, so it can be repeated and can follow a failed
 * operation. Also covered are copies, read-only mode, blocks shared beyond the stream's life, and
 * reserve/commit writes straight into the buffer.
 */
#include "keelson/PDFMemStream.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using Keelson::PDFMemStream;

namespace {

std::string readAll(PDFMemStream& stream) {
    // clear must come first, since seekg does nothing while failbit is set, for example after an
    // earlier read hit the end.
    stream.clear();
    stream.seekg(0);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// A text long enough to span several storage blocks of a stream made with a small block size.
std::string patternText(std::size_t count) {
    std::string text;
    // Position i holds 'a' + i % 26; for example, index 30 holds 'e'.
    for (std::size_t i = 0; i < count; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

} // namespace

TEST(PDFMemStream, KeepsBytesInOrderAcrossBlocks) {
    // With 16-byte blocks, 7-byte writes straddle block edges. The last write is 6 bytes, since
    // 1000 = 142 × 7 + 6.
    PDFMemStream stream(nullptr, 16, false);
    const std::string text = patternText(1000);
    for (std::size_t i = 0; i < text.size(); i += 7)
        stream.write(text.data() + i,
                     static_cast<std::streamsize>(std::min<std::size_t>(7, text.size() - i)));
    stream.put('!');
    EXPECT_EQ(stream.length(), 1001);
    EXPECT_EQ(readAll(stream), text + "!");
}

TEST(PDFMemStream, EveryReadFromTheStartYieldsAllBytes) {
    PDFMemStream stream;
    stream << "hello";
    EXPECT_EQ(readAll(stream), "hello");
    // Reading does not consume: a second read from the start returns the same bytes.
    EXPECT_EQ(readAll(stream), "hello");
    stream << " world";
    EXPECT_EQ(readAll(stream), "hello world");
    EXPECT_EQ(stream.length(), 11);
}

TEST(PDFMemStream, ReadingContinuesWhereItStoppedWhileWritingGoesOn) {
    // The 4-byte blocks put "abcdef" across two blocks.
    PDFMemStream stream(nullptr, 4, false);
    stream << "abcdef";
    char first[4] = {};
    stream.read(first, 3);
    EXPECT_EQ(std::string(first, 3), "abc");
    // Writing after a partial read leaves the read position alone, so reading resumes at 'd' and
    // runs on into the newly written bytes.
    stream << "ghij";
    std::string rest(std::istreambuf_iterator<char>(stream), {});
    EXPECT_EQ(rest, "defghij");
}

TEST(PDFMemStream, SeekWithinTheBytesAndRefuseOutsideThem) {
    PDFMemStream stream(nullptr, 8, false);
    stream << patternText(40);
    // 30 % 26 = 4, so 'e'. From the end, 40 − 2 = 38 and 38 % 26 = 12, so 'm'.
    stream.seekg(30);
    EXPECT_EQ(stream.get(), 'e');
    stream.seekg(-2, std::ios::end);
    EXPECT_EQ(stream.get(), 'm');
    // 41 lies past the 40 stored bytes, so the seek fails. Neither that failure nor the earlier
    // reads move the write position from 40.
    stream.seekg(41);
    EXPECT_TRUE(stream.fail());
    stream.clear();
    EXPECT_EQ(stream.tellp(), 40);
}

TEST(PDFMemStream, CopiesHoldTheSameBytesAndAreIndependent) {
    PDFMemStream original(nullptr, 8, false);
    original << patternText(100);
    // The copy gets its own bytes, so writing to it leaves the original at 100.
    PDFMemStream copy(original);
    EXPECT_EQ(copy.length(), 100);
    EXPECT_EQ(readAll(copy), patternText(100));
    copy << "more";
    EXPECT_EQ(original.length(), 100);

    PDFMemStream assigned;
    assigned << "old";
    // Assignment replaces "old" entirely, and later writes go after the copied bytes.
    assigned = original;
    EXPECT_EQ(readAll(assigned), patternText(100));
    assigned << "x";
    EXPECT_EQ(readAll(assigned), patternText(100) + "x");
}

TEST(PDFMemStream, TakesTheBytesOfASourceStream) {
    // The embedded null byte is kept; length counts bytes, not a C string.
    std::istringstream source(std::string("binary\0data", 11));
    PDFMemStream stream(&source, 8192, false);
    EXPECT_EQ(stream.length(), 11);
    EXPECT_EQ(readAll(stream), std::string("binary\0data", 11));
}

TEST(PDFMemStream, ReadOnlyStreamRefusesWrites) {
    std::istringstream source("fixed");
    PDFMemStream stream(&source, 8192, true);
    // A write to a read-only stream sets badbit and leaves the five source bytes unchanged.
    stream << "more";
    EXPECT_TRUE(stream.bad());
    EXPECT_EQ(stream.length(), 5);
    EXPECT_EQ(readAll(stream), "fixed");
}

TEST(PDFMemStream, EmptyStreamReadsNothing) {
    PDFMemStream stream;
    EXPECT_EQ(stream.length(), 0);
    // An empty stream returns EOF from get rather than any byte.
    EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
    EXPECT_EQ(readAll(stream), "");
}

TEST(PDFMemStream, SharedBlocksKeepTheirBytesWhateverTheStreamDoesNext) {
    using Shared = std::vector<Keelson::PDFMemBuf::SharedBlock>;
    const auto joined = [](const Shared& blocks) {
        std::string bytes;
        for (const auto& block : blocks)
            bytes.append(block.data.get(), block.count);
        return bytes;
    };
    struct Case {
        const char* what;
        void (*next)(PDFMemStream&);
    };
    const Case cases[] = {
        {"more writes", [](PDFMemStream& s) { s << patternText(500); }},
        {"a single byte", [](PDFMemStream& s) { s.put('#'); }},
        {"an assignment", [](PDFMemStream& s) { s = PDFMemStream(); }},
        {"an assignment, then writes",
         [](PDFMemStream& s) {
             s = PDFMemStream();
             s << "replaced";
         }},
        {"reading", [](PDFMemStream& s) { readAll(s); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shared shared;
        {
            PDFMemStream stream(nullptr, 16, false);
            const std::string text = patternText(50);
            for (std::size_t i = 0; i < text.size(); i += 5)
                stream.write(text.data() + i, 5);
            // 50 bytes cannot fit in one 16-byte block, so more than one block is shared. Each
            // case then changes or discards the stream, and the shared blocks must still hold the
            // original 50 bytes.
            shared = stream.buffer()->share();
            c.next(stream);
        } // the stream is gone; the shared blocks are not
        EXPECT_GT(shared.size(), 1U);
        EXPECT_EQ(joined(shared), patternText(50));
    }
    // A stream that never stored a byte shares no blocks.
    EXPECT_TRUE(PDFMemStream().buffer()->share().empty());
}

TEST(PDFMemStream, BytesReservedAndCommittedJoinTheOthersInOrder) {
    PDFMemStream stream(nullptr, 16, false);
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        // room cycles from 1 to 23. Every third iteration fills it; the others use half, rounded
        // down. For example, i = 1 gives room 2 and used 1, while room 1 with used 0 commits
        // nothing.
        const std::size_t room = 1 + i % 23;
        const std::size_t used = i % 3 == 0 ? room : room / 2;
        char* place = stream.buffer()->reserve(room);
        ASSERT_NE(place, nullptr);
        for (std::size_t k = 0; k < used; ++k)
            place[k] = static_cast<char>('A' + (i + k) % 26);
        expected.append(place, used);
        // commit takes the end of the bytes actually written; the unused rest of the reservation
        // never becomes part of the stream.
        stream.buffer()->commit(place + used);
        // Ordinary writes are mixed in every fifth iteration to show they land after the committed
        // bytes.
        if (i % 5 == 0) {
            stream << "|";
            expected += "|";
        }
    }
    EXPECT_EQ(stream.length(), static_cast<long>(expected.size()));
    EXPECT_EQ(readAll(stream), expected);
}

TEST(PDFMemStream, NothingIsReservedInAReadOnlyStream) {
    std::istringstream source("fixed");
    PDFMemStream stream(&source, 8192, true);
    // A read-only stream hands out no room, whether or not it has a source.
    EXPECT_EQ(stream.buffer()->reserve(1), nullptr);
    PDFMemStream empty(nullptr, 8192, true);
    EXPECT_EQ(empty.buffer()->reserve(4), nullptr);
    EXPECT_EQ(readAll(stream), "fixed");
}
