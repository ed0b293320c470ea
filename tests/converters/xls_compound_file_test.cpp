/*
 * Tests the compound file builder in three ways. It writes streams to a temporary file and reads
 * each back by name through XlsReadback's xlrd-based reader. It checks header fields for a stream
 * big enough to need an extended sector list. It checks that names and sizes the builder cannot
 * store are refused with std::invalid_argument.
 */
#include "TempDir.h"
#include "compound_file.h"
#include "xls_readback.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Converter::Xls;
using TestSupport::TempDir;

namespace {

std::string patterned(std::size_t size, unsigned seed) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The i/512 term shifts the pattern in each 512-byte block, so no two neighbouring sectors
        // hold the same bytes, and seed keeps streams apart.
        data[i] = static_cast<char>((i * 31 + seed + i / 512) & 0xFF);
    }
    return data;
}

TEST(CompoundFileTest, StreamsReadBackByName) {
    TempDir dir;
    const std::vector<CompoundStream> streams = {
        {"Workbook", patterned(4096, 1)},
        {"Second", patterned(5000, 2)}, // ends inside a sector
        {"Z", patterned(70000, 3)},
    };
    const std::string bytes = buildCompoundFile(streams);
    // The built file is always a whole number of 512-byte sectors.
    EXPECT_EQ(bytes.size() % 512, 0u);
    const std::string path = dir.file("streams.cfb");
    TestSupport::writeFile(path, bytes);
    for (const CompoundStream& stream : streams) {
        SCOPED_TRACE(stream.name);
        EXPECT_EQ(XlsReadback::readStreamWithXlrd(path, stream.name, dir), stream.data);
    }
}

// Over 109 sectors of allocation table, so the table's sector list continues beyond the header.
TEST(CompoundFileTest, LargeStreamNeedsAnExtendedSectorList) {
    TempDir dir;
    // Just over 9 MiB of data, enough for the header fields checked below.
    const std::string data = patterned(9 * 1024 * 1024 + 100, 7);
    const std::string path = dir.file("large.cfb");
    const std::string bytes = buildCompoundFile({{"Workbook", data}});
    // Reads a little-endian 16-bit value; only the two low bytes of each header field are read.
    const auto headerWord = [&bytes](std::size_t offset) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[offset])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[offset + 1])) << 8;
    };
    ASSERT_GT(headerWord(0x2C), 109u); // allocation table sectors
    ASSERT_EQ(headerWord(0x48), 1u);   // one extension sector
    TestSupport::writeFile(path, bytes);
    EXPECT_TRUE(XlsReadback::readStreamWithXlrd(path, "Workbook", dir) == data);
}

TEST(CompoundFileTest, RefusesStreamsItCannotStore) {
    // 4096 bytes is accepted, while 4095, one byte fewer, must throw. The other cases are an empty
    // name, a 32-character name, a slash, and names that differ only in case.
    const std::string enough(4096, 'x');
    const std::vector<std::vector<CompoundStream>> bad = {
        {{"Workbook", std::string(4095, 'x')}},
        {{"", enough}},
        {{std::string(32, 'n'), enough}},
        {{"a/b", enough}},
        {{"Workbook", enough}, {"WORKBOOK", enough}},
    };
    for (const auto& streams : bad) {
        SCOPED_TRACE(streams.front().name);
        EXPECT_THROW(buildCompoundFile(streams), std::invalid_argument);
    }
}

} // namespace
