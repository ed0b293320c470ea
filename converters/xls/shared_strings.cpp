/*
 * Numbers each distinct text in the order add first sees it and counts every call, then writes the
 * table as one SST record split into CONTINUE records, followed by an EXTSST index. RecordSplitter
 * gathers the current record body. Each flush writes that body to the stream, switches the type to
 * CONTINUE and remembers where the next record starts, which is how position reports offsets for
 * the index. Every text must be added before appendRecords runs, and indexOf throws
 * std::out_of_range for a text never added.
 */
#include "shared_strings.h"

#include "biff_records.h"
#include "little_endian.h"

#include <algorithm>

namespace Converter::Xls {
namespace {

constexpr std::size_t kStringHeaderSize = 3; // character count and option byte
constexpr std::uint8_t kUtf16Characters = 0x01;
// Strings per EXTSST bucket: at least 8, and more once there are over 1024 strings, so that no
// more than 128 buckets are made; 2000 strings give (2000 + 127) / 128 = 16.
constexpr std::size_t kMinimumBucketSize = 8;
constexpr std::size_t kMaximumBuckets = 128;

struct BucketStart {
    std::size_t streamOffset = 0; // of the string's first byte
    std::size_t recordOffset = 0; // of the same byte from the start of its record
};

// Builds SST and CONTINUE records into a stream, tracking where each record starts.
class RecordSplitter {
public:
    explicit RecordSplitter(std::string& stream) : m_stream(stream), m_start(stream.size()) {}

    std::string& body() { return m_body; }
    std::size_t room() const { return kMaxRecordBody - m_body.size(); }
    // The 4 skips the record header that goes before the body, so both offsets point at the next
    // byte appended to the body.
    BucketStart position() const { return {m_start + 4 + m_body.size(), 4 + m_body.size()}; }
    void flush() {
        appendRecord(m_stream, m_type, m_body);
        m_body.clear();
        m_type = RecordType::Continue;
        m_start = m_stream.size();
    }

private:
    std::string& m_stream;
    std::size_t m_start;
    std::string m_body;
    RecordType m_type = RecordType::SharedStrings;
};

} // namespace

// A repeat of a known text keeps its first index but still counts toward the total written in the
// SST header.
std::uint32_t SharedStrings::add(const icu::UnicodeString& text) {
    ++m_references;
    const auto [it, added] =
        m_indexOf.try_emplace(text, static_cast<std::uint32_t>(m_strings.size()));
    if (added) {
        m_strings.push_back(text);
    }
    return it->second;
}

void SharedStrings::appendRecords(std::string& stream) const {
    const std::size_t bucketSize =
        std::max(kMinimumBucketSize, (m_strings.size() + kMaximumBuckets - 1) / kMaximumBuckets);
    std::vector<BucketStart> buckets;

    RecordSplitter records(stream);
    putU32(records.body(), m_references);
    putU32(records.body(), static_cast<std::uint32_t>(m_strings.size()));
    for (std::size_t index = 0; index < m_strings.size(); ++index) {
        const icu::UnicodeString& text = m_strings[index];
        // The header and the first character stay in one record.
        if (records.room() < kStringHeaderSize + (text.isEmpty() ? 0 : 2)) {
            records.flush();
        }
        // Taken after any flush, so the bucket points at the string's header in the record that
        // actually holds it.
        if (index % bucketSize == 0) {
            buckets.push_back(records.position());
        }
        putU16(records.body(), static_cast<std::uint32_t>(text.length()));
        putU8(records.body(), kUtf16Characters);
        for (int i = 0; i < text.length();) {
            if (records.room() < 2) {
                records.flush(); // a continued string restates its option byte
                putU8(records.body(), kUtf16Characters);
            }
            // As many whole characters as the room allows; with 7 bytes left, 3 go in and the next
            // pass of the loop flushes.
            const int count = std::min(text.length() - i, static_cast<int>(records.room() / 2));
            for (int end = i + count; i < end; ++i) {
                putU16(records.body(), text.charAt(i));
            }
        }
    }
    records.flush();

    std::string index;
    // EXTSST body: the bucket size, then for each bucket the offset from the stream start, the
    // offset within its record and a zero field.
    putU16(index, static_cast<std::uint32_t>(bucketSize));
    for (const BucketStart& bucket : buckets) {
        putU32(index, static_cast<std::uint32_t>(bucket.streamOffset));
        putU16(index, static_cast<std::uint32_t>(bucket.recordOffset));
        putU16(index, 0);
    }
    appendRecord(stream, RecordType::ExtSst, index);
}

} // namespace Converter::Xls
