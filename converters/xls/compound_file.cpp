/*
 * Builds the bytes of a version-3 compound file whose root storage holds the given streams
 * directly. buildCompoundFile checks each stream, gives it consecutive sectors in input order,
 * sorts the names and links them into a balanced sibling tree under the root, and lets planSectors
 * size the FAT and DIFAT. After the 512-byte header come the stream data, the directory, the FAT
 * and the DIFAT, each region contiguous. Every chain is therefore a run of consecutive sector
 * numbers, counted from the first sector after the header.
 */
#include "compound_file.h"

#include "little_endian.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace Converter::Xls {
namespace {

// Sectors are 512 bytes, as the header's shift of 9 states, so a FAT sector holds 128 next-sector
// numbers and a directory sector holds four entries.
constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kEntriesPerFatSector = kSectorSize / 4;
constexpr std::size_t kFatSectorsInHeader = 109;
constexpr std::size_t kFatSectorsPerDifatSector = kEntriesPerFatSector - 1; // last: next link
constexpr std::size_t kDirectoryEntrySize = 128;
constexpr std::size_t kEntriesPerDirectorySector = kSectorSize / kDirectoryEntrySize;

// Reserved values above any real sector number: a free FAT slot, the end of a chain, a FAT sector
// and a DIFAT sector. kNoEntry marks a missing directory link.
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

constexpr std::uint8_t kStorageEntry = 5; // the root storage
constexpr std::uint8_t kStreamEntry = 2;
constexpr std::uint8_t kBlack = 1;

// Rounds up: 4096 bytes take 8 sectors and 4097 bytes take 9.
std::size_t sectorsFor(std::size_t bytes) {
    return (bytes + kSectorSize - 1) / kSectorSize;
}

// At most 31 characters so that the UTF-16 name and its terminator fit the 64-byte name field;
// printable ASCII because putDirectoryEntry widens each byte to one UTF-16 unit.
void checkStream(const CompoundStream& stream) {
    if (stream.name.empty() || stream.name.size() > 31) {
        throw std::invalid_argument("compound file stream name must have 1 to 31 characters: \"" +
                                    stream.name + "\"");
    }
    for (char c : stream.name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '/' || c == '\\' || c == ':' || c == '!') {
            throw std::invalid_argument("compound file stream name has a character it cannot "
                                        "hold: \"" +
                                        stream.name + "\"");
        }
    }
    if (stream.data.size() < kMinimumStreamSize) {
        throw std::invalid_argument("compound file stream \"" + stream.name +
                                    "\" is shorter than " + std::to_string(kMinimumStreamSize) +
                                    " bytes");
    }
}

// Sibling order of directory entries: shorter names first, then by upper-cased characters.
bool entryNameBefore(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    // Names of one length compare by upper-cased bytes, so "Book" and "BOOK" give false both ways,
    // which buildCompoundFile reports as a duplicate.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int x = std::toupper(static_cast<unsigned char>(a[i]));
        const int y = std::toupper(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y;
        }
    }
    return false;
}

// One 128-byte directory record. Type 0 marks an unused slot that only pads the last directory
// sector, and left, right and child index into the same entries vector.
struct DirectoryEntry {
    std::string name;
    std::uint8_t type = 0;
    std::uint32_t left = kNoEntry;
    std::uint32_t right = kNoEntry;
    std::uint32_t child = kNoEntry;
    std::uint32_t startSector = kEndOfChain;
    std::uint32_t size = 0;
};

// Links the entries first..last-1 of the sorted order into a balanced tree; returns its root.
std::uint32_t linkSiblings(std::vector<DirectoryEntry>& entries,
                           const std::vector<std::uint32_t>& sorted, std::size_t first,
                           std::size_t last) {
    if (first >= last) {
        return kNoEntry;
    }
    // Taking the middle as the root keeps the tree's depths within one of each other: for five
    // sorted names the third is the root, with the second and the fifth as its children.
    const std::size_t middle = first + (last - first) / 2;
    DirectoryEntry& entry = entries[sorted[middle]];
    entry.left = linkSiblings(entries, sorted, first, middle);
    entry.right = linkSiblings(entries, sorted, middle + 1, last);
    return sorted[middle];
}

