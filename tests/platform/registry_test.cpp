/*
 * Exercises the Platform registry API against hive files that the library creates on demand. The
 * fixture sends both hive paths into a fresh TempDir through environment variables, so each test
 * starts with no hive on disk. The tests check file and folder modes, case-blind key and value
 * names, exact value bytes and types, and the size-then-data query. They also cover deletion and
 * handle validity, read-only handles, nested transactions, damaged or foreign files, and the
 * default hive paths. Some work runs through onOwnThread so that its thread's connections close
 * before the next check.
 */
#include <platform/registry.h>

#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace Platform;
using TestSupport::TempDir;

// The TempDir is made before SetUp runs, and both environment variables are set before any
// registry call, so every hive this fixture touches lives inside that folder and is removed with
// it.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path means mkdtemp failed, and file() would then yield paths rooted at "/",
        // such as "/config/...", outside any test folder.
        ASSERT_FALSE(dir.path().empty());
        // The user hive sits two folders deep, so the tests also see the library create the
        // missing folders and set their modes.
        userHive = dir.file("config/tessaline/user.hive");
        machineHive = dir.file("machine/machine.hive");
        ::setenv("DROPVERTER_USER_HIVE", userHive.c_str(), 1);
        ::setenv("DROPVERTER_MACHINE_HIVE", machineHive.c_str(), 1);
    }

    // Failures are recorded with non-fatal EXPECTs, so a failed open or create hands back a closed
    // key and the test goes on.
    RegKey createUserKey(const std::string& path) {
        RegKey software;
        EXPECT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software", RegAccess::ReadWrite, software),
                  RegResult::Success);
        RegKey key;
        EXPECT_EQ(regCreateKey(software, path, key), RegResult::Success);
        return key;
    }

    // Asks for the size with a null buffer, then reads into a buffer of exactly that size. A
    // failed first call returns an empty vector, so a missing value and a zero-length value look
    // alike here, and tests that must tell them apart call regQueryValue directly.
    static std::vector<std::uint8_t> query(const RegKey& key, std::string_view name,
                                           RegType* type = nullptr) {
        std::uint32_t size = 0;
        if (regQueryValue(key, name, type, nullptr, &size) != RegResult::Success)
            return {};
        std::vector<std::uint8_t> data(size);
        EXPECT_EQ(regQueryValue(key, name, type, data.data(), &size), RegResult::Success);
        return data;
    }

    // The byte count is narrowed to the uint32_t that regSetValue takes.
    static RegResult setBytes(const RegKey& key, std::string_view name, RegType type,
                              const std::vector<std::uint8_t>& bytes) {
        return regSetValue(key, name, type, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }

    TempDir dir;
    std::string userHive;
    std::string machineHive;
};

