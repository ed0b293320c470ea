// Reads the 328-byte record of a hive over and over while another process rewrites it, and
// reports how many reads there were, how many distinct records it saw and how many were torn.
// Usage: hive_reader RESULT_FILE

#include <platform/registry.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <vector>

using namespace Platform;

namespace {

// size starts at 4 and has to come back as 4, so a value of any other length counts as not read.
bool readDword(const RegKey& key, const char* name, std::uint32_t* value) {
    std::uint32_t size = 4;
    return regQueryValue(key, name, nullptr, reinterpret_cast<std::uint8_t*>(value), &size) ==
               RegResult::Success &&
           size == 4;
}

} // namespace

// Each setup step exits with its own code, 2 to 6, so the caller can tell from the status alone
// which step failed.
int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    RegKey software;
    if (regOpenKey(HiveRoot::CurrentUser, "Software", RegAccess::ReadWrite, software) !=
        RegResult::Success)
        return 3;
    RegKey key;
    if (regCreateKey(software, "Tessaline\\TextorraDD\\3.0\\ENGOPTION\\PD0000R", key) !=
        RegResult::Success)
        return 4;
    // ReaderReady is written only after the key is open, so its presence means the polling loop is
    // about to begin.
    const std::uint32_t ready = 1;
    if (regSetValue(key, "ReaderReady", RegDword, reinterpret_cast<const std::uint8_t*>(&ready),
                    4) != RegResult::Success)
        return 5;

    long reads = 0, torn = 0, failures = 0;
    std::set<std::uint8_t> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::uint32_t done = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // WriterDone is read before the record, so the record read in the same pass is still
        // checked before the loop breaks.
        const bool finished = readDword(key, "WriterDone", &done) && done == 1;
        std::vector<std::uint8_t> record(328);
        std::uint32_t size = 328;
        const RegResult result = regQueryValue(key, "ReadOption", nullptr, record.data(), &size);
        if (result == RegResult::Success) {
            ++reads;
            // A record counts as whole only if all 328 bytes came back and each one equals the
            // first; 164 bytes of one value followed by 164 of another count as torn.
            bool uniform = size == 328;
            for (std::uint8_t byte : record)
                uniform = uniform && byte == record[0];
            // Only whole records add their fill byte, so seen.size() is the number of distinct
            // uniform records.
            if (uniform)
                seen.insert(record[0]);
            else
                ++torn;
        } else if (result != RegResult::NotFound) {
            ++failures;
        }
        if (finished)
            break;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out)
        return 6;
    // Fields are reads, distinct records, torn records, failures and the last value read into
    // done.
    std::fprintf(out, "%ld %zu %ld %ld %u\n", reads, seen.size(), torn, failures, done);
    std::fclose(out);
    return 0;
}
