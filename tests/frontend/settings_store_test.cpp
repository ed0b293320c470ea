/*
 * Tests of the settings store of CDropverterApp over the platform registry calls, with each test
 * pointed at its own user and machine hive files. The storeRaw helper plants values of any type
 * and size under the same per-user path the app reads, so the tests can check how the app decodes
 * raw bytes. userKeyExists and direct regOpenKey calls then check what the app created or deleted.
 * The tests cover several cases: reads on first start, integer and string encoding, deletion,
 * fixed-size records with a built-in fallback, the read-only machine tree, a missing Software key,
 * an unreadable hive and the lock.
 */
#include "app/DropverterApp.h"
#include "settings/SettingsKeys.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace {

using namespace Platform;
using TestSupport::TempDir;

class SettingsStoreTest : public ::testing::Test {
protected:
    // The fixture's TempDir is new for each test, so both hive paths name files that do not exist
    // yet when the test starts.
    void SetUp() override {
        ::setenv("DROPVERTER_USER_HIVE", dir.file("user.hive").c_str(), 1);
        ::setenv("DROPVERTER_MACHINE_HIVE", dir.file("machine.hive").c_str(), 1);
    }

    // Writes a value below the per-user product key with the raw registry calls.
    static void storeRaw(const std::string& subkey, const std::string& name, RegType type,
                         const std::vector<std::uint8_t>& bytes) {
        // The subkey path here must match SettingsKeys::kProductKeyPath below, or the planted
        // values would sit where the app never looks; a failed ASSERT returns only from this
        // helper.
        RegKey software;
        ASSERT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software", RegAccess::ReadWrite, software),
                  RegResult::Success);
        RegKey key;
        ASSERT_EQ(regCreateKey(software, "Tessaline\\TextorraDD\\3.0\\" + subkey, key),
                  RegResult::Success);
        ASSERT_EQ(
            regSetValue(key, name, type, bytes.data(), static_cast<std::uint32_t>(bytes.size())),
            RegResult::Success);
    }

    // The key is opened with read access only, so this check never creates the key it looks for.
    static bool userKeyExists(const std::string& subkey) {
        RegKey key;
        return regOpenKey(HiveRoot::CurrentUser,
                          std::string(SettingsKeys::kProductKeyPath) + "\\" + subkey,
                          RegAccess::Read, key) == RegResult::Success;
    }

    TempDir dir;
    CDropverterApp app;
};

// A read of a missing value returns the caller's default, and it also leaves the subkey behind
// with no values in it, as the enumeration below shows.
TEST_F(SettingsStoreTest, FirstStartReadsDefaultsAndCreatesEmptySubkeys) {
    EXPECT_EQ(app.ReadSettingInt("OutWP", "mode", -1), -1);
    EXPECT_EQ(app.ReadSettingInt("CheckExistSameFile", "CheckON", -1), -1);
    EXPECT_EQ(app.ReadSettingString("PDFtoWP_OUTFolder", "outpath-0", "invalid"), "invalid");
    EXPECT_TRUE(userKeyExists("OutWP"));
    EXPECT_TRUE(userKeyExists("CheckExistSameFile"));
    EXPECT_TRUE(userKeyExists("PDFtoWP_OUTFolder"));
    RegKey key;
    ASSERT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software\\Tessaline\\TextorraDD\\3.0\\OutWP",
                         RegAccess::Read, key),
              RegResult::Success);
    std::vector<RegValueEntry> values;
    ASSERT_EQ(regEnumValues(key, values), RegResult::Success);
    EXPECT_TRUE(values.empty());
}

TEST_F(SettingsStoreTest, IntegersRoundTripAsDwords) {
    // The list includes both ends of the int range, since 0x80000000 cast to int is the most
    // negative value.
    for (int value : {0, 1, 3, -1, -2, 0x7FFFFFFF, static_cast<int>(0x80000000)}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(app.WriteSettingInt("DlgPosition", "top", value));
        EXPECT_EQ(app.ReadSettingInt("DlgPosition", "top", 12345), value);
    }
    RegKey key;
    ASSERT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software\\Tessaline\\TextorraDD\\3.0\\DlgPosition",
                         RegAccess::Read, key),
              RegResult::Success);
    RegType type = RegNone;
    std::array<std::uint8_t, 4> bytes{};
    std::uint32_t size = 4;
    // 0x01020304 is stored as the bytes 4, 3, 2, 1, so an int goes to the hive as a little-endian
    // DWORD.
    ASSERT_TRUE(app.WriteSettingInt("DlgPosition", "top", 0x01020304));
    ASSERT_EQ(regQueryValue(key, "top", &type, bytes.data(), &size), RegResult::Success);
    EXPECT_EQ(type, RegDword);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{4, 3, 2, 1}));
}

