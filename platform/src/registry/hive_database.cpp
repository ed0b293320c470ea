#include "hive_database.h"

#include "sqlite_statement.h"

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Detail {

namespace {

constexpr std::int64_t kApplicationId = 0x44525648; // "DRVH"
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 15000;

bool makeParentFolders(const std::string& path, mode_t mode) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Creates an empty file with the hive's permissions; an existing file is left as it is.
bool createEmptyFile(const std::string& path, mode_t mode) {
    // Folders made for the per-user hive are private; the machine-wide one is read by all.
    const mode_t folderMode = (mode & 0044) ? 0755 : 0700;
    if (!makeParentFolders(path, folderMode))
        return false;
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0)
        return errno == EEXIST;
    ::close(fd);
    return true;
}

// A per-user hive file (or its -wal or -shm companion) of this user is readable by this user
// only, whoever made it; another user's file is left as it is. Done by path: closing a
// descriptor of the file would drop the locks SQLite holds on it in this process.
void makePrivateIfOwn(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        (info.st_mode & 077) != 0)
        ::chmod(path.c_str(), info.st_mode & 0700);
}

std::int64_t pragmaValue(sqlite3* db, const char* sql, bool* ok) {
    Statement statement(db, sql);
    const int rc = statement.step();
    *ok = statement.ok() && (rc == SQLITE_ROW || rc == SQLITE_DONE);
    return rc == SQLITE_ROW ? statement.columnInt(0) : 0;
}

} // namespace

HiveDatabase::HiveDatabase(std::string path, HiveRoot root) : path_(std::move(path)), root_(root) {}

HiveDatabase::~HiveDatabase() {
    closeDb();
}

void HiveDatabase::closeDb() {
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool HiveDatabase::isStale() const {
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0)
        return true;
    return info.st_dev != device_ || info.st_ino != inode_;
}

RegResult HiveDatabase::open(bool mayCreate) {
    closeDb();
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        if (errno != ENOENT || !mayCreate)
            return RegResult::NotFound;
        const mode_t mode = root_ == HiveRoot::CurrentUser ? 0600 : 0644;
        if (!createEmptyFile(path_, mode) || ::stat(path_.c_str(), &info) != 0)
            return RegResult::AccessDenied;
    }
    if (!S_ISREG(info.st_mode))
        return RegResult::Failed;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    writable_ = ::access(path_.c_str(), W_OK) == 0;
    if (root_ == HiveRoot::CurrentUser) {
        // The per-user hive carries document passwords: a hive of another user is only read,
        // never written, and one of ours is made private before anything goes into it.
        if (info.st_uid != ::geteuid())
            writable_ = false;
        for (const char* suffix : {"", "-wal", "-shm"})
            makePrivateIfOwn(path_ + suffix);
    }
    const int flags = (writable_ ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        closeDb();
        return RegResult::Failed;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    const RegResult result = initialise();
    if (result != RegResult::Success) {
        closeDb();
        return result;
    }
    // With the write-ahead log a commit stays atomic without a sync of the main file; a
    // power cut may lose the last settings written, never leave half of them.
    // Deleted or overwritten contents (a password taken out again) are zeroed, not left in
    // free space.
    if (root_ == HiveRoot::CurrentUser) {
        execute(db_, "PRAGMA synchronous=NORMAL");
        execute(db_, "PRAGMA secure_delete=ON");
    }
    return result;
}

// Checks that the file is one of our hives; a new empty file gets the schema and the keys
// every hive starts with. Anything else is left untouched.
RegResult HiveDatabase::initialise() {
    bool ok = false;
    if (pragmaValue(db_, "PRAGMA application_id", &ok) == kApplicationId && ok)
        return RegResult::Success;
    if (!ok)
        return RegResult::Failed;
    const std::int64_t objects = pragmaValue(db_, "SELECT count(*) FROM sqlite_master", &ok);
    if (!ok || objects != 0)
        return RegResult::Failed;
    if (!writable_)
        return RegResult::NotFound;

    if (!execute(db_, "BEGIN IMMEDIATE"))
        return RegResult::Failed;
    // Another process may have initialised the file while this one waited for the lock.
    const std::int64_t objectsNow = pragmaValue(db_, "SELECT count(*) FROM sqlite_master", &ok);
    if (!ok || objectsNow != 0) {
        execute(db_, "ROLLBACK");
        return pragmaValue(db_, "PRAGMA application_id", &ok) == kApplicationId && ok
                   ? RegResult::Success
                   : RegResult::Failed;
    }
    // Key ids are never reused, so a handle to a deleted key cannot reach a newer one.
    bool created = execute(db_, "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "parent INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL, "
                                "UNIQUE(parent, fold))") &&
                   execute(db_, "CREATE TABLE vals(key INTEGER NOT NULL, name TEXT NOT NULL, "
                                "fold TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL, "
                                "PRIMARY KEY(key, fold)) WITHOUT ROWID") &&
                   execute(db_, "INSERT INTO keys(id, parent, name, fold) VALUES(1, 0, '', '')");
    if (created && root_ == HiveRoot::CurrentUser)
        created = execute(db_, "INSERT INTO keys(parent, name, fold) "
                               "VALUES(1, 'Software', 'software')");
    created = created && execute(db_, "PRAGMA application_id=" + std::to_string(kApplicationId)) &&
              execute(db_, "PRAGMA user_version=" + std::to_string(kSchemaVersion));
    if (!created || !execute(db_, "COMMIT")) {
        execute(db_, "ROLLBACK");
        return RegResult::Failed;
    }
    // The per-user hive is written while converters read it: readers never block the writer.
    if (root_ == HiveRoot::CurrentUser)
        execute(db_, "PRAGMA journal_mode=WAL");
    return RegResult::Success;
}

bool HiveDatabase::truncateLog() {
    if (!writable_)
        return false;
    // The first column tells whether a reader kept the checkpoint from completing.
    bool ok = false;
    const std::int64_t busy = pragmaValue(db_, "PRAGMA wal_checkpoint(TRUNCATE)", &ok);
    return ok && busy == 0;
}

HiveDatabase* hiveDatabase(const std::string& path, HiveRoot root, bool mayCreate,
                           RegResult* error) {
    thread_local std::map<std::string, std::unique_ptr<HiveDatabase>> databases;
    auto& slot = databases[path];
    if (slot && slot->isOpen() && (slot->inGroup() || !slot->isStale()))
        return slot.get();
    if (!slot)
        slot = std::make_unique<HiveDatabase>(path, root);
    const RegResult result = slot->open(mayCreate);
    if (result != RegResult::Success) {
        if (error)
            *error = result;
        return nullptr;
    }
    return slot.get();
}

} // namespace Platform::Detail
