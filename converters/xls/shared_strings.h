#pragma once

#include <unicode/unistr.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Converter::Xls {

// The workbook's shared string table: each distinct text stored once, cells refer to it by index.
class SharedStrings {
public:
    // The index of text, added on first use; every call counts as one reference.
    std::uint32_t add(const icu::UnicodeString& text);
    // The index of a text added before.
    std::uint32_t indexOf(const icu::UnicodeString& text) const { return m_indexOf.at(text); }
    std::size_t uniqueCount() const { return m_strings.size(); }

    // Appends the SST record (continued in CONTINUE records where it outgrows one record) and
    // the EXTSST index of it. Offsets in the index count from the start of stream.
    void appendRecords(std::string& stream) const;

private:
    std::vector<icu::UnicodeString> m_strings;
    std::map<icu::UnicodeString, std::uint32_t> m_indexOf;
    std::uint32_t m_references = 0;
};

} // namespace Converter::Xls