// Any value of exactly four bytes is read as a little-endian int, whatever its type. Binary
// {1,1,0,0} gives 1 + 1*256 = 257, and text 'a','b','c',0 gives 0x61 + 0x62<<8 + 0x63<<16 =
// 0x00636261. Five, two or zero bytes fall back to the default -7.
TEST_F(SettingsStoreTest, IntegerReadTakesOnlyFourByteValues) {
    struct Case {
        const char* name;
        RegType type;
        std::vector<std::uint8_t> bytes;
        int expected;
    };
    const std::vector<Case> cases = {
        {"dword", RegDword, {5, 0, 0, 0}, 5},
        {"four byte binary", RegBinary, {1, 1, 0, 0}, 257},
        {"four byte text", RegSz, {'a', 'b', 'c', 0}, 0x00636261},
        {"five bytes", RegBinary, {1, 0, 0, 0, 0}, -7},
        {"two byte dword", RegDword, {9, 0}, -7},
        {"empty", RegDword, {}, -7},
    };
    // Every value is stored before any read, so each read sees the same finished subkey.
    for (const Case& c : cases)
        storeRaw("Ints", c.name, c.type, c.bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app.ReadSettingInt("Ints", c.name, -7), c.expected);
    }
    EXPECT_EQ(app.ReadSettingInt("Ints", "absent", -7), -7);
}

TEST_F(SettingsStoreTest, StringsRoundTripAndEndAtTheirFirstNul) {
    const std::string japanese = "/home/u/\xE6\x96\x87\xE6\x9B\xB8/";
    ASSERT_TRUE(app.WriteSettingString("PDFtoWP_OUTFolder", "outpath-0", japanese.c_str()));
    // The subkey and value names are given here in other letter cases, and they still find the
    // written value.
    EXPECT_EQ(app.ReadSettingString("pdftowp_outfolder", "OUTPATH-0", "invalid"), japanese);
    ASSERT_TRUE(app.WriteSettingString("S", "empty", ""));
    EXPECT_EQ(app.ReadSettingString("S", "empty", "default"), "");

    // A string type without a terminator is read whole, and one with an inner NUL ends at the
    // first NUL.
    storeRaw("S", "no nul", RegSz, {'a', 'b'});
    storeRaw("S", "inner nul", RegSz, {'a', 0, 'b', 0});
    EXPECT_EQ(app.ReadSettingString("S", "no nul", "d"), "ab");
    EXPECT_EQ(app.ReadSettingString("S", "inner nul", "d"), "a");
    EXPECT_EQ(app.ReadSettingString("S", "absent", "d"), "d");

    RegKey key;
    ASSERT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software\\Tessaline\\TextorraDD\\3.0\\S",
                         RegAccess::Read, key),
              RegResult::Success);
    std::uint32_t size = 0;
    RegType type = RegNone;
    // A null data buffer asks only for the type and the size.
    ASSERT_EQ(regQueryValue(key, "empty", &type, nullptr, &size), RegResult::Success);
    EXPECT_EQ(type, RegSz);
    // The empty string is stored as its terminator alone, one byte.
    EXPECT_EQ(size, 1u);
}

