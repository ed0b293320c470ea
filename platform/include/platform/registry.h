#pragma once

// Registry hives: a per-user and a machine-wide key tree, each kept in an SQLite database.
// Names are compared case-insensitively (ASCII), values keep their type and exact bytes,
// every write is one transaction, and readers wait for a writer instead of failing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class HiveRoot { CurrentUser, LocalMachine };

enum RegType : std::uint32_t { RegNone = 0, RegSz = 1, RegBinary = 3, RegDword = 4 };

// Result numbers match the Win32 error codes of the same meaning.
enum class RegResult : long {
    Success = 0,
    Failed = 1,
    NotFound = 2,
    AccessDenied = 5,
    InvalidData = 13,
    MoreData = 234,
    HasSubkeys = 1020, // the key to delete still has subkeys
};

enum class RegAccess { Read, ReadWrite };

// $DROPVERTER_USER_HIVE, else ${XDG_CONFIG_HOME:-$HOME/.config}/tessaline/user.hive.
std::string userHivePath();
// $DROPVERTER_MACHINE_HIVE, else the hive of the installation the running program belongs to
// (<prefix>/etc/tessaline/machine.hive, found from the program's own folder).
std::string machineHivePath();
std::string hivePath(HiveRoot root);

namespace Detail {
struct KeyHandle;
}

// An open key. Move-only; closes itself.
class RegKey {
public:
    RegKey();
    RegKey(RegKey&&) noexcept;
    RegKey& operator=(RegKey&&) noexcept;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    ~RegKey();

    bool isOpen() const;
    void close();
    // Access the key was opened with (Read when closed).
    RegAccess access() const;

    const Detail::KeyHandle* handle() const { return handle_.get(); }
    explicit RegKey(std::unique_ptr<Detail::KeyHandle> handle);

private:
    std::unique_ptr<Detail::KeyHandle> handle_;
};

// Opens a key below a hive's root ("A\\B" paths; "" opens the root itself).
RegResult regOpenKey(HiveRoot root, std::string_view path, RegAccess access, RegKey& out);
// Opens a subkey of an open key; fails with NotFound when any level is missing.
RegResult regOpenKey(const RegKey& parent, std::string_view subkey, RegAccess access, RegKey& out);
// Opens a subkey for reading and writing, creating every missing level; the parent must have
// been opened for writing.
RegResult regCreateKey(const RegKey& parent, std::string_view subkey, RegKey& out);

// Size-then-data protocol: data == nullptr puts the stored size into *size; a buffer smaller
// than the value gives MoreData with *size set to the size needed. type may be nullptr.
RegResult regQueryValue(const RegKey& key, std::string_view name, RegType* type, std::uint8_t* data,
                        std::uint32_t* size);
RegResult regSetValue(const RegKey& key, std::string_view name, RegType type,
                      const std::uint8_t* data, std::uint32_t size);
// Deletes a subkey with its values; a key that still has subkeys is kept (HasSubkeys).
RegResult regDeleteKey(const RegKey& parent, std::string_view subkey);
RegResult regDeleteValue(const RegKey& key, std::string_view name);

struct RegValueEntry {
    std::string name;
    RegType type = RegNone;
    std::vector<std::uint8_t> data;
};
// The key's values and the names of its direct subkeys, each sorted by folded name.
RegResult regEnumValues(const RegKey& key, std::vector<RegValueEntry>& out);
RegResult regEnumSubkeys(const RegKey& key, std::vector<std::string>& out);

// Moves everything in the hive's write-ahead log into the hive file and empties the log, so
// that an overwritten value (a password taken out again) leaves no copy behind.
RegResult regTruncateLog(HiveRoot root);

// A group of writes that belongs together: every registry call of this thread on the hive
// between construction and commit() is one SQLite transaction. Destruction without commit()
// rolls back; so does commit() when a write inside the group failed. A group opened inside
// another one of the same thread joins it: the outer group commits or rolls back the whole.
class RegTransaction {
public:
    explicit RegTransaction(HiveRoot root);
    RegTransaction(const RegTransaction&) = delete;
    RegTransaction& operator=(const RegTransaction&) = delete;
    ~RegTransaction();

    bool isActive() const { return active_; }
    bool commit();

private:
    std::string path_;
    HiveRoot root_;
    bool active_ = false;
    bool nested_ = false;
};

} // namespace Platform
