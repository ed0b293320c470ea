#pragma once

// One thread's connection to one hive file, and the key handle that refers into it.

#include <platform/registry.h>

#include <cstdint>
#include <string>
#include <sys/types.h>

struct sqlite3;

namespace Platform::Detail {

inline constexpr std::int64_t kRootKeyId = 1;

struct KeyHandle {
    HiveRoot root;
    std::string hivePath;
    std::int64_t id;
    RegAccess access;
};

class HiveDatabase {
public:
    HiveDatabase(std::string path, HiveRoot root);
    HiveDatabase(const HiveDatabase&) = delete;
    HiveDatabase& operator=(const HiveDatabase&) = delete;
    ~HiveDatabase();

    // Opens (and for a writable new file, initialises) the hive. mayCreate allows making a
    // missing file. A file that is not a hive of ours is never written to.
    RegResult open(bool mayCreate);
    bool isOpen() const { return db_ != nullptr; }
    bool isWritable() const { return writable_; }
    // True when the file at the path is no longer the one this connection has open.
    bool isStale() const;
    sqlite3* db() const { return db_; }
    // Copies the write-ahead log into the hive and empties it, so that no earlier version of
    // a value stays in the log.
    bool truncateLog();

    bool inGroup() const { return groupDepth_ > 0; }
    void beginGroup() {
        if (groupDepth_++ == 0)
            groupFailed_ = false;
    }
    void endGroup() { --groupDepth_; }
    void markGroupFailed() { groupFailed_ = true; }
    bool groupFailed() const { return groupFailed_; }

private:
    RegResult initialise();
    void closeDb();

    std::string path_;
    HiveRoot root_;
    sqlite3* db_ = nullptr;
    bool writable_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    int groupDepth_ = 0;
    bool groupFailed_ = false;
};

// This thread's connection to the hive at path, opened on demand; nullptr with *error set when
// the hive cannot be used.
HiveDatabase* hiveDatabase(const std::string& path, HiveRoot root, bool mayCreate,
                           RegResult* error);

} // namespace Platform::Detail