TEST_F(SettingsStoreTest, WriteStringDeletesValuesAndSubkeys) {
    ASSERT_TRUE(app.WriteSettingString("PDFtoWP_OUTFolder", "outpath-0", "/a/"));
    ASSERT_TRUE(app.WriteSettingString("PDFtoWP_OUTFolder", "outpath-1", "/b/"));
    // A null data pointer deletes the value; deleting it again returns false because nothing was
    // there.
    EXPECT_TRUE(app.WriteSettingString("PDFtoWP_OUTFolder", "outpath-1", nullptr));
    EXPECT_FALSE(app.WriteSettingString("PDFtoWP_OUTFolder", "outpath-1", nullptr));
    EXPECT_EQ(app.ReadSettingString("PDFtoWP_OUTFolder", "outpath-1", "invalid"), "invalid");
    EXPECT_EQ(app.ReadSettingString("PDFtoWP_OUTFolder", "outpath-0", "invalid"), "/a/");

    // A null value name deletes the whole subkey; the second call fails because the key is already
    // gone.
    EXPECT_TRUE(app.WriteSettingString("PDFtoWP_OUTFolder", nullptr, nullptr));
    EXPECT_FALSE(userKeyExists("PDFtoWP_OUTFolder"));
    EXPECT_FALSE(app.WriteSettingString("PDFtoWP_OUTFolder", nullptr, nullptr));

    // A subkey that has subkeys of its own stays.
    ASSERT_TRUE(app.WriteSettingBinary("ENGOPTION\\PD0000R", "ReadOption", "x", 1));
    // A subkey that still has a child is not deleted and the call returns false; removing the
    // child afterwards leaves the parent in place.
    EXPECT_FALSE(app.WriteSettingString("ENGOPTION", nullptr, nullptr));
    EXPECT_TRUE(userKeyExists("ENGOPTION\\PD0000R"));
    EXPECT_TRUE(app.WriteSettingString("ENGOPTION\\PD0000R", nullptr, nullptr));
    EXPECT_TRUE(userKeyExists("ENGOPTION"));
}

TEST_F(SettingsStoreTest, BinaryRecordsAndTheirBuiltInFallback) {
    std::vector<std::uint8_t> block{1, 2, 3};
    // A failed binary read clears the output vector, so the old {1, 2, 3} does not survive.
    EXPECT_FALSE(app.ReadSettingBinary("ENGOPTION\\PD0000R", "ReadOption", block));
    EXPECT_TRUE(block.empty());

    // A 328-byte pattern of i*7 mod 256 makes any shift or truncation on the round trip visible.
    std::vector<std::uint8_t> record(328);
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(app.WriteSettingBinary("ENGOPTION\\PD0000R", "ReadOption", record.data(), 328));
    ASSERT_TRUE(app.ReadSettingBinary("ENGOPTION\\PD0000R", "ReadOption", block));
    EXPECT_EQ(block, record);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> stored;
        std::vector<std::uint8_t> expected;
    };
    // ReadSettingRecord keeps the caller's length and copies the stored bytes over the start of
    // it. Two stored bytes over {B1,B2,B3,B4} give {9,9,B3,B4}, six bytes are cut to four, and an
    // empty value keeps the built-in bytes but still returns true.
    const std::vector<Case> cases = {
        {"exact", {9, 9, 9, 9}, {9, 9, 9, 9}},
        {"short", {9, 9}, {9, 9, 0xB3, 0xB4}},
        {"long", {9, 9, 9, 9, 9, 9}, {9, 9, 9, 9}},
        {"empty", {}, {0xB1, 0xB2, 0xB3, 0xB4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeRaw("ENGOPTION\\T_0001R", c.name, RegBinary, c.stored);
        std::vector<std::uint8_t> builtIn{0xB1, 0xB2, 0xB3, 0xB4};
        EXPECT_TRUE(app.ReadSettingRecord("ENGOPTION\\T_0001R", c.name, builtIn));
        EXPECT_EQ(builtIn, c.expected);
    }
    std::vector<std::uint8_t> untouched{0xB1, 0xB2};
    // Only a missing value returns false, and the caller's vector is left unchanged.
    EXPECT_FALSE(app.ReadSettingRecord("ENGOPTION\\T_0001R", "absent", untouched));
    EXPECT_EQ(untouched, (std::vector<std::uint8_t>{0xB1, 0xB2}));
}

TEST_F(SettingsStoreTest, MachineKeyIsOnlyRead) {
    // Reading machine settings before the hive file exists gives the default and does not create
    // the file.
    EXPECT_EQ(app.ReadMachineSettingString("AppID", "AppPath", "Invalid-String"), "Invalid-String");
    EXPECT_FALSE(std::filesystem::exists(dir.file("machine.hive")));
    EXPECT_FALSE(app.OpenProductKey(true).isOpen());

    RegKey root;
    // The app only reads the machine tree, so the test writes it with the raw calls.
    ASSERT_EQ(regOpenKey(HiveRoot::LocalMachine, "", RegAccess::ReadWrite, root),
              RegResult::Success);
    RegKey appId;
    ASSERT_EQ(regCreateKey(root, "Software\\Tessaline\\TextorraDD\\3.0\\AppID", appId),
              RegResult::Success);
    const std::string path = "/opt/tessaline";
    ASSERT_EQ(regSetValue(appId, "AppPath", RegSz,
                          reinterpret_cast<const std::uint8_t*>(path.c_str()),
                          static_cast<std::uint32_t>(path.size() + 1)),
              RegResult::Success);
    EXPECT_EQ(app.ReadMachineSettingString("AppID", "AppPath", "Invalid-String"), path);
    EXPECT_EQ(app.ReadMachineSettingString("AppID", "MinorVersion", "R1.1"), "R1.1");
    // Reading a missing machine-wide subkey creates nothing there.
    EXPECT_EQ(app.ReadMachineSettingString("Other", "x", "d"), "d");
    RegKey other;
    EXPECT_EQ(regOpenKey(HiveRoot::LocalMachine, "Software\\Tessaline\\TextorraDD\\3.0\\Other",
                         RegAccess::Read, other),
              RegResult::NotFound);
    // The per-user key is another tree.
    EXPECT_EQ(app.ReadSettingString("AppID", "AppPath", "Invalid-String"), "Invalid-String");
    // The key opened with true as the second argument holds only read access.
    const RegKey machineKey = app.OpenSettingsKey("AppID", true);
    ASSERT_TRUE(machineKey.isOpen());
    EXPECT_EQ(machineKey.access(), RegAccess::Read);
}

// With Software deleted from the user hive, every write fails and every read gives its default,
// and no call creates Software again.
TEST_F(SettingsStoreTest, WithoutSoftwareEveryReadDefaultsAndEveryWriteFails) {
    RegKey root;
    ASSERT_EQ(regOpenKey(HiveRoot::CurrentUser, "", RegAccess::ReadWrite, root),
              RegResult::Success);
    ASSERT_EQ(regDeleteKey(root, "Software"), RegResult::Success);

    EXPECT_FALSE(app.WriteSettingInt("OutWP", "mode", 2));
    EXPECT_FALSE(app.WriteSettingString("S", "v", "t"));
    EXPECT_FALSE(app.WriteSettingBinary("B", "v", "t", 1));
    EXPECT_FALSE(app.SaveFolderHistory({"/a/"}));
    EXPECT_EQ(app.ReadSettingInt("OutWP", "mode", -1), -1);
    EXPECT_FALSE(app.OpenProductKey(false).isOpen());
    RegKey software;
    EXPECT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software", RegAccess::Read, software),
              RegResult::NotFound);
}