TEST_F(RegistryTest, NewUserHiveHasSoftwareAndIsPrivate) {
    RegKey software;
    ASSERT_EQ(regOpenKey(HiveRoot::CurrentUser, "SOFTWARE", RegAccess::Read, software),
              RegResult::Success);
    struct stat info {};
    ASSERT_EQ(::stat(userHive.c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits and drops the file-type bits that st_mode
    // also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(dir.file("config/tessaline").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The write-ahead log holds passwords too before they reach the main file.
    RegKey product = createUserKey("Other");
    // The -wal and -shm files appear only after a write, so one is made before their modes are
    // checked.
    ASSERT_EQ(setBytes(product, "secret", RegBinary, {1, 2, 3}), RegResult::Success);
    for (const char* suffix : {"-wal", "-shm"}) {
        ASSERT_EQ(::stat((userHive + suffix).c_str(), &info), 0) << suffix;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << suffix;
    }
    // A key that was never created gives NotFound, and the out handle is left closed.
    RegKey missing;
    EXPECT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software\\Tessaline", RegAccess::Read, missing),
              RegResult::NotFound);
    EXPECT_FALSE(missing.isOpen());
}

TEST_F(RegistryTest, CreateMakesEveryLevelAndNamesIgnoreCase) {
    // A single create call makes all three levels below Software.
    RegKey created = createUserKey("Tessaline\\TextorraDD\\3.0");
    ASSERT_TRUE(created.isOpen());
    const std::uint32_t value = 42;
    // The expected bytes {42, 0, 0, 0} assume a little-endian host, because the raw bytes of the
    // uint32_t are stored.
    ASSERT_EQ(
        regSetValue(created, "Mode", RegDword, reinterpret_cast<const std::uint8_t*>(&value), 4),
        RegResult::Success);

    RegKey reopened;
    // Every path part and, below, the value name are written in a different case from creation,
    // yet they reach the same key and value.
    ASSERT_EQ(regOpenKey(HiveRoot::CurrentUser, "software\\TESSALINE\\textorradd\\3.0",
                         RegAccess::Read, reopened),
              RegResult::Success);
    EXPECT_EQ(query(reopened, "MODE"), (std::vector<std::uint8_t>{42, 0, 0, 0}));

    // Creating an existing path opens it rather than making a second key.
    RegKey again = createUserKey("TESSALINE\\TextorraDD");
    // Only "3.0" is listed, so the second create of an existing path added no sibling key.
    std::vector<std::string> subkeys;
    ASSERT_EQ(regEnumSubkeys(again, subkeys), RegResult::Success);
    EXPECT_EQ(subkeys, std::vector<std::string>{"3.0"});
}

TEST_F(RegistryTest, ValuesKeepTypeAndExactBytes) {
    struct Case {
        const char* name;
        RegType type;
        std::vector<std::uint8_t> bytes;
    };
    // The cases cover an all-ones dword, a string with non-ASCII bytes and its terminator, binary
    // data with embedded zeros, a zero-length value, a two-byte dword that is stored without
    // padding or refusal, and the empty value name.
    const std::vector<Case> cases = {
        {"dword", RegDword, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"text", RegSz, {'C', ':', '/', 0xE8, 0xA1, 0xA8, 0}},
        {"binary with zeros", RegBinary, {0, 1, 0, 2, 0, 0}},
        {"empty binary", RegBinary, {}},
        {"short dword", RegDword, {7, 0}},
        {"", RegSz, {'d', 0}},
    };
    RegKey key = createUserKey("Values");
    for (const Case& c : cases)
        ASSERT_EQ(setBytes(key, c.name, c.type, c.bytes), RegResult::Success) << c.name;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegType type = RegNone;
        // size starts at 99, so the check shows that the call itself wrote the size, including 0
        // for the empty binary.
        std::uint32_t size = 99;
        ASSERT_EQ(regQueryValue(key, c.name, &type, nullptr, &size), RegResult::Success);
        EXPECT_EQ(size, c.bytes.size());
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(query(key, c.name), c.bytes);
    }
    std::vector<RegValueEntry> values;
    ASSERT_EQ(regEnumValues(key, values), RegResult::Success);
    // The six distinct names, including the empty one, give six entries, so none were merged.
    EXPECT_EQ(values.size(), cases.size());
}

TEST_F(RegistryTest, QueryFollowsTheSizeThenDataProtocol) {
    RegKey key = createUserKey("Proto");
    const std::vector<std::uint8_t> record(328, 0xAB);
    ASSERT_EQ(setBytes(key, "ReadOption", RegBinary, record), RegResult::Success);

    std::array<std::uint8_t, 4> small{};
    std::uint32_t size = static_cast<std::uint32_t>(small.size());
    // The 4-byte buffer is too small: the call returns MoreData, sets size to the needed 328, and
    // leaves the buffer all zero.
    EXPECT_EQ(regQueryValue(key, "ReadOption", nullptr, small.data(), &size), RegResult::MoreData);
    EXPECT_EQ(size, 328u);
    EXPECT_EQ(small, (std::array<std::uint8_t, 4>{}));

    std::vector<std::uint8_t> large(400, 0);
    size = 400;
    // With a 400-byte buffer, size shrinks to the 328 actually written. Byte 327 holds the last
    // copied 0xAB and byte 328 stays 0, so nothing is written past the value.
    EXPECT_EQ(regQueryValue(key, "readoption", nullptr, large.data(), &size), RegResult::Success);
    EXPECT_EQ(size, 328u);
    EXPECT_EQ(large[327], 0xAB);
    EXPECT_EQ(large[328], 0);

    // A data buffer with no size pointer is refused as InvalidData.
    EXPECT_EQ(regQueryValue(key, "ReadOption", nullptr, large.data(), nullptr),
              RegResult::InvalidData);
    EXPECT_EQ(regQueryValue(key, "Missing", nullptr, nullptr, &size), RegResult::NotFound);
}

