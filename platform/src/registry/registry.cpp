/*
 * Keeps a tree of named keys holding typed values in per-thread SQLite hive connections, matching
 * names by an ASCII-lowercased fold column. A RegKey's handle stores the root, the hive path, a
 * key id and an access mode, and each call resolves it back to this thread's HiveDatabase. Reads
 * are single statements. Writes pass through runWrite, which opens its own immediate transaction
 * or, inside a RegTransaction group, a savepoint. RegTransaction begins a group and rolls back in
 * its destructor unless committed, and nested groups on one thread share the outer transaction.
 */
#include <platform/registry.h>

#include "hive_database.h"
#include "sqlite_statement.h"

#include <sqlite3.h>

#include <vector>

namespace Platform {

using Detail::HiveDatabase;
using Detail::KeyHandle;
using Detail::Statement;

namespace {

// Only ASCII A-Z are lowered. UTF-8 bytes pass through unchanged, so "Key" and "KEY" match but
// non-ASCII letters of different case do not.
std::string foldName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// Empty segments are dropped: a path of backslash, "a", two backslashes, "b", backslash yields "a"
// and "b". An empty or all-backslash path yields no parts. The returned views point into the
// caller's path.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The loop runs once more when start equals the size, so a last segment with no trailing
    // backslash is still kept.
    while (start <= path.size()) {
        // When no separator is left, find returns npos, which min clamps to the end of the path.
        const std::size_t end = std::min(path.find('\\', start), path.size());
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool isUserHive(HiveRoot root) {
    return root == HiveRoot::CurrentUser;
}

// Only the user hive may be created on demand here. A missing machine hive comes back as the error
// from hiveDatabase.
HiveDatabase* databaseFor(const KeyHandle& handle, RegResult* error) {
    return Detail::hiveDatabase(handle.hivePath, handle.root, isUserHive(handle.root), error);
}

// The database behind a key opened for writing; AccessDenied for a key opened to read.
RegResult writableDatabase(const KeyHandle& handle, HiveDatabase** hive) {
    // Checked before touching the database, so a read handle gets AccessDenied even on a writable
    // hive.
    if (handle.access != RegAccess::ReadWrite)
        return RegResult::AccessDenied;
    RegResult error = RegResult::Failed;
    *hive = databaseFor(handle, &error);
    return *hive ? RegResult::Success : error;
}

// A handle holds only an id, and regDeleteKey can remove that key later. So walks and writes check
// that the id still exists first.
bool keyExists(sqlite3* db, std::int64_t id) {
    Statement statement(db, "SELECT 1 FROM keys WHERE id = ?");
    statement.bind(1, id);
    return statement.step() == SQLITE_ROW;
}

// Finds the child with the given name; 0 when there is none, -1 on a database error.
std::int64_t findChild(sqlite3* db, std::int64_t parent, std::string_view name) {
    // Only the first matching row is read; the lookup is by parent id and folded name.
    Statement statement(db, "SELECT id FROM keys WHERE parent = ? AND fold = ?");
    statement.bind(1, parent);
    statement.bind(2, foldName(name));
    const int rc = statement.step();
    if (rc == SQLITE_ROW)
        return statement.columnInt(0);
    return rc == SQLITE_DONE ? 0 : -1;
}

// An empty path resolves to from itself. *id is written only on Success, so callers' ids stay
// untouched on NotFound or Failed.
RegResult walk(sqlite3* db, std::int64_t from, std::string_view path, std::int64_t* id) {
    std::int64_t current = from;
    if (!keyExists(db, current))
        return RegResult::NotFound;
    for (std::string_view part : splitPath(path)) {
        current = findChild(db, current, part);
        if (current < 0)
            return RegResult::Failed;
        if (current == 0)
            return RegResult::NotFound;
    }
    *id = current;
    return RegResult::Success;
}

// NotFound, HasSubkeys and InvalidData are ordinary outcomes that leave an enclosing group usable.
// Only these two results poison it.
bool isHardFailure(RegResult result) {
    return result == RegResult::Failed || result == RegResult::AccessDenied;
}

// Runs a write as one transaction of its own, or as a part of the thread's open group.
template <typename Write> RegResult runWrite(HiveDatabase& hive, Write&& write) {
    if (!hive.isWritable())
        return RegResult::AccessDenied;
    sqlite3* db = hive.db();
    // Autocommit means no transaction is open on this connection, so this write owns one.
    // Otherwise a group is in progress and the write nests as a savepoint.
    const bool own = sqlite3_get_autocommit(db) != 0;
    // BEGIN IMMEDIATE takes the write lock at once, so the checks inside write() see the same
    // state the commit applies to.
    if (!Detail::execute(db, own ? "BEGIN IMMEDIATE" : "SAVEPOINT registry_write"))
        return RegResult::Failed;
    RegResult result = write(db);
    if (own) {
        // A failed COMMIT turns success into Failed and falls through to the ROLLBACK below.
        if (result == RegResult::Success && !Detail::execute(db, "COMMIT"))
            result = RegResult::Failed;
        if (result != RegResult::Success)
            Detail::execute(db, "ROLLBACK");
        return result;
    }
    // ROLLBACK TO undoes just this write but keeps the savepoint open. RELEASE is therefore needed
    // on every path, and on success it folds the changes into the outer transaction.
    if (result != RegResult::Success)
        Detail::execute(db, "ROLLBACK TO registry_write");
    Detail::execute(db, "RELEASE registry_write");
    if (isHardFailure(result))
        hive.markGroupFailed();
    return result;
}

// Root and hive path are copied from the parent, so a child always resolves to the same hive file
// as its parent.
RegResult makeKey(const KeyHandle& parent, std::int64_t id, RegAccess access, RegKey& out) {
    out = RegKey(std::make_unique<KeyHandle>(KeyHandle{parent.root, parent.hivePath, id, access}));
    return RegResult::Success;
}

} // namespace

// Any root other than CurrentUser maps to the machine hive.
std::string hivePath(HiveRoot root) {
    return root == HiveRoot::CurrentUser ? userHivePath() : machineHivePath();
}

RegKey::RegKey() = default;
RegKey::RegKey(std::unique_ptr<Detail::KeyHandle> handle) : handle_(std::move(handle)) {}
RegKey::RegKey(RegKey&&) noexcept = default;
RegKey& RegKey::operator=(RegKey&&) noexcept = default;
RegKey::~RegKey() = default;

bool RegKey::isOpen() const {
    return handle_ != nullptr;
}
void RegKey::close() {
    handle_.reset();
}
RegAccess RegKey::access() const {
    // A closed key reports Read.
    return handle_ ? handle_->access : RegAccess::Read;
}

RegResult regOpenKey(HiveRoot root, std::string_view path, RegAccess access, RegKey& out) {
    // Closing out first means every failure return below leaves it closed.
    out.close();
    const KeyHandle rootHandle{root, hivePath(root), Detail::kRootKeyId, access};
    // The user hive may always be created. A machine hive is created only when opening it for
    // writing.
    const bool mayCreate = isUserHive(root) || access == RegAccess::ReadWrite;
    RegResult error = RegResult::Failed;
    HiveDatabase* hive = Detail::hiveDatabase(rootHandle.hivePath, root, mayCreate, &error);
    if (!hive)
        return error;
    if (access == RegAccess::ReadWrite && !hive->isWritable())
        return RegResult::AccessDenied;
    std::int64_t id = 0;
    const RegResult result = walk(hive->db(), Detail::kRootKeyId, path, &id);
    // The hive path resolved here is stored in the key, so later environment changes do not move
    // an already open key.
    return result == RegResult::Success ? makeKey(rootHandle, id, access, out) : result;
}

// A closed parent gives InvalidData. The child takes its own access, so a ReadWrite child of a
// Read parent opens when the hive is writable.
RegResult regOpenKey(const RegKey& parent, std::string_view subkey, RegAccess access, RegKey& out) {
    const KeyHandle* handle = parent.handle();
    if (!handle) {
        out.close();
        return RegResult::InvalidData;
    }
    RegResult error = RegResult::Failed;
    HiveDatabase* hive = databaseFor(*handle, &error);
    if (!hive) {
        out.close();
        return error;
    }
    if (access == RegAccess::ReadWrite && !hive->isWritable()) {
        out.close();
        return RegResult::AccessDenied;
    }
    std::int64_t id = 0;
    const RegResult result = walk(hive->db(), handle->id, subkey, &id);
    if (result != RegResult::Success) {
        out.close();
        return result;
    }
    return makeKey(*handle, id, access, out);
}

RegResult regCreateKey(const RegKey& parent, std::string_view subkey, RegKey& out) {
    const KeyHandle* handle = parent.handle();
    if (!handle) {
        out.close();
        return RegResult::InvalidData;
    }
    HiveDatabase* hive = nullptr;
    if (const RegResult opened = writableDatabase(*handle, &hive); opened != RegResult::Success) {
        out.close();
        return opened;
    }
    // With an empty subkey the walk below finds the parent itself, and the parent's own key is
    // returned with ReadWrite access.
    std::int64_t id = 0;
    // An existing key is opened without taking the hive's write lock.
    if (walk(hive->db(), handle->id, subkey, &id) == RegResult::Success)
        return makeKey(*handle, id, RegAccess::ReadWrite, out);
    // The path is walked again under the lock, since keys may have changed after the unlocked
    // walk. For "a\b\c" under a key with only "a", b and then c are inserted, each parented to the
    // one before.
    const RegResult result = runWrite(*hive, [&](sqlite3* db) {
        if (!keyExists(db, handle->id))
            return RegResult::NotFound;
        std::int64_t current = handle->id;
        for (std::string_view part : splitPath(subkey)) {
            std::int64_t child = findChild(db, current, part);
            if (child < 0)
                return RegResult::Failed;
            if (child == 0) {
                // The name keeps its original case for enumeration; the fold column is what
                // lookups match on.
                Statement insert(db, "INSERT INTO keys(parent, name, fold) VALUES(?, ?, ?)");
                insert.bind(1, current);
                insert.bind(2, part);
                insert.bind(3, foldName(part));
                if (insert.step() != SQLITE_DONE)
                    return RegResult::Failed;
                // The new row's id becomes the parent for the next segment.
                child = sqlite3_last_insert_rowid(db);
            }
            current = child;
        }
        id = current;
        return RegResult::Success;
    });
    // runWrite has rolled back on any failure, so no partly created chain of keys remains.
    if (result != RegResult::Success) {
        out.close();
        return result;
    }
    return makeKey(*handle, id, RegAccess::ReadWrite, out);
}

// With data null only the type and size are reported. If *size is smaller than the stored value,
// for example 4 against 10, *size becomes 10, MoreData is returned and data is left untouched.
RegResult regQueryValue(const RegKey& key, std::string_view name, RegType* type, std::uint8_t* data,
                        std::uint32_t* size) {
    const KeyHandle* handle = key.handle();
    // data without size is rejected. type, and size when data is null, may each be null.
    if (!handle || (data != nullptr && size == nullptr))
        return RegResult::InvalidData;
    RegResult error = RegResult::Failed;
    HiveDatabase* hive = databaseFor(*handle, &error);
    if (!hive)
        return error;
    // Key existence is not checked separately: a deleted key has no values, so it reads as
    // NotFound.
    Statement statement(hive->db(), "SELECT type, data FROM vals WHERE key = ? AND fold = ?");
    statement.bind(1, handle->id);
    statement.bind(2, foldName(name));
    const int rc = statement.step();
    if (rc == SQLITE_DONE)
        return RegResult::NotFound;
    if (rc != SQLITE_ROW)
        return RegResult::Failed;
    const std::string stored = statement.columnBlob(1);
    const auto storedSize = static_cast<std::uint32_t>(stored.size());
    // The type is reported even when MoreData is returned.
    if (type)
        *type = static_cast<RegType>(statement.columnInt(0));
    if (data == nullptr) {
        if (size)
            *size = storedSize;
        return RegResult::Success;
    }
    if (*size < storedSize) {
        *size = storedSize;
        return RegResult::MoreData;
    }
    std::copy(stored.begin(), stored.end(), data);
    *size = storedSize;
    return RegResult::Success;
}

RegResult regSetValue(const RegKey& key, std::string_view name, RegType type,
                      const std::uint8_t* data, std::uint32_t size) {
    const KeyHandle* handle = key.handle();
    // Null data is allowed only with a zero size, which stores an empty value.
    if (!handle || (data == nullptr && size != 0))
        return RegResult::InvalidData;
    HiveDatabase* hive = nullptr;
    if (const RegResult opened = writableDatabase(*handle, &hive); opened != RegResult::Success)
        return opened;
    return runWrite(*hive, [&](sqlite3* db) {
        if (!keyExists(db, handle->id))
            return RegResult::NotFound;
        // The name is stored as given, with its folded form in a separate column for matching.
        Statement statement(db, "INSERT OR REPLACE INTO vals(key, name, fold, type, data) "
                                "VALUES(?, ?, ?, ?, ?)");
        statement.bind(1, handle->id);
        statement.bind(2, name);
        statement.bind(3, foldName(name));
        statement.bind(4, static_cast<std::int64_t>(type));
        statement.bindBlob(5, data, size);
        return statement.step() == SQLITE_DONE ? RegResult::Success : RegResult::Failed;
    });
}

RegResult regDeleteKey(const RegKey& parent, std::string_view subkey) {
    const KeyHandle* handle = parent.handle();
    // An empty or all-backslash subkey is rejected, so a handle cannot delete its own key through
    // this call.
    if (!handle || splitPath(subkey).empty())
        return RegResult::InvalidData;
    HiveDatabase* hive = nullptr;
    if (const RegResult opened = writableDatabase(*handle, &hive); opened != RegResult::Success)
        return opened;
    return runWrite(*hive, [&](sqlite3* db) {
        std::int64_t id = 0;
        const RegResult found = walk(db, handle->id, subkey, &id);
        if (found != RegResult::Success)
            return found;
        // One child row is enough to refuse; only keys without subkeys are deleted.
        Statement children(db, "SELECT 1 FROM keys WHERE parent = ? LIMIT 1");
        children.bind(1, id);
        const int rc = children.step();
        if (rc == SQLITE_ROW)
            return RegResult::HasSubkeys;
        if (rc != SQLITE_DONE)
            return RegResult::Failed;
        Statement values(db, "DELETE FROM vals WHERE key = ?");
        values.bind(1, id);
        Statement self(db, "DELETE FROM keys WHERE id = ?");
        self.bind(1, id);
        // The key row is deleted only if deleting its values succeeded. Any failure is undone by
        // runWrite.
        return values.step() == SQLITE_DONE && self.step() == SQLITE_DONE ? RegResult::Success
                                                                          : RegResult::Failed;
    });
}

RegResult regDeleteValue(const RegKey& key, std::string_view name) {
    const KeyHandle* handle = key.handle();
    if (!handle)
        return RegResult::InvalidData;
    HiveDatabase* hive = nullptr;
    if (const RegResult opened = writableDatabase(*handle, &hive); opened != RegResult::Success)
        return opened;
    return runWrite(*hive, [&](sqlite3* db) {
        if (!keyExists(db, handle->id))
            return RegResult::NotFound;
        Statement statement(db, "DELETE FROM vals WHERE key = ? AND fold = ?");
        statement.bind(1, handle->id);
        statement.bind(2, foldName(name));
        if (statement.step() != SQLITE_DONE)
            return RegResult::Failed;
        // sqlite3_changes reports rows touched by this connection's last completed statement, here
        // the DELETE. Zero means no value had that name.
        return sqlite3_changes(db) > 0 ? RegResult::Success : RegResult::NotFound;
    });
}

RegResult regEnumValues(const RegKey& key, std::vector<RegValueEntry>& out) {
    // out is cleared even when the call then fails.
    out.clear();
    const KeyHandle* handle = key.handle();
    if (!handle)
        return RegResult::InvalidData;
    RegResult error = RegResult::Failed;
    HiveDatabase* hive = databaseFor(*handle, &error);
    if (!hive)
        return error;
    if (!keyExists(hive->db(), handle->id))
        return RegResult::NotFound;
    Statement statement(hive->db(),
                        "SELECT name, type, data FROM vals WHERE key = ? ORDER BY fold");
    statement.bind(1, handle->id);
    int rc = SQLITE_ROW;
    while ((rc = statement.step()) == SQLITE_ROW) {
        const std::string data = statement.columnBlob(2);
        // The name is read through columnBlob, which returns its bytes unchanged.
        out.push_back({statement.columnBlob(0), static_cast<RegType>(statement.columnInt(1)),
                       std::vector<std::uint8_t>(data.begin(), data.end())});
    }
    // An error mid-iteration returns Failed with the entries read so far left in out.
    return rc == SQLITE_DONE ? RegResult::Success : RegResult::Failed;
}

RegResult regEnumSubkeys(const RegKey& key, std::vector<std::string>& out) {
    out.clear();
    const KeyHandle* handle = key.handle();
    if (!handle)
        return RegResult::InvalidData;
    RegResult error = RegResult::Failed;
    HiveDatabase* hive = databaseFor(*handle, &error);
    if (!hive)
        return error;
    if (!keyExists(hive->db(), handle->id))
        return RegResult::NotFound;
    // Subkeys come back ordered by folded name, with names in their stored case.
    Statement statement(hive->db(), "SELECT name FROM keys WHERE parent = ? ORDER BY fold");
    statement.bind(1, handle->id);
    int rc = SQLITE_ROW;
    while ((rc = statement.step()) == SQLITE_ROW)
        out.push_back(statement.columnBlob(0));
    return rc == SQLITE_DONE ? RegResult::Success : RegResult::Failed;
}

// The transaction stays inactive if the hive cannot be opened writable or BEGIN fails. The caller
// only learns this from commit returning false.
RegTransaction::RegTransaction(HiveRoot root) : path_(hivePath(root)), root_(root) {
    HiveDatabase* hive = Detail::hiveDatabase(path_, root, isUserHive(root), nullptr);
    if (!hive || !hive->isWritable())
        return;
    // A group inside a group of the same thread joins the outer one.
    nested_ = hive->inGroup();
    // A nested group begins no transaction of its own.
    if (!nested_ && !Detail::execute(hive->db(), "BEGIN IMMEDIATE"))
        return;
    hive->beginGroup();
    active_ = true;
}

bool RegTransaction::commit() {
    if (!active_)
        return false;
    // Cleared first, so the destructor does nothing after any commit attempt, successful or not.
    active_ = false;
    // hiveDatabase returns this thread's connection, so commit and destruction must happen on the
    // constructing thread.
    HiveDatabase* hive = Detail::hiveDatabase(path_, root_, false, nullptr);
    if (!hive)
        return false;
    hive->endGroup();
    // An inner commit ends nothing. It reports only whether the group has failed so far; the outer
    // commit decides.
    if (nested_)
        return !hive->groupFailed();
    // A group marked failed, or a failing COMMIT, ends in ROLLBACK.
    if (!hive->groupFailed() && Detail::execute(hive->db(), "COMMIT"))
        return true;
    Detail::execute(hive->db(), "ROLLBACK");
    return false;
}

RegTransaction::~RegTransaction() {
    if (!active_)
        return;
    HiveDatabase* hive = Detail::hiveDatabase(path_, root_, false, nullptr);
    if (!hive)
        return;
    hive->endGroup();
    if (nested_)
        hive->markGroupFailed(); // an abandoned inner group takes the outer one down with it
    else
        Detail::execute(hive->db(), "ROLLBACK");
}

RegResult regTruncateLog(HiveRoot root) {
    RegResult error = RegResult::Failed;
    // mayCreate is false, so a missing hive is not created just to truncate its log.
    HiveDatabase* hive = Detail::hiveDatabase(hivePath(root), root, false, &error);
    if (!hive)
        return error;
    if (!hive->isWritable())
        return RegResult::AccessDenied;
    return hive->truncateLog() ? RegResult::Success : RegResult::Failed;
}

} // namespace Platform