void putDirectoryEntry(std::string& out, const DirectoryEntry& entry) {
    const std::size_t start = out.size();
    if (entry.type != 0) {
        for (char c : entry.name) {
            putU16(out, static_cast<unsigned char>(c));
        }
        putU16(out, 0);
    }
    // Pads the name field to 64 bytes; a checked name of at most 31 characters never exceeds it,
    // so the fixed fields always start at offset 64.
    out.resize(start + 64, '\0');
    // Name length in bytes, terminator included: "Root Entry" gives 22.
    putU16(out, entry.type != 0 ? static_cast<std::uint32_t>(2 * (entry.name.size() + 1)) : 0);
    putU8(out, entry.type);
    putU8(out, entry.type != 0 ? kBlack : 0);
    putU32(out, entry.left);
    putU32(out, entry.right);
    putU32(out, entry.child);
    out.append(16, '\0'); // class id
    putU32(out, 0);       // state bits
    out.append(16, '\0'); // creation and modification times
    putU32(out, entry.startSector);
    putU32(out, entry.size);
    putU32(out, 0); // high half of the size, zero in version 3
}

struct SectorPlan {
    std::size_t dataSectors = 0;
    std::size_t directorySectors = 0;
    std::size_t fatSectors = 0;
    std::size_t difatSectors = 0;

    std::size_t total() const { return dataSectors + directorySectors + fatSectors + difatSectors; }
};

// The FAT must cover its own sectors and those of the DIFAT, so both grow until they fit.
SectorPlan planSectors(std::size_t dataSectors, std::size_t directorySectors) {
    SectorPlan plan{dataSectors, directorySectors, 0, 0};
    while (true) {
        // A fixed-point loop whose counts only grow, so it ends. With 127 data and directory
        // sectors, one FAT sector makes 128 in all, still one FAT sector. With 128, the first pass
        // gives one FAT sector, the total of 129 then needs two, and two cover 130.
        const std::size_t fat = (plan.total() + kEntriesPerFatSector - 1) / kEntriesPerFatSector;
        // FAT sectors past the 109 listed in the header need DIFAT sectors of 127 entries each, so
        // 110 FAT sectors need one.
        const std::size_t difat =
            fat > kFatSectorsInHeader
                ? (fat - kFatSectorsInHeader + kFatSectorsPerDifatSector - 1) /
                      kFatSectorsPerDifatSector
                : 0;
        if (fat == plan.fatSectors && difat == plan.difatSectors) {
            return plan;
        }
        plan.fatSectors = fat;
        plan.difatSectors = difat;
    }
}

void putHeader(std::string& out, const SectorPlan& plan, std::uint32_t firstDirectorySector,
               std::uint32_t firstFatSector, std::uint32_t firstDifatSector) {
    static const unsigned char kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    out.append(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    out.append(16, '\0'); // class id
    putU16(out, 0x003E);  // minor version
    putU16(out, 0x0003);  // major version 3
    putU16(out, 0xFFFE);  // little-endian byte order mark
    putU16(out, 9);       // sectors of 2^9 bytes
    putU16(out, 6);       // mini sectors of 2^6 bytes
    out.append(6, '\0');
    putU32(out, 0); // directory sector count, zero in version 3
    putU32(out, static_cast<std::uint32_t>(plan.fatSectors));
    putU32(out, firstDirectorySector);
    putU32(out, 0); // transaction signature
    // The mini stream cutoff; since every stream is at least this long, all of them live in
    // regular sectors.
    putU32(out, static_cast<std::uint32_t>(kMinimumStreamSize));
    putU32(out, kEndOfChain); // no mini FAT
    putU32(out, 0);
    putU32(out, plan.difatSectors > 0 ? firstDifatSector : kEndOfChain);
    putU32(out, static_cast<std::uint32_t>(plan.difatSectors));
    for (std::size_t i = 0; i < kFatSectorsInHeader; ++i) {
        putU32(out,
               i < plan.fatSectors ? static_cast<std::uint32_t>(firstFatSector + i) : kFreeSector);
    }
}

} // namespace