TEST_F(RegistryTest, DeleteKeyRefusesSubkeysAndTakesValues) {
    RegKey parent = createUserKey("Parent");
    RegKey child;
    ASSERT_EQ(regCreateKey(parent, "Child\\Grandchild", child), RegResult::Success);
    ASSERT_EQ(setBytes(child, "v", RegSz, {'x', 0}), RegResult::Success);

    // Deletion is not recursive, so "child" still holds Grandchild and is refused. Values do not
    // block deletion, because Grandchild holds "v" and is still deleted.
    EXPECT_EQ(regDeleteKey(parent, "child"), RegResult::HasSubkeys);
    EXPECT_EQ(regDeleteKey(parent, "Child\\GRANDCHILD"), RegResult::Success);
    EXPECT_EQ(regDeleteKey(parent, "Child\\Grandchild"), RegResult::NotFound);
    EXPECT_EQ(regDeleteKey(parent, "Child"), RegResult::Success);
    // A handle to a deleted key no longer reads or writes.
    EXPECT_EQ(regQueryValue(child, "v", nullptr, nullptr, nullptr), RegResult::NotFound);
    EXPECT_EQ(setBytes(child, "v", RegSz, {'y', 0}), RegResult::NotFound);

    // Re-creating the key finds no old value, and keys made after the deletion are not
    // reached through the handles of the deleted ones.
    RegKey recreated;
    // After the path is made again, the old handle still fails, so a handle names a key instance,
    // not a path.
    ASSERT_EQ(regCreateKey(parent, "Child\\Grandchild", recreated), RegResult::Success);
    EXPECT_EQ(regQueryValue(recreated, "v", nullptr, nullptr, nullptr), RegResult::NotFound);
    EXPECT_EQ(setBytes(child, "stale", RegSz, {'s', 0}), RegResult::NotFound);
    RegKey sub;
    // Creating beneath a deleted key's handle also gives NotFound.
    EXPECT_EQ(regCreateKey(child, "Sub", sub), RegResult::NotFound);
    EXPECT_EQ(regQueryValue(recreated, "stale", nullptr, nullptr, nullptr), RegResult::NotFound);
    std::vector<std::string> subkeys;
    ASSERT_EQ(regEnumSubkeys(recreated, subkeys), RegResult::Success);
    EXPECT_TRUE(subkeys.empty());
}

TEST_F(RegistryTest, DeleteValueAndReadOnlyKeys) {
    RegKey key = createUserKey("Del");
    ASSERT_EQ(setBytes(key, "Name", RegSz, {'a', 0}), RegResult::Success);
    RegKey readOnly;
    // An empty subpath with Read access gives a second handle to the same key with narrower
    // rights.
    ASSERT_EQ(regOpenKey(key, "", RegAccess::Read, readOnly), RegResult::Success);
    EXPECT_EQ(setBytes(readOnly, "Name", RegSz, {'b', 0}), RegResult::AccessDenied);
    EXPECT_EQ(regDeleteValue(readOnly, "Name"), RegResult::AccessDenied);
    EXPECT_EQ(regDeleteKey(readOnly, "x"), RegResult::AccessDenied);
    RegKey child;
    // A refused create leaves its out handle closed.
    EXPECT_EQ(regCreateKey(readOnly, "Child", child), RegResult::AccessDenied);
    EXPECT_FALSE(child.isOpen());

    EXPECT_EQ(regDeleteValue(key, "NAME"), RegResult::Success);
    EXPECT_EQ(regDeleteValue(key, "Name"), RegResult::NotFound);
    // The read-only handle sees the deletion made through the writable one.
    EXPECT_EQ(regQueryValue(readOnly, "Name", nullptr, nullptr, nullptr), RegResult::NotFound);
}

