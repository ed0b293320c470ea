/*
 * Tests PDFMemStream, an iostream that keeps its bytes in memory blocks. The constructor takes a
 * source stream or nullptr, a block size and a read-only flag. The tests cover writing across
 * block boundaries, reading back from the start or from where the last read stopped, seeking,
 * copying, taking in a source stream and refusing writes when read-only.
 */
#include "keelson/PDFMemStream.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

using Keelson::PDFMemStream;

namespace {

std::string readAll(PDFMemStream& stream) {
    // Flags are cleared and the read position is reset, so each call reads from the first byte
    // whatever an earlier read left behind.
    stream.clear();
    stream.seekg(0);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// A text long enough to span several storage blocks of a stream made with a small block size.
std::string patternText(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

} // namespace

TEST(PDFMemStream, KeepsBytesInOrderAcrossBlocks) {
    // With 16-byte blocks and 7-byte writes, many writes straddle a block boundary. The 1000
    // pattern bytes plus '!' give a length of 1001.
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
    EXPECT_EQ(readAll(stream), "hello");
    stream << " world";
    EXPECT_EQ(readAll(stream), "hello world");
    EXPECT_EQ(stream.length(), 11);
}

TEST(PDFMemStream, ReadingContinuesWhereItStoppedWhileWritingGoesOn) {
    // After 3 of the 6 bytes are read, the read position stays at 3 while 4 more bytes are
    // appended. What remains is the 3 unread bytes plus the 4 new ones.
    PDFMemStream stream(nullptr, 4, false);
    stream << "abcdef";
    char first[4] = {};
    stream.read(first, 3);
    EXPECT_EQ(std::string(first, 3), "abc");
    stream << "ghij";
    std::string rest(std::istreambuf_iterator<char>(stream), {});
    EXPECT_EQ(rest, "defghij");
}

TEST(PDFMemStream, SeekWithinTheBytesAndRefuseOutsideThem) {
    PDFMemStream stream(nullptr, 8, false);
    stream << patternText(40);
    // Pattern byte i is 'a' + i % 26. Position 30 gives 30 % 26 = 4, which is 'e'. End minus 2 is
    // position 38, and 38 % 26 = 12, which is 'm'. Position 41 lies past the 40 bytes, so the seek
    // fails and the write position stays at 40.
    stream.seekg(30);
    EXPECT_EQ(stream.get(), 'e');
    stream.seekg(-2, std::ios::end);
    EXPECT_EQ(stream.get(), 'm');
    stream.seekg(41);
    EXPECT_TRUE(stream.fail());
    stream.clear();
    EXPECT_EQ(stream.tellp(), 40);
}

TEST(PDFMemStream, CopiesHoldTheSameBytesAndAreIndependent) {
    PDFMemStream original(nullptr, 8, false);
    original << patternText(100);
    PDFMemStream copy(original);
    EXPECT_EQ(copy.length(), 100);
    EXPECT_EQ(readAll(copy), patternText(100));
    copy << "more";
    EXPECT_EQ(original.length(), 100);

    PDFMemStream assigned;
    assigned << "old";
    assigned = original;
    EXPECT_EQ(readAll(assigned), patternText(100));
    assigned << "x";
    EXPECT_EQ(readAll(assigned), patternText(100) + "x");
}

TEST(PDFMemStream, TakesTheBytesOfASourceStream) {
    std::istringstream source(std::string("binary\0data", 11));
    PDFMemStream stream(&source, 8192, false);
    EXPECT_EQ(stream.length(), 11);
    EXPECT_EQ(readAll(stream), std::string("binary\0data", 11));
}

TEST(PDFMemStream, ReadOnlyStreamRefusesWrites) {
    std::istringstream source("fixed");
    PDFMemStream stream(&source, 8192, true);
    stream << "more";
    EXPECT_TRUE(stream.bad());
    EXPECT_EQ(stream.length(), 5);
    EXPECT_EQ(readAll(stream), "fixed");
}

TEST(PDFMemStream, EmptyStreamReadsNothing) {
    PDFMemStream stream;
    EXPECT_EQ(stream.length(), 0);
    EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
    EXPECT_EQ(readAll(stream), "");
}