// A file of 8192 identical bytes is not a readable hive: reads give defaults, writes fail, and the
// file keeps its exact bytes.
TEST_F(SettingsStoreTest, CorruptHiveGivesDefaultsAndStaysAsItIs) {
    const std::string garbage(8192, '\x5A');
    TestSupport::writeFile(dir.file("user.hive"), garbage);
    EXPECT_EQ(app.ReadSettingInt("OutWP", "mode", -1), -1);
    EXPECT_EQ(app.ReadSettingString("PDFtoWP_OUTFolder", "outpath-0", "invalid"), "invalid");
    std::vector<std::uint8_t> block;
    EXPECT_FALSE(app.ReadSettingBinary("ENGOPTION\\PD0000R", "ReadOption", block));
    EXPECT_FALSE(app.WriteSettingInt("OutWP", "mode", 1));
    EXPECT_FALSE(app.SaveFolderHistory({"/a/"}));
    EXPECT_EQ(TestSupport::readFile(dir.file("user.hive")), garbage);
}

TEST_F(SettingsStoreTest, LockIsReentrantAndInstallFolderIsKept) {
    // Taking the lock twice on one thread succeeds only because Lock() returns a recursive mutex;
    // a plain mutex would deadlock on the second lock.
    std::unique_lock outer(app.Lock());
    std::unique_lock inner(app.Lock());
    EXPECT_TRUE(inner.owns_lock());
    // The folder is kept exactly as given, trailing slash included.
    app.SetInstallFolder("/opt/tessaline/");
    EXPECT_EQ(app.InstallFolder(), "/opt/tessaline/");
}

} // namespace