TEST_F(RegistryTest, ClosedKeysAreRefused) {
    RegKey closed;
    std::uint32_t size = 0;
    // A default-constructed handle is closed, and calls on it give InvalidData rather than
    // NotFound.
    EXPECT_EQ(regQueryValue(closed, "x", nullptr, nullptr, &size), RegResult::InvalidData);
    RegKey key = createUserKey("Moved");
    // The moved-to handle stays open, and after close() it is refused like a never-opened one.
    RegKey moved = std::move(key);
    EXPECT_TRUE(moved.isOpen());
    moved.close();
    EXPECT_FALSE(moved.isOpen());
    EXPECT_EQ(setBytes(moved, "x", RegSz, {0}), RegResult::InvalidData);
}

TEST_F(RegistryTest, TransactionIsAllOrNothing) {
    RegKey key = createUserKey("Group");
    ASSERT_EQ(setBytes(key, "old", RegSz, {'o', 0}), RegResult::Success);
    {
        // The group is tied to the user hive, and later registry calls on this thread join it
        // until it is committed or destroyed.
        RegTransaction group(HiveRoot::CurrentUser);
        ASSERT_TRUE(group.isActive());
        ASSERT_EQ(regDeleteValue(key, "old"), RegResult::Success);
        ASSERT_EQ(setBytes(key, "new", RegSz, {'n', 0}), RegResult::Success);
        // Another thread has a connection of its own and still sees the committed state.
        std::thread([&] {
            RegKey other;
            ASSERT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software\\Group", RegAccess::Read, other),
                      RegResult::Success);
            EXPECT_EQ(query(other, "old"), (std::vector<std::uint8_t>{'o', 0}));
            EXPECT_EQ(regQueryValue(other, "new", nullptr, nullptr, nullptr), RegResult::NotFound);
        }).join();
        // Left without commit: rolled back.
    }
    // Leaving the block without commit undid both the deletion and the write.
    EXPECT_EQ(query(key, "old"), (std::vector<std::uint8_t>{'o', 0}));
    EXPECT_EQ(regQueryValue(key, "new", nullptr, nullptr, nullptr), RegResult::NotFound);

    RegTransaction group(HiveRoot::CurrentUser);
    ASSERT_EQ(regDeleteValue(key, "old"), RegResult::Success);
    ASSERT_EQ(setBytes(key, "new", RegSz, {'n', 0}), RegResult::Success);
    EXPECT_TRUE(group.commit());
    // A group commits at most once, so a second commit returns false.
    EXPECT_FALSE(group.commit());
    EXPECT_EQ(regQueryValue(key, "old", nullptr, nullptr, nullptr), RegResult::NotFound);
    EXPECT_EQ(query(key, "new"), (std::vector<std::uint8_t>{'n', 0}));
}

