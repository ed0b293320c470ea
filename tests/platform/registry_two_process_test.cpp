#include <platform/process.h>
#include <platform/registry.h>

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace {

using namespace Platform;

// A reader in a child process while this process rewrites the 328-byte record a thousand
// times: every record it reads is whole, and no read fails for want of the lock.
TEST(RegistryTwoProcessTest, ReaderNeverSeesATornRecord) {
    TestSupport::TempDir dir;
    const std::string hive = dir.file("user.hive");
    ::setenv("DROPVERTER_USER_HIVE", hive.c_str(), 1);
    RegKey software;
    ASSERT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software", RegAccess::ReadWrite, software),
              RegResult::Success);
    RegKey key;
    ASSERT_EQ(regCreateKey(software, "Tessaline\\TextorraDD\\3.0\\ENGOPTION\\PD0000R", key),
              RegResult::Success);

    const std::string resultFile = dir.file("reader.txt");
    ChildProcess reader = ChildProcess::spawn(HIVE_READER_PATH, {HIVE_READER_PATH, resultFile},
                                              EnvironmentBlock::fromProcess());
    ASSERT_TRUE(reader.isStarted());
    std::uint32_t ready = 0;
    for (int i = 0; i < 2000 && ready != 1; ++i) {
        std::uint32_t size = 4;
        regQueryValue(key, "ReaderReady", nullptr, reinterpret_cast<std::uint8_t*>(&ready), &size);
        if (ready != 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(ready, 1u);

    for (int i = 0; i < 1000; ++i) {
        const std::vector<std::uint8_t> record(328, static_cast<std::uint8_t>(i));
        ASSERT_EQ(regSetValue(key, "ReadOption", RegBinary, record.data(), 328),
                  RegResult::Success);
    }
    const std::uint32_t done = 1;
    ASSERT_EQ(
        regSetValue(key, "WriterDone", RegDword, reinterpret_cast<const std::uint8_t*>(&done), 4),
        RegResult::Success);

    ASSERT_EQ(reader.wait(std::chrono::seconds(150)), ChildProcess::WaitResult::Exited);
    ASSERT_EQ(reader.exitCode(), 0u);
    std::istringstream report(TestSupport::readFile(resultFile));
    long reads = -1, distinct = -1, torn = -1, failures = -1, finished = 0;
    report >> reads >> distinct >> torn >> failures >> finished;
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_GT(reads, 0);
    // The reader ran while the records changed, not only before or after.
    EXPECT_GT(distinct, 1);
}

} // namespace
