/*
 * Finds the glyph-to-CID mapping of a CFF font program. CffReader reads big-endian numbers,
 * checking every byte against the bounds of the data. It parses an INDEX into entry positions and
 * scans a Top DICT for the charset offset, the CharStrings offset and the ROS operator.
 * readCffCharset walks the header, the Name INDEX and the Top DICT INDEX, counts glyphs from the
 * CharStrings INDEX and, for a CID-keyed font, decodes a charset in format 0, 1 or 2.
 */
#include "CffCharset.h"

#include <stdexcept>

namespace Keelson {
namespace {

class CffReader {
public:
    explicit CffReader(std::string_view data) : data_(data) {}

    unsigned byte(std::size_t offset) const {
        // Every read goes through here, so a truncated program throws instead of reading past the
        // view.
        if (offset >= data_.size())
            throw std::runtime_error("the CFF program ends too early");
        return static_cast<unsigned char>(data_[offset]);
    }
    unsigned card16(std::size_t offset) const { return (byte(offset) << 8) | byte(offset + 1); }
    unsigned offset(std::size_t at, unsigned size) const {
        unsigned value = 0;
        for (unsigned i = 0; i < size; ++i)
            value = (value << 8) | byte(at + i);
        return value;
    }

    // An INDEX at position: its entries as [begin, end) positions, and where it ends.
    struct Index {
        std::vector<std::size_t> bounds; // count + 1 positions
        std::size_t end = 0;
        std::size_t count() const { return bounds.empty() ? 0 : bounds.size() - 1; }
    };
    Index index(std::size_t position) const {
        Index result;
        unsigned count = card16(position);
        if (count == 0) {
            result.end = position + 2;
            return result;
        }
        unsigned offSize = byte(position + 2);
        if (offSize < 1 || offSize > 4)
            throw std::runtime_error("the CFF program has a bad INDEX");
        std::size_t offsets = position + 3;
        // Offsets count from the byte before the data, so an offset of 1 is the first data byte.
        // With count 2 and offSize 1, the three offsets sit at position+3 to position+5 and the
        // data begins at position+6.
        std::size_t dataStart = offsets + (static_cast<std::size_t>(count) + 1) * offSize - 1;
        for (unsigned i = 0; i <= count; ++i)
            result.bounds.push_back(dataStart + offset(offsets + i * offSize, offSize));
        // The last bound is where the INDEX ends, which is where the next structure begins.
        result.end = result.bounds.back();
        if (result.end > data_.size())
            throw std::runtime_error("the CFF program has a bad INDEX");
        return result;
    }

    // The operators of a DICT with their last integer operand (enough for offsets and ROS).
    struct TopDict {
        long charset = 0;
        long charStrings = -1;
        bool ros = false;
    };
    TopDict topDict(std::size_t begin, std::size_t end) const {
        TopDict dict;
        std::vector<long> operands;
        for (std::size_t at = begin; at < end;) {
            unsigned b0 = byte(at);
            if (b0 <= 21) {
                // Escape byte 12 makes a two-byte operator, so 12 30 (ROS) becomes 1230.
                unsigned op = b0 == 12 ? 1200 + byte(at + 1) : b0;
                at += b0 == 12 ? 2 : 1;
                long last = operands.empty() ? 0 : operands.back();
                if (op == 15)
                    dict.charset = last;
                else if (op == 17)
                    dict.charStrings = last;
                else if (op == 1230)
                    dict.ros = true;
                // Operands belong to one operator only.
                operands.clear();
            } else if (b0 == 28) {
                operands.push_back(static_cast<std::int16_t>(card16(at + 1)));
                at += 3;
            } else if (b0 == 29) {
                operands.push_back(static_cast<std::int32_t>(offset(at + 1, 4)));
                at += 5;
            } else if (b0 == 30) {
                // A real number: nibbles up to the end marker 0xF.
                ++at;
                // Each byte holds two nibbles, and the real number ends at the byte with 0xF in
                // either one; its value is recorded as 0.
                while ((byte(at) & 0x0F) != 0x0F && (byte(at) >> 4) != 0x0F)
                    ++at;
                ++at;
                operands.push_back(0);
            } else if (b0 >= 32 && b0 <= 246) {
                operands.push_back(static_cast<long>(b0) - 139);
                ++at;
            } else if (b0 >= 247 && b0 <= 250) {
                // A two-byte positive integer: 0xF8 0x10 gives (248 - 247) * 256 + 16 + 108 = 380.
                operands.push_back((static_cast<long>(b0) - 247) * 256 + byte(at + 1) + 108);
                at += 2;
            } else if (b0 >= 251 && b0 <= 254) {
                operands.push_back(-(static_cast<long>(b0) - 251) * 256 - byte(at + 1) - 108);
                at += 2;
            } else {
                throw std::runtime_error("the CFF program has a bad DICT");
            }
        }
        return dict;
    }

private:
    std::string_view data_;
};

} // namespace

CffCharset readCffCharset(std::string_view cff) {
    CffReader reader(cff);
    // Header byte 2 is the header size, so the Name INDEX starts there and the Top DICT INDEX
    // follows it.
    auto names = reader.index(reader.byte(2));
    auto topDicts = reader.index(names.end);
    if (topDicts.count() == 0)
        throw std::runtime_error("the CFF program holds no font");
    auto top = reader.topDict(topDicts.bounds[0], topDicts.bounds[1]);
    if (top.charStrings <= 0)
        throw std::runtime_error("the CFF program has no glyphs");
    // The glyph count is the entry count of the CharStrings INDEX.
    const std::size_t glyphCount = reader.index(static_cast<std::size_t>(top.charStrings)).count();

    CffCharset result;
    result.cidKeyed = top.ros;
    if (!top.ros)
        return result;
    // Charset values 0 to 2 are not positions in the program, so a CID-keyed font needs a real
    // offset here.
    if (top.charset <= 2)
        throw std::runtime_error("the CID-keyed CFF program has no charset");
    auto& cids = result.cidOfGlyph;
    cids.reserve(glyphCount);
    // Glyph 0 is not listed in the charset and always gets CID 0.
    cids.push_back(0);
    std::size_t at = static_cast<std::size_t>(top.charset);
    const unsigned format = reader.byte(at++);
    while (cids.size() < glyphCount) {
        if (format == 0) {
            cids.push_back(static_cast<std::uint16_t>(reader.card16(at)));
            at += 2;
        } else if (format == 1 || format == 2) {
            unsigned first = reader.card16(at);
            unsigned left = format == 1 ? reader.byte(at + 2) : reader.card16(at + 2);
            at += format == 1 ? 3 : 4;
            // A range covers left + 1 glyphs: first 100 with left 2 gives CIDs 100, 101 and 102. A
            // range running past the glyph count is cut off there.
            for (unsigned k = 0; k <= left && cids.size() < glyphCount; ++k)
                cids.push_back(static_cast<std::uint16_t>(first + k));
        } else {
            throw std::runtime_error("the CFF program has an unknown charset format");
        }
    }
    return result;
}

} // namespace Keelson