TEST_F(RegistryTest, InnerGroupsJoinTheOuterOne) {
    RegKey key = createUserKey("Nested");
    {
        RegTransaction outer(HiveRoot::CurrentUser);
        {
            // The inner group joins the outer one. It reports itself active, and its commit
            // returns true but only passes the work up.
            RegTransaction inner(HiveRoot::CurrentUser);
            ASSERT_TRUE(inner.isActive());
            ASSERT_EQ(setBytes(key, "a", RegSz, {'a', 0}), RegResult::Success);
            EXPECT_TRUE(inner.commit());
        }
        // Committing the inner group did not commit the outer one.
    }
    // The outer group ended without commit, so the write made under the inner group was rolled
    // back as well.
    EXPECT_EQ(regQueryValue(key, "a", nullptr, nullptr, nullptr), RegResult::NotFound);

    RegTransaction outer(HiveRoot::CurrentUser);
    ASSERT_EQ(setBytes(key, "b", RegSz, {'b', 0}), RegResult::Success);
    {
        // An inner group left without commit spoils the outer one. outer.commit() then fails, and
        // "b" is rolled back too.
        RegTransaction abandoned(HiveRoot::CurrentUser);
        ASSERT_EQ(setBytes(key, "c", RegSz, {'c', 0}), RegResult::Success);
    }
    EXPECT_FALSE(outer.commit());
    EXPECT_EQ(regQueryValue(key, "b", nullptr, nullptr, nullptr), RegResult::NotFound);

    // next is made while the failed outer object still exists, yet it works on its own and
    // commits.
    RegTransaction next(HiveRoot::CurrentUser);
    ASSERT_EQ(setBytes(key, "d", RegSz, {'d', 0}), RegResult::Success);
    EXPECT_TRUE(next.commit());
    EXPECT_EQ(query(key, "d"), (std::vector<std::uint8_t>{'d', 0}));
}

TEST_F(RegistryTest, CorruptHiveReadsNothingAndIsNeverOverwritten) {
    // Readable text that is not a hive, over 5000 bytes long.
    const std::string garbage = std::string("not a hive at all\n") + std::string(5000, 'x');
    std::filesystem::create_directories(dir.file("config/tessaline"));
    TestSupport::writeFile(userHive, garbage);

    RegKey key;
    EXPECT_NE(regOpenKey(HiveRoot::CurrentUser, "Software", RegAccess::Read, key),
              RegResult::Success);
    // Even a read-write open of the root, which would create a missing hive, fails on this file.
    EXPECT_NE(regOpenKey(HiveRoot::CurrentUser, "", RegAccess::ReadWrite, key), RegResult::Success);
    RegTransaction group(HiveRoot::CurrentUser);
    EXPECT_FALSE(group.isActive());
    EXPECT_FALSE(group.commit());
    // The damaged file must be left byte-for-byte unchanged.
    EXPECT_EQ(TestSupport::readFile(userHive), garbage);
}

