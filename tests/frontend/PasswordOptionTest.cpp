// The password field of the stored reading options, on a real hive file.

#include "conversion/PasswordOption.h"
#include "app/DropverterApp.h"
#include "settings/SettingsKeys.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Record = std::vector<std::uint8_t>;

// Each test gets a fresh temporary folder, and SetUp points the user and machine hive variables at
// files inside it, so no record is stored until a test writes one. The members dir and app are
// constructed before SetUp runs.
class PasswordOptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("DROPVERTER_USER_HIVE", dir.file("user.hive").c_str(), 1);
        ::setenv("DROPVERTER_MACHINE_HIVE", dir.file("machine.hive").c_str(), 1);
    }
    // EXPECT is used instead of ASSERT because gtest's ASSERT macros only work in functions
    // returning void. A failed read therefore returns the empty block, and the comparison that
    // follows fails.
    Record stored() const {
        Record block;
        EXPECT_TRUE(app.ReadSettingBinary(SettingsKeys::kReadOptionKey,
                                          SettingsKeys::kReadOptionValue, block));
        return block;
    }
    // The record goes to the same key and value that stored() reads, with its length narrowed to
    // 32 bits.
    void store(const Record& block) const {
        ASSERT_TRUE(app.WriteSettingBinary(SettingsKeys::kReadOptionKey,
                                           SettingsKeys::kReadOptionValue, block.data(),
                                           static_cast<std::uint32_t>(block.size())));
    }
    // The test passwords are at most 32 bytes, and Set is expected to accept every one of them.
    static PasswordHandOver handOver(const std::string& password) {
        PasswordHandOver h;
        EXPECT_TRUE(h.Set(password));
        return h;
    }
    // Every byte a distinct pattern, so that a byte moved or lost shows.
    static Record patterned() {
        // 328 is the record size every test expects. A byte holds i*7+3 wrapped to 8 bits: byte 0
        // is 3, byte 1 is 10, byte 40 is 283-256 = 27.
        Record block(328);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<std::uint8_t>(i * 7 + 3);
        return block;
    }

    TestFixtures::TempDir dir;
    CDropverterApp app;
};

// The built-in record is 328 zero bytes with bytes 4 and 8 set to 1. The six password bytes go in
// at offset 32, and the zeros after them already end the string.
TEST_F(PasswordOptionTest, WithNothingStoredTheBuiltInRecordCarriesThePassword) {
    ASSERT_TRUE(StorePasswordOption(app, handOver("secret")));
    Record expected(328, 0);
    expected[4] = 1;
    expected[8] = 1;
    std::copy_n("secret", 6, expected.begin() + 32);
    EXPECT_EQ(stored(), expected);
}

// The password field is bytes 32 to 64, which is 33 bytes: up to 32 characters plus an ending
// zero. Each pass stores the original again, so one password cannot affect the next. An empty
// password leaves all 33 bytes zero. 32 'Z's fill bytes 32 to 63, and byte 64 stays zero.
TEST_F(PasswordOptionTest, EveryOtherByteOfTheStoredRecordStays) {
    const Record original = patterned();
    for (const std::string& password :
         std::vector<std::string>{"", "a", "short", std::string(32, 'Z')}) {
        SCOPED_TRACE(password);
        store(original);
        ASSERT_TRUE(StorePasswordOption(app, handOver(password)));
        Record expected = original;
        std::fill_n(expected.begin() + 32, 33, 0);
        std::copy(password.begin(), password.end(), expected.begin() + 32);
        EXPECT_EQ(stored(), expected);
    }
}

// After 32 'L's, storing "ab" must zero bytes 34 to 64 (31 bytes), not only the byte just after
// "b".
TEST_F(PasswordOptionTest, AShorterPasswordLeavesNothingOfTheLongerOneBefore) {
    ASSERT_TRUE(StorePasswordOption(app, handOver(std::string(32, 'L'))));
    ASSERT_TRUE(StorePasswordOption(app, handOver("ab")));
    const Record block = stored();
    EXPECT_EQ(std::string(block.begin() + 32, block.begin() + 35), std::string("ab\0", 3));
    EXPECT_EQ(Record(block.begin() + 34, block.begin() + 65), Record(31, 0));
}

// Clearing zeroes the same 33 bytes as storing and keeps every patterned byte outside them.
TEST_F(PasswordOptionTest, ClearingZeroesOnlyThePasswordField) {
    const Record original = patterned();
    store(original);
    ASSERT_TRUE(StorePasswordOption(app, handOver("document-pw")));
    ASSERT_TRUE(ClearPasswordOption(app));
    Record expected = original;
    std::fill_n(expected.begin() + 32, 33, 0);
    EXPECT_EQ(stored(), expected);
}

// The hive file and its "-wal" log are searched together. The ASSERT that the password is found
// after storing shows the search can find it, so not finding it after clearing means something.
TEST_F(PasswordOptionTest, AClearedPasswordIsInNeitherTheHiveNorItsLog) {
    const std::string password = "Geheim-7c1d-Kennwort";
    const std::string hive = dir.file("user.hive");
    ASSERT_TRUE(StorePasswordOption(app, handOver(password)));
    EXPECT_FALSE(StoredPasswordIsEmpty(app));
    const auto bytesOnDisk = [&] {
        return TestFixtures::readFile(hive) + TestFixtures::readFile(hive + "-wal");
    };
    ASSERT_NE(bytesOnDisk().find(password), std::string::npos);
    ASSERT_TRUE(ClearPasswordOption(app));
    EXPECT_TRUE(StoredPasswordIsEmpty(app));
    EXPECT_EQ(bytesOnDisk().find(password), std::string::npos);
}

// The 40-byte record of 0xAA keeps its first 32 bytes, including bytes 4 and 8. Bytes 35 to 39
// fall inside the zeroed field. Bytes 65 to 327 (263 bytes) come from the built-in zeros. For the
// 400-byte record, bytes 328 to 399 are dropped.
TEST_F(PasswordOptionTest, RecordsOfAnotherLengthAreWrittenBackAt328Bytes) {
    // A short record keeps the built-in tail; a long one is cut to the record's size.
    Record shortRecord(40, 0xAA);
    store(shortRecord);
    ASSERT_TRUE(StorePasswordOption(app, handOver("pw")));
    Record block = stored();
    ASSERT_EQ(block.size(), 328u);
    EXPECT_EQ(Record(block.begin(), block.begin() + 32), Record(32, 0xAA));
    EXPECT_EQ(std::string(block.begin() + 32, block.begin() + 35), std::string("pw\0", 3));
    EXPECT_EQ(Record(block.begin() + 65, block.end()), Record(263, 0));

    Record longRecord = patterned();
    longRecord.resize(400, 0x55);
    store(longRecord);
    ASSERT_TRUE(StorePasswordOption(app, handOver("")));
    block = stored();
    ASSERT_EQ(block.size(), 328u);
    EXPECT_EQ(Record(block.begin() + 65, block.end()),
              Record(longRecord.begin() + 65, longRecord.begin() + 328));
}

} // namespace
