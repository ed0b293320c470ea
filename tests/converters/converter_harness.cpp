/*
 * Implements ConverterHarness, which runs the installed converter programs as child processes,
 * keeps option records in a private hive under the test folder, and watches a running converter
 * through /proc. The constructor must run before anything else, since it points
 * DROPVERTER_USER_HIVE of this process at the private hive. The store functions then write there
 * through the platform registry API, and environment() passes that variable on to converters
 * because it is not among the names it strips. Records are zeroed byte vectors whose words putWord
 * sets.
 */
#include "converter_harness.h"

#include <platform/registry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#ifndef DROPVERTER_CONVERTER_FOLDER
#error "DROPVERTER_CONVERTER_FOLDER must name the build-tree installation folder"
#endif

// Writes value least significant byte first at offset, so 0x01020304 at offset 4 gives 04 03 02 01
// in bytes 4 to 7; at() throws std::out_of_range rather than writing past the record.
void putWord(std::vector<std::uint8_t>& record, std::size_t offset, std::uint32_t value) {
    for (std::size_t k = 0; k < 4; ++k) {
        record.at(offset + k) = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

// The last argument of setenv replaces any hive path inherited from the test runner; the scratch
// folder later serves converters as temp and tmp.
ConverterHarness::ConverterHarness() {
    ::setenv("DROPVERTER_USER_HIVE", file("user.hive").c_str(), 1);
    m_scratch = file("scratch");
    std::filesystem::create_directory(m_scratch);
    m_tables = std::string(DROPVERTER_CONVERTER_FOLDER) + "/base2/";
}

std::string ConverterHarness::program(const std::string& name) {
    return std::string(DROPVERTER_CONVERTER_FOLDER) + "/" + name;
}

void ConverterHarness::storeBinary(const char* subkey, const char* value,
                                   const std::vector<std::uint8_t>& bytes) const {
    using namespace Platform;
    RegKey software;
    RegKey key;
    // In a void function a failed ASSERT returns from this function only, so the test goes on with
    // the failure recorded.
    ASSERT_EQ(regOpenKey(HiveRoot::CurrentUser, "Software", RegAccess::ReadWrite, software),
              RegResult::Success);
    ASSERT_EQ(regCreateKey(software, std::string("Tessaline\\TextorraDD\\3.0\\") + subkey, key),
              RegResult::Success);
    ASSERT_EQ(
        regSetValue(key, value, RegBinary, bytes.data(), static_cast<std::uint32_t>(bytes.size())),
        RegResult::Success);
}

// A 328-byte record with words at offsets 4, 8 and 28 and the password from offset 32. A 32-byte
// password fills bytes 32 to 63 with no zero inside that span, while a shorter one is followed by
// zeros. A password that is too long throws before anything is stored.
void ConverterHarness::storeReadOption(const std::string& password, std::uint32_t mode) const {
    std::vector<std::uint8_t> record(328, 0);
    putWord(record, 4, 1);
    putWord(record, 8, 1);
    putWord(record, 28, mode);
    if (password.size() > 32) {
        throw std::invalid_argument("passwords have at most 32 bytes");
    }
    std::copy(password.begin(), password.end(), record.begin() + 32);
    storeRawReadOption(record);
}

void ConverterHarness::storeRawReadOption(const std::vector<std::uint8_t>& bytes) const {
    storeBinary("ENGOPTION\\PD0000R", "ReadOption", bytes);
}

void ConverterHarness::storeTextEncoding(std::uint32_t code) const {
    std::vector<std::uint8_t> record(20, 0);
    putWord(record, 12, 1);
    putWord(record, 16, code);
    storeBinary("ENGOPTION\\T_0001R", "WriteOption", record);
}

void ConverterHarness::storeVerticalWriting(std::uint32_t flag) const {
    std::vector<std::uint8_t> record(52, 0);
    for (auto [offset, value] : {std::pair{4, 100}, {12, 1}, {20, 1}, {28, 1}, {40, 1}}) {
        putWord(record, static_cast<std::size_t>(offset), static_cast<std::uint32_t>(value));
    }
    putWord(record, 48, flag);
    storeBinary("ENGOPTION\\VB0001R", "WriteOption", record);
}

// Inherited values of the five names are removed first, so each name appears once and carries the
// harness's value.
std::vector<std::string> ConverterHarness::environment() const {
    std::vector<std::string> env = TestFixtures::environmentWithout(
        {"TXR_COMMAND_KEY", "DMC_TBLPATH", "ZDL_DMC_TBLPATH", "temp", "tmp"});
    env.push_back(std::string("TXR_COMMAND_KEY=") + kCommandKey);
    env.push_back("DMC_TBLPATH=" + m_tables);
    env.push_back("ZDL_DMC_TBLPATH=" + m_tables);
    env.push_back("temp=" + m_scratch);
    env.push_back("tmp=" + m_scratch);
    return env;
}

TestFixtures::ExitStatus ConverterHarness::convert(const std::string& programPath,
                                                   const std::string& source,
                                                   const std::string& output,
                                                   const std::vector<std::string>& extraFields,
                                                   const std::vector<std::string>* env) const {
    std::vector<std::string> argv{programPath, kCommandKey, source, output};
    argv.insert(argv.end(), extraFields.begin(), extraFields.end());
    // Built even when env is given; the pointer handed to runProgram stays valid because
    // defaultEnv lives until the call returns.
    const std::vector<std::string> defaultEnv = environment();
    return TestFixtures::runProgram(argv, env != nullptr ? env : &defaultEnv);
}

std::vector<std::string> ConverterHarness::folderEntries(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool ConverterHarness::writesInto(pid_t pid, const std::string& folder) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code ignored;
    // With the error_code overload, a process whose fd folder is gone yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(fds, ignored)) {
        char target[PATH_MAX + 1] = {};
        // readlink adds no terminating zero, so only the n bytes it reports are used; n <= 0
        // covers failures such as a descriptor closed in the meantime.
        const ssize_t n = ::readlink(entry.path().c_str(), target, PATH_MAX);
        if (n <= 0) {
            continue;
        }
        const std::string link(target, static_cast<std::size_t>(n));
        // The two prefixes the header describes: an unnamed temporary file in folder, and a hidden
        // partial name.
        if (link.rfind(folder + "/#", 0) == 0 || link.rfind(folder + "/.dv-", 0) == 0) {
            return true;
        }
    }
    return false;
}

bool ConverterHarness::waitUntilWriting(const TestFixtures::ChildProcess& child,
                                        const std::string& folder) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (writesInto(child.pid(), folder)) {
            return true;
        }
        siginfo_t info{};
        // WNOWAIT only peeks, so an exited child can still be collected by child.wait(). With
        // WNOHANG a running child leaves si_pid at 0, which is why info starts zeroed.
        if (::waitid(P_PID, static_cast<id_t>(child.pid()), &info, WEXITED | WNOHANG | WNOWAIT) ==
                0 &&
            info.si_pid != 0) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