TEST_F(RegistryTest, ForeignSqliteDatabaseIsNotTakenOver) {
    std::filesystem::create_directories(dir.file("config/tessaline"));
    sqlite3* db = nullptr;
    // Builds a valid SQLite database holding only an unrelated table.
    ASSERT_EQ(sqlite3_open(userHive.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string before = TestSupport::readFile(userHive);
    RegKey key;
    // Such a file gives Failed rather than NotFound, and its bytes stay unchanged.
    EXPECT_EQ(regOpenKey(HiveRoot::CurrentUser, "", RegAccess::ReadWrite, key), RegResult::Failed);
    EXPECT_EQ(TestSupport::readFile(userHive), before);
}

TEST_F(RegistryTest, MachineHiveIsMadeOnlyForWriting) {
    RegKey key;
    // A read-only open of a missing machine hive gives NotFound and creates no file.
    EXPECT_EQ(regOpenKey(HiveRoot::LocalMachine, "Software", RegAccess::Read, key),
              RegResult::NotFound);
    EXPECT_FALSE(std::filesystem::exists(machineHive));

    RegKey root;
    // A umask of 022 is set just around the creating call, so the expected 0755 and 0644 do not
    // depend on the runner's umask. The old mask is restored right after.
    const mode_t previousMask = ::umask(022);
    ASSERT_EQ(regOpenKey(HiveRoot::LocalMachine, "", RegAccess::ReadWrite, root),
              RegResult::Success);
    ::umask(previousMask);
    // Everybody may read the machine-wide hive.
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("machine").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    ASSERT_EQ(::stat(machineHive.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // A machine hive starts with its root only.
    EXPECT_EQ(regOpenKey(HiveRoot::LocalMachine, "Software", RegAccess::Read, key),
              RegResult::NotFound);
    RegKey appId;
    // Five levels are created in one call through the writable root handle.
    ASSERT_EQ(regCreateKey(root, "Software\\Tessaline\\TextorraDD\\3.0\\AppID", appId),
              RegResult::Success);
    ASSERT_EQ(setBytes(appId, "AppPath", RegSz, {'/', 0}), RegResult::Success);
    RegKey reader;
    ASSERT_EQ(regOpenKey(HiveRoot::LocalMachine, "Software\\Tessaline\\TextorraDD\\3.0\\AppID",
                         RegAccess::Read, reader),
              RegResult::Success);
    EXPECT_EQ(query(reader, "apppath"), (std::vector<std::uint8_t>{'/', 0}));
}

TEST_F(RegistryTest, ReplacedHiveFileIsOpenedAfresh) {
    RegKey key = createUserKey("Gone");
    ASSERT_EQ(setBytes(key, "v", RegSz, {'1', 0}), RegResult::Success);
    // The handle is closed first, and the -wal and -shm files are removed with the main file, so
    // nothing of the old database is left.
    key.close();
    std::filesystem::remove(userHive);
    std::filesystem::remove(userHive + "-wal");
    std::filesystem::remove(userHive + "-shm");
    RegKey reopened;
    // The next open notices the replaced file. The old key is gone, while Software exists again,
    // so a fresh hive was made.
    EXPECT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software\\Gone", RegAccess::Read, reopened),
              RegResult::NotFound);
    EXPECT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software", RegAccess::Read, reopened),
              RegResult::Success);
}

// Registry connections belong to their thread: work done on a thread of its own leaves no
// connection open behind it, so the next call opens the hive afresh.
template <typename Work> void onOwnThread(Work&& work) {
    // join() returns only after the thread has ended, so any connection it opened has already
    // closed.
    std::thread(std::forward<Work>(work)).join();
}

bool contains(const std::string& haystack, std::string_view needle) {
    return haystack.find(needle) != std::string::npos;
}

TEST_F(RegistryTest, AnOverwrittenSecretLeavesNoCopyInTheHiveOrItsLog) {
    const std::string secret = "Kennwort-7f3e-Geheim";
    RegKey key = createUserKey("ENGOPTION\\PD0000R");
    // A record of other bytes around the secret, rewritten with the secret zeroed, as the
    // password hand-over does.
    std::vector<std::uint8_t> record(328, 0x11);
    // The 20-byte secret is placed at offset 32.
    std::copy(secret.begin(), secret.end(), record.begin() + 32);
    ASSERT_EQ(setBytes(key, "ReadOption", RegBinary, record), RegResult::Success);
    // The secret must first show up in the main file or its log. Otherwise its later absence would
    // prove nothing.
    ASSERT_TRUE(contains(TestSupport::readFile(userHive) + TestSupport::readFile(userHive + "-wal"),
                         secret));
    // Zeroing 33 bytes from offset 32 covers the whole 20-byte secret.
    std::fill_n(record.begin() + 32, 33, std::uint8_t{0});
    ASSERT_EQ(setBytes(key, "ReadOption", RegBinary, record), RegResult::Success);
    // The log is truncated after the overwrite, and the checks then read both files straight from
    // disk.
    EXPECT_EQ(regTruncateLog(HiveRoot::CurrentUser), RegResult::Success);
    EXPECT_FALSE(contains(TestSupport::readFile(userHive), secret));
    EXPECT_FALSE(contains(TestSupport::readFile(userHive + "-wal"), secret));
    // The zeroed record still reads back whole.
    EXPECT_EQ(query(key, "ReadOption"), record);
}

TEST_F(RegistryTest, AnOwnHiveOpenToOthersIsMadePrivateWithItsLog) {
    // The first work runs on a thread of its own, so its connection has closed and the later
    // thread opens the files afresh, which is when the modes are checked.
    onOwnThread([&] {
        RegKey key = createUserKey("Other");
        EXPECT_EQ(setBytes(key, "v", RegBinary, {1}), RegResult::Success);
    });
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // writeFile creates each file if it is missing, so all three exist before chmod even when
        // closing removed the log. Each is left readable by others with its old contents.
        TestSupport::writeFile(userHive + suffix, TestSupport::readFile(userHive + suffix));
        ASSERT_EQ(::chmod((userHive + suffix).c_str(), 0644), 0) << suffix;
    }
    // Checked while the hive is open: closing the last connection removes the log.
    onOwnThread([&] {
        RegKey key;
        // A plain read-only open narrows all three files back to 0600.
        EXPECT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software\\Other", RegAccess::Read, key),
                  RegResult::Success);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat info {};
            ASSERT_EQ(::stat((userHive + suffix).c_str(), &info), 0) << suffix;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << suffix;
        }
    });
}