std::string buildCompoundFile(const std::vector<CompoundStream>& streams) {
    // Entry 0 is the root storage; streams[i] becomes entry i + 1.
    std::vector<DirectoryEntry> entries(1);
    entries[0].name = "Root Entry";
    entries[0].type = kStorageEntry;

    std::size_t dataSectors = 0;
    for (const CompoundStream& stream : streams) {
        checkStream(stream);
        if (stream.data.size() > 0xFFFFFFFFu) {
            throw std::invalid_argument("compound file stream \"" + stream.name +
                                        "\" is larger than 4 GiB");
        }
        DirectoryEntry entry;
        entry.name = stream.name;
        entry.type = kStreamEntry;
        // Data is laid out in input order from sector 0, so each stream starts at the running
        // sector count: streams of 4096 and 5000 bytes start at sectors 0 and 8, the second taking
        // 10.
        entry.startSector = static_cast<std::uint32_t>(dataSectors);
        entry.size = static_cast<std::uint32_t>(stream.data.size());
        dataSectors += sectorsFor(stream.data.size());
        entries.push_back(entry);
    }

    std::vector<std::uint32_t> sorted;
    for (std::uint32_t i = 1; i < entries.size(); ++i) {
        sorted.push_back(i);
    }
    std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
        return entryNameBefore(entries[a].name, entries[b].name);
    });
    // After sorting, neighbours that are not strictly ordered have names that are equal ignoring
    // case.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (!entryNameBefore(entries[sorted[i - 1]].name, entries[sorted[i]].name)) {
            throw std::invalid_argument("compound file has two streams named \"" +
                                        entries[sorted[i]].name + "\"");
        }
    }
    entries[0].child = linkSiblings(entries, sorted, 0, sorted.size());
    // Pads with unused entries to whole directory sectors of four: the root and two streams make 3
    // entries, padded to 4.
    entries.resize(
        ((entries.size() + kEntriesPerDirectorySector - 1) / kEntriesPerDirectorySector) *
        kEntriesPerDirectorySector);

    const SectorPlan plan = planSectors(dataSectors, entries.size() / kEntriesPerDirectorySector);
    const auto firstDirectorySector = static_cast<std::uint32_t>(plan.dataSectors);
    const auto firstFatSector =
        static_cast<std::uint32_t>(firstDirectorySector + plan.directorySectors);
    const auto firstDifatSector = static_cast<std::uint32_t>(firstFatSector + plan.fatSectors);

    std::vector<std::uint32_t> fat(plan.fatSectors * kEntriesPerFatSector, kFreeSector);
    // Chains count consecutive sectors from first, the last one ending the chain; a count of 0
    // writes nothing.
    auto chain = [&fat](std::size_t first, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            fat[first + i] =
                i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : kEndOfChain;
        }
    };
    for (const DirectoryEntry& entry : entries) {
        if (entry.type == kStreamEntry) {
            chain(entry.startSector, sectorsFor(entry.size));
        }
    }
    chain(firstDirectorySector, plan.directorySectors);
    for (std::size_t i = 0; i < plan.fatSectors; ++i) {
        fat[firstFatSector + i] = kFatSector;
    }
    for (std::size_t i = 0; i < plan.difatSectors; ++i) {
        fat[firstDifatSector + i] = kDifatSector;
    }

    std::string out;
    out.reserve((plan.total() + 1) * kSectorSize);
    putHeader(out, plan, firstDirectorySector, firstFatSector, firstDifatSector);
    for (const CompoundStream& stream : streams) {
        out += stream.data;
        // The header is one whole sector, so rounding the total length up to a sector pads this
        // stream's last sector: 512 + 5000 = 5512 bytes become 5632.
        out.resize(kSectorSize * sectorsFor(out.size()), '\0');
    }
    for (const DirectoryEntry& entry : entries) {
        putDirectoryEntry(out, entry);
    }
    for (std::uint32_t next : fat) {
        putU32(out, next);
    }
    for (std::size_t i = 0; i < plan.difatSectors; ++i) {
        for (std::size_t j = 0; j < kFatSectorsPerDifatSector; ++j) {
            // DIFAT sector i lists FAT sectors from 109 + 127·i onward; slots past the last FAT
            // sector are free.
            const std::size_t fatIndex = kFatSectorsInHeader + i * kFatSectorsPerDifatSector + j;
            putU32(out, fatIndex < plan.fatSectors
                            ? static_cast<std::uint32_t>(firstFatSector + fatIndex)
                            : kFreeSector);
        }
        // The last slot links to the next DIFAT sector, or ends the chain.
        putU32(out, i + 1 < plan.difatSectors ? static_cast<std::uint32_t>(firstDifatSector + i + 1)
                                              : kEndOfChain);
    }
    return out;
}

} // namespace Converter::Xls