TEST_F(RegistryTest, AHiveOfAnotherUserIsReadButNeverWritten) {
    // Handing the file to another owner needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the hive to another user";
    onOwnThread([&] {
        RegKey key = createUserKey("ENGOPTION\\PD0000R");
        EXPECT_EQ(setBytes(key, "ReadOption", RegBinary, {7, 7}), RegResult::Success);
        // The log is truncated so the record sits in the main file, the only file whose owner is
        // changed below.
        EXPECT_EQ(regTruncateLog(HiveRoot::CurrentUser), RegResult::Success);
    });
    ASSERT_EQ(::chmod(userHive.c_str(), 0644), 0);
    ASSERT_EQ(::chown(userHive.c_str(), 65534, 65534), 0);
    const std::string before = TestSupport::readFile(userHive);
    onOwnThread([&] {
        RegKey readable;
        ASSERT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software\\ENGOPTION\\PD0000R", RegAccess::Read,
                             readable),
                  RegResult::Success);
        EXPECT_EQ(query(readable, "ReadOption"), (std::vector<std::uint8_t>{7, 7}));
        RegKey writable;
        // A read-write open is refused, and so is a write through the read-only handle.
        EXPECT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software\\ENGOPTION\\PD0000R",
                             RegAccess::ReadWrite, writable),
                  RegResult::AccessDenied);
        EXPECT_EQ(setBytes(readable, "ReadOption", RegBinary, {1, 2, 3}), RegResult::AccessDenied);
    });
    // The file keeps its bytes, mode and owner.
    EXPECT_EQ(TestSupport::readFile(userHive), before);
    struct stat info {};
    ASSERT_EQ(::stat(userHive.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "another user's file keeps its mode";
    EXPECT_EQ(info.st_uid, 65534u);
}

TEST(HivePathTest, DefaultsFollowTheEnvironment) {
    TempDir dir;
    ::unsetenv("DROPVERTER_USER_HIVE");
    ::unsetenv("DROPVERTER_MACHINE_HIVE");
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    // With both override variables unset, the user hive goes under XDG_CONFIG_HOME.
    EXPECT_EQ(userHivePath(), dir.path() + "/tessaline/user.hive");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/someone", 1);
    // Without XDG_CONFIG_HOME, the path falls back to HOME followed by /.config.
    EXPECT_EQ(userHivePath(), "/home/someone/.config/tessaline/user.hive");
    // Only the ending is checked, so any prefix before the /etc path passes.
    EXPECT_NE(machineHivePath().find("/etc/tessaline/machine.hive"), std::string::npos);
    ::setenv("DROPVERTER_MACHINE_HIVE", "/x/m.hive", 1);
    EXPECT_EQ(machineHivePath(), "/x/m.hive");
    // The override wins, and hivePath for LocalMachine returns the same path.
    EXPECT_EQ(hivePath(HiveRoot::LocalMachine), "/x/m.hive");
}

} // namespace
